/*
 * Wraps a node as a menu item, zooming the item itself on selection and tinting it when disabled,
 * which reaches the label by cascading.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/actions/Actions.h"

namespace engine {

namespace {
constexpr int kZoomActionTag = 0xC0B8;
}

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* m = new MenuItemLabel();
    m->init();
    m->setLabel(label);
    m->setCallback(std::move(callback));
    m->autorelease();
    return m;
}

void MenuItemLabel::setLabel(Node* label) {
    if (_label) removeChild(_label, true);
    _label = label;
    if (!label) return;
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    addChild(label);
    // The size is copied only here, so the touch rectangle doesn't follow a label that is resized
    // later.
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // With no zoom running the current scale is the resting one. During a zoom back, say at 1.1,
    // the stored 1 is kept, so the target stays 1.2.
    if (!getActionByTag(kZoomActionTag)) _originalScale = getScale();
    stopActionByTag(kZoomActionTag);
    auto* zoom = ScaleTo::create(0.1f, _originalScale * 1.2f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    auto* zoom = ScaleTo::create(0.1f, _originalScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Saving the colour only on a real change keeps a second disable from storing the grey as the
    // enabled colour.
    if (_enabled != enabled) {
        if (!enabled) {
            _enabledColor = getColor();
            setColor(_disabledColor);
        } else {
            setColor(_enabledColor);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
