/*
 * Holds up to three pictures as children and shows at most one of them. Changes of picture,
 * selection or enabled flag all end in updateImagesVisibility, which decides from the flags.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* m = new MenuItemSprite();
    m->init();
    m->setNormalImage(normal);
    m->setSelectedImage(selected);
    m->setDisabledImage(disabled);
    m->setCallback(std::move(callback));
    m->autorelease();
    return m;
}

void MenuItemSprite::replace(Node*& slot, Node* image, int z) {
    // Setting the same picture again must not remove it, since the slot is a plain pointer and the
    // parent may hold the last reference.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image, z);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(_normal, image, 0);
    // Only the normal picture sets the size, so the touch rectangle stays the same whichever
    // picture is shown.
    if (_normal) setContentSize(_normal->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replace(_selectedImage, image, 0); }
void MenuItemSprite::setDisabledImage(Node* image) { replace(_disabled, image, 0); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal picture is the fallback: a disabled item without a disabled picture shows it,
    // even while selected.
    Node* shown = _normal;
    if (!_enabled && _disabled) shown = _disabled;
    else if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* n : {_normal, _selectedImage, _disabled})
        if (n) n->setVisible(n == shown);
}

}  // namespace engine
