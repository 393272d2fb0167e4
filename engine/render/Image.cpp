#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {
void initOnce() {
    // SDL2_image initialises its codecs lazily; doing it once up front keeps a worker and the main
    // thread from racing on that first initialisation.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}
}  // namespace

SDL_Surface* Image::decode(const std::vector<std::uint8_t>& data, const std::string& name) {
    if (data.empty()) {
        log("Image: \"%s\" is empty; no picture", name.c_str());
        return nullptr;
    }
    initOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) {
        log("Image: cannot read \"%s\": %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        log("Image: \"%s\" does not decode: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    return toARGB8888(s, name);
}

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
