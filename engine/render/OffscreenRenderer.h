// Drawing into a picture in memory with SDL's software renderer: screenshots, scene previews
// and pixel tests. The surface is ARGB8888.
#pragma once

#include <memory>
#include <string>

#include "engine/render/SDLRenderer.h"

namespace engine {

class OffscreenRenderer : public SDLRenderer {
public:
    // A widthPx x heightPx picture designWidth design units wide (0: one unit per pixel). Null
    // and a log line when SDL cannot make it.
    static std::unique_ptr<OffscreenRenderer> create(int widthPx, int heightPx, float designWidth = 0);
    ~OffscreenRenderer() override;

    // Runs the queued drawing so the surface holds the frame.
    void endFrame() override;

    SDL_Surface* getSurface() const { return _surface; }
    // The pixel at (x, y), origin top left; transparent black outside the picture. Call after
    // endFrame().
    Color4B getPixel(int x, int y) const;
    // Writes the picture as PNG; false with a log line on failure.
    bool savePNG(const std::string& path) const;

private:
    OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, float designWidth);
    SDL_Surface* _surface;
};

}  // namespace engine
