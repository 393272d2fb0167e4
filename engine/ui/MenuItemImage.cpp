/*
 * Turns file names and sprite frames into sprites and passes them to the picture slots of
 * MenuItemSprite, which does the sizing and switching.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    auto* m = new MenuItemImage();
    m->init();
    // An empty name leaves its slot null, so a missing selected or disabled picture falls back to
    // the normal one.
    if (!normalFile.empty()) m->setNormalImage(Sprite::create(normalFile));
    if (!selectedFile.empty()) m->setSelectedImage(Sprite::create(selectedFile));
    if (!disabledFile.empty()) m->setDisabledImage(Sprite::create(disabledFile));
    m->setCallback(std::move(callback));
    m->autorelease();
    return m;
}

// A null frame keeps the current picture; it doesn't clear it.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace engine
