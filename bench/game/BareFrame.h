// A frame recorded from the scene graph and replayed as bare SDL calls: the reference a real
// frame is measured against.
//
// record() visits a scene once through a recording target and keeps what it asks for (textured
// quads with texture, source, destination, flips, rotation and colour; solid rectangles; clips).
// build() turns the record into precomputed SDL calls for one renderer: each quad by the
// cheapest call that draws it exactly (a plain copy when axis-aligned and unmirrored, a copy
// with angle and flip when its sides stay perpendicular, geometry otherwise), quads outside the
// frame or the clip dropped, clips as clip rectangles. draw() issues those calls and nothing
// else: no scene graph, no transforms.
//
// The textures recorded must outlive the calls built from them. Main thread only.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/scene/Renderer.h"

namespace engine {
class Node;
}

class BareFrame {
public:
    // Records what root draws under the identity transform.
    void record(engine::Node* root);
    // Precomputes the calls for renderer, whose output is designWidth design units wide.
    void build(SDL_Renderer* renderer, float designWidth);
    // Clears to black and issues the calls; the caller flushes or presents.
    void draw(SDL_Renderer* renderer) const;

    std::size_t recorded() const { return _recorder.items.size(); }
    std::size_t calls() const { return _calls.size(); }

private:
    struct Recorder : engine::Renderer {
        enum class Kind { Quad, Solid, PushClip, PopClip };
        struct Item {
            Kind kind;
            engine::TexturedQuad quad;
            engine::Rect rect;  // solid rectangle (local) or clip (design)
            engine::Color4B color;
            engine::AffineTransform transform;
        };
        std::vector<Item> items;
        void drawSolidRect(const engine::Rect& local, const engine::AffineTransform& t, engine::Color4B c) override;
        void drawTexturedQuad(const engine::TexturedQuad& q, const engine::AffineTransform& t) override;
        void pushClip(const engine::Rect& designRect) override;
        void popClip() override;
    };

    struct Call {
        enum Kind { Copy, CopyEx, Fill, Geometry, Clip } kind = Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        engine::Color4B color;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Vertex vertices[4]{};
        SDL_Rect clip{};  // Clip: w < 0 turns clipping off
    };

    Recorder _recorder;
    std::vector<Call> _calls;
};
