/*
 * Makes an SDL renderer for a window in two attempts, accelerated and then software, and wraps the
 * first that succeeds.
 */
#include "engine/render/WindowRenderer.h"

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<WindowRenderer> WindowRenderer::create(SDL_Window* window, float designWidth, bool vsync) {
    if (!window) {
        log("WindowRenderer: no window");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        log("WindowRenderer: no hardware renderer (%s); using the software one", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log("WindowRenderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it; the new object takes over
    // r.
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(r, designWidth));
}

}  // namespace engine
