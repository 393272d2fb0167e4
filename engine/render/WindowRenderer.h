// Drawing into an SDL window. Prefers a hardware renderer and falls back to SDL's software one.
// The window is not owned.
#pragma once

#include <memory>

#include "engine/render/SDLRenderer.h"

namespace engine {

class WindowRenderer : public SDLRenderer {
public:
    // designWidth design units across the window (the fixed-width policy). Null and a log line
    // when no renderer can be made for the window.
    static std::unique_ptr<WindowRenderer> create(SDL_Window* window, float designWidth, bool vsync = true);

private:
    WindowRenderer(SDL_Renderer* renderer, float designWidth) : SDLRenderer(renderer, designWidth) {}
};

}  // namespace engine
