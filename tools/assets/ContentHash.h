// A 64-bit FNV-1a hash of bytes: stamps that tell whether an output's inputs changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace assets {

class ContentHash {
public:
    ContentHash& add(std::string_view bytes);
    // Adds a separator too, so ("ab","c") and ("a","bc") differ.
    ContentHash& field(std::string_view bytes);
    std::uint64_t value() const { return _h; }
    std::string hex() const;

private:
    std::uint64_t _h = 1469598103934665603ULL;
};

}  // namespace assets
