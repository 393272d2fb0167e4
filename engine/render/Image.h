// Decoding pictures (PNG, JPEG, what SDL2_image reads) into ARGB8888 surfaces. Any thread may
// call it: it touches no node and no renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class Image {
public:
    // A new ARGB8888 surface owned by the caller, or null with a log line naming name.
    static SDL_Surface* decode(const std::vector<std::uint8_t>& data, const std::string& name);
    // The width and height a PNG or JPEG header declares, read without decoding (so a caller can
    // refuse a picture too large to hold before its pixels are allocated); false when the bytes
    // are neither or the header is cut short.
    static bool readDeclaredSize(const std::vector<std::uint8_t>& data, int& width, int& height);
    // Converts surface to ARGB8888 (freeing the original when a copy was needed); null on failure.
    static SDL_Surface* toARGB8888(SDL_Surface* surface, const std::string& name);
    // True when every pixel of an ARGB8888 surface has alpha 255.
    static bool isOpaque(SDL_Surface* surface);
    // Writes an ARGB8888 surface as PNG; false with a log line on failure.
    static bool savePNG(SDL_Surface* surface, const std::string& path);
};

}  // namespace engine
