/*
 * Makes autoreleased layers that paint one solid rectangle over their content box, in the node's
 * displayed colour and opacity.
 */
#include "engine/render/LayerColor.h"

#include "engine/scene/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    l->init();
    l->setColor(Color3B{color.r, color.g, color.b});
    // Alpha is kept as the node's opacity, so a layer from the no-argument create() stays
    // invisible until its opacity is raised.
    l->setOpacity(color.a);
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = create(color);
    l->setContentSize(Size(width, height));
    return l;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    renderer.drawSolidRect(Rect(Vec2::ZERO, _contentSize), transform, Color4B(_displayedColor, _displayedOpacity));
}

}  // namespace engine
