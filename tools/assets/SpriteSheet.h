// Packs named frames into one sheet picture and writes its property list in the texture-packer
// format 2 (frame, offset, rotated, sourceColorRect, sourceSize; never rotated). Frames are
// trimmed to their visible pixels; the offset keeps every frame's original centre, so parts drawn
// at the same place in equal-sized sources stay aligned.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/Image.h"

namespace assets {

struct SheetFrame {
    std::string name;
    Image image;
    std::string source;  // for error messages
};

struct PlacedFrame {
    std::string name;
    PixelRect frame;      // in the sheet
    PixelRect colorRect;  // the trimmed part inside the source, y down
    int sourceW = 0, sourceH = 0;
    double offsetX = 0, offsetY = 0;  // y up
};

class SpriteSheet {
public:
    static constexpr int kMaxSide = 2048;
    static constexpr int kPadding = 2;

    // Returns false with a message when two frames share a name or they do not fit kMaxSide.
    bool build(std::vector<SheetFrame> frames, const std::string& textureFileName, std::string& error);

    const Image& picture() const { return _picture; }
    const std::vector<PlacedFrame>& placed() const { return _placed; }
    std::string plist() const;

    // The trimmed rectangle widened so that its size has the parity of the source size: the
    // offset is then a whole number.
    static PixelRect trimRect(const Image& image);

private:
    Image _picture;
    std::vector<PlacedFrame> _placed;  // sorted by name
    std::string _texture;
};

}  // namespace assets
