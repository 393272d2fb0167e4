// The "none" target: headless logic runs and tests draw nothing, only counting what was asked.
#pragma once

#include <cstdint>

#include "engine/scene/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void beginFrame() override { ++frames; }
    void drawSolidRect(const Rect&, const AffineTransform&, Color4B) override { ++solidRects; }
    void drawTexturedQuad(const TexturedQuad&, const AffineTransform&) override { ++quads; }
    void pushClip(const Rect&) override { ++clipDepth; }
    void popClip() override {
        if (clipDepth > 0) --clipDepth;
    }

    std::uint64_t frames = 0, solidRects = 0, quads = 0;
    int clipDepth = 0;
};

}  // namespace engine
