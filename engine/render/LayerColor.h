// A layer filled with one colour. Its colour and opacity are the node's (so fades and tints
// act on it, and changing the colour keeps the opacity); its size is the visible size unless
// given.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
