/*
 * Decodes picture bytes through SDL2_image and brings the result to ARGB8888, the one format
 * isOpaque() accepts. decode() sets up the codecs, loads a surface and passes it through
 * toARGB8888(), so its caller sees one pixel format whatever the file held. readDeclaredSize()
 * works on the raw bytes without SDL and can run before it. No surface is kept here.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <iterator>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {
void initOnce() {
    // SDL2_image initialises its codecs lazily; doing it once up front keeps a worker and the main
    // thread from racing on that first initialisation.
    static std::once_flag once;
    // A second thread arriving during the first call waits until it has finished, so neither goes
    // on with codecs half set up.
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}
}  // namespace

SDL_Surface* Image::decode(const std::vector<std::uint8_t>& data, const std::string& name) {
    if (data.empty()) {
        log("Image: \"%s\" is empty; no picture", name.c_str());
        return nullptr;
    }
    initOnce();
    // The stream reads data in place, without a copy, so the bytes must stay put until the load
    // below returns.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) {
        log("Image: cannot read \"%s\": %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    // The 1 makes SDL2_image close rw, on failure too, so it is not freed here.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        log("Image: \"%s\" does not decode: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    return toARGB8888(s, name);
}

bool Image::readDeclaredSize(const std::vector<std::uint8_t>& data, int& width, int& height) {
    const std::size_t n = data.size();
    auto be16 = [&](std::size_t i) { return (data[i] << 8) | data[i + 1]; };
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes cover the signature (8), the chunk length and type (4 + 4) and the width and height
    // (4 + 4). Sizes are big-endian: 00 00 04 00 is 1024.
    if (n >= 24 && std::equal(std::begin(kPng), std::end(kPng), data.begin())) {
        if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
        // Both sizes are below 2^31 in a valid header; the top byte is read as 0..127 only.
        if ((data[16] | data[20]) & 0x80) return false;
        width = (be16(16) << 16) | be16(18);
        height = (be16(20) << 16) | be16(22);
        return true;
    }
    if (n < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    // JPEG: walk the segments to the first start-of-frame marker.
    std::size_t i = 2;
    while (i + 4 <= n) {
        if (data[i] != 0xFF) return false;
        const std::uint8_t marker = data[i + 1];
        if (marker == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        // These markers stand alone, with no length field to skip by.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(be16(i + 2));
        if (length < 2) return false;
        // C4, C8 and CC lie within the range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > n || length < 7) return false;
            height = be16(i + 5);
            width = be16(i + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker's: from i = 2, a length of 16
        // leads to 20.
        i += 2 + length;
    }
    return false;
}

// Takes over surface: the original is freed even when the conversion fails, so the caller goes on
// with the result alone.
SDL_Surface* Image::toARGB8888(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted) log("Image: cannot convert \"%s\": %s", name.c_str(), SDL_GetError());
    return converted;
}

bool Image::isOpaque(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        // pitch is in bytes and can exceed four times the width, so rows are stepped by it.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

bool Image::savePNG(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        log("Image: no picture to write to \"%s\"", path.c_str());
        return false;
    }
    initOnce();
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        log("Image: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
