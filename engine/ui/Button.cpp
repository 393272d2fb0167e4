/*
 * Narrows the many events of a Control to four touch phases for a single callback. The constructor
 * subscribes to the events, and report passes the matching phase on, so a drag that enters or
 * leaves the button is just MOVED. The picture is a child sprite that also sets the button's size.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Button* Button::create(const std::string& normalImage) {
    auto* b = new Button();
    b->init();
    b->autorelease();
    // The button is already autoreleased here, so returning null does not leak it.
    if (!b->loadTextureNormal(normalImage)) return nullptr;
    return b;
}

Button::Button() {
    using E = EventType;
    addHandler(E::TOUCH_DOWN, [this](Ref*, E) { report(TouchEventType::BEGAN); });
    addHandler(E::DRAG_INSIDE | E::DRAG_OUTSIDE | E::DRAG_ENTER | E::DRAG_EXIT,
               [this](Ref*, E) { report(TouchEventType::MOVED); });
    addHandler(E::TOUCH_UP_INSIDE, [this](Ref*, E) { report(TouchEventType::ENDED); });
    addHandler(E::TOUCH_UP_OUTSIDE | E::TOUCH_CANCEL, [this](Ref*, E) { report(TouchEventType::CANCELED); });
}

bool Button::loadTextureNormal(const std::string& normalImage) {
    Sprite* sprite = nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(normalImage))
        sprite = Sprite::createWithSpriteFrame(frame);
    else if (FileUtils::getInstance().isFileExist(normalImage)) sprite = Sprite::create(normalImage);
    if (!sprite) {
        log("Button: no frame or picture \"%s\"", normalImage.c_str());
        return false;
    }
    // The old picture goes only after the new one has been found, so a failed load changes
    // nothing.
    if (_normal) removeChild(_normal.get(), true);
    _normal = sprite;
    setContentSize(sprite->getContentSize());
    // The centre is computed from the size set on the line above, so the two must stay in this
    // order.
    sprite->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    // Order -1 draws the picture behind children added at the default order.
    addChild(sprite, -1);
    return true;
}

void Button::report(TouchEventType type) {
    if (!_touchCallback) return;
    TouchCallback callback = _touchCallback;  // the handler may replace it or remove the button
    callback(this, type);
}

}  // namespace engine
