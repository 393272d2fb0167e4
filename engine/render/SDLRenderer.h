// The drawing target shared by the window and the offscreen surface: an SDL renderer.
//
// Each quad goes through the cheapest SDL call that draws it exactly, as measured with SDL's
// software renderer: SDL_RenderCopy for an axis-aligned, unmirrored quad; SDL_RenderCopyEx for
// one that is rotated (a rotated sheet frame included) or mirrored; SDL_RenderGeometry only
// for what those cannot express (skew, a rotated parent with non-uniform scale). Edges are
// rounded to whole pixels, so a quad lands on the same pixels whichever call draws it.
// Colour and opacity use the texture's colour and alpha modulation (per-vertex colour for
// geometry). An opaque picture drawn at full opacity is copied without blending.
// Quads entirely outside the frame or the clip are skipped.
//
// Mapping: the output is designWidth design units wide (the fixed-width policy); its height in
// design units follows the output's aspect. Design y points up, pixel y down. A renderer with a
// logical size (a letterboxed window) takes that size as its output.
//
// Owns the SDL renderer it is given. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/scene/Renderer.h"

namespace engine {

struct RenderStats {
    std::uint64_t copies = 0;    // SDL_RenderCopy
    std::uint64_t copiesEx = 0;  // SDL_RenderCopyEx
    std::uint64_t geometry = 0;  // SDL_RenderGeometry (quads and non-aligned solid rects)
    std::uint64_t fills = 0;     // SDL_RenderFillRect
    std::uint64_t culled = 0;    // skipped: outside the frame or the clip, or empty
};

class SDLRenderer : public Renderer {
public:
    ~SDLRenderer() override;
    SDLRenderer(const SDLRenderer&) = delete;
    SDLRenderer& operator=(const SDLRenderer&) = delete;

    // Recomputes the mapping from the output size, clears to black, drops clips, resets stats.
    void beginFrame() override;
    void endFrame() override;

    void drawSolidRect(const Rect& local, const AffineTransform& transform, Color4B color) override;
    void drawTexturedQuad(const TexturedQuad& quad, const AffineTransform& transform) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;

    void setDesignWidth(float width);
    // Pixels per design unit, and the output in design units (valid after beginFrame).
    float getZoom() const { return _zoom; }
    Size getDesignSize() const { return Size(_outW / _zoom, _outH / _zoom); }
    const RenderStats& getStats() const { return _stats; }
    SDL_Renderer* getSDLRenderer() const { return _renderer; }

protected:
    SDLRenderer(SDL_Renderer* renderer, float designWidth);
    void updateMapping();

    SDL_Renderer* _renderer = nullptr;

private:
    // Pixel-space form of the transform: design (x, y) -> pixel.
    AffineTransform toPixels(const AffineTransform& t) const;
    bool culled(Vec2 q, Vec2 a, Vec2 b) const;
    void applyClip();

    float _designWidth;
    float _zoom = 1;
    int _outW = 0, _outH = 0;
    std::vector<SDL_Rect> _clips;
    bool _clipEmpty = false;
    RenderStats _stats;
};

}  // namespace engine
