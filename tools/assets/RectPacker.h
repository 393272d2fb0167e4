// Packs rectangles into one bin (max-rects, best short side fit). Deterministic: the same sizes
// in the same order give the same places. No rotation.
#pragma once

#include <optional>
#include <vector>

#include "tools/assets/Image.h"

namespace assets {

struct PackSize {
    int w = 0, h = 0;
};

class RectPacker {
public:
    // Places every size (each followed by `padding` pixels of gap, with the same border) in a bin
    // of binW x binH. Returns the top-left corners in the order of sizes, or nothing when they do
    // not all fit.
    static std::optional<std::vector<PixelRect>> pack(const std::vector<PackSize>& sizes, int binW, int binH,
                                                      int padding);
    // Tries bins from 64 x 64 up to maxSide x maxSide (powers of two, smallest area first, wider
    // before taller) and returns the first that holds everything, with its places.
    static std::optional<std::pair<PackSize, std::vector<PixelRect>>> packSmallest(const std::vector<PackSize>& sizes,
                                                                                   int maxSide, int padding);
};

}  // namespace assets
