/*
 * Pairs an SDL software renderer with the memory surface it draws into and leaves the drawing
 * itself to the base class. create() makes both and passes them to the object, which frees them in
 * its destructor. getPixel() reads the surface directly and so relies on endFrame() having
 * flushed, while savePNG() flushes for itself.
 */
#include "engine/render/OffscreenRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int widthPx, int heightPx, float designWidth) {
    if (widthPx <= 0 || heightPx <= 0) {
        log("OffscreenRenderer: bad size %d x %d", widthPx, heightPx);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("OffscreenRenderer: cannot make a %d x %d picture: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log("OffscreenRenderer: no software renderer: %s", SDL_GetError());
        // No object owns the surface yet, so this path frees it by hand.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(r, surface, designWidth));
}

OffscreenRenderer::OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, float designWidth)
    : SDLRenderer(renderer, designWidth), _surface(surface) {}

OffscreenRenderer::~OffscreenRenderer() {
    // The renderer draws into the surface: it goes first.
    Texture2D::forgetRenderer(_renderer);
    SDL_DestroyRenderer(_renderer);
    // The base destructor runs next and would destroy the renderer again if the pointer were still
    // set.
    _renderer = nullptr;
    SDL_FreeSurface(_surface);
}

void OffscreenRenderer::endFrame() { SDL_RenderFlush(_renderer); }

Color4B OffscreenRenderer::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return Color4B(0, 0, 0, 0);
    // pitch is a row's length in bytes and can exceed w * 4, so the row is found through a byte
    // pointer.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch);
    Uint32 p = row[x];
    // Alpha sits in the top byte: 0x80FF0000 gives r 255, g 0, b 0, a 128.
    return Color4B(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                   static_cast<std::uint8_t>(p >> 24));
}

bool OffscreenRenderer::savePNG(const std::string& path) const {
    SDL_RenderFlush(_renderer);
    return Image::savePNG(_surface, path);
}

}  // namespace engine
