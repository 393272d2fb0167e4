/*
 * Sets up the sprite, its touch button and its twinkle before the item is on stage; entering the
 * stage then picks the motion and starts the expiry timer. The motion starts from the position the
 * item has at that moment, so it has to be placed before it is added. A tap and a swipe both post
 * the place and remove the item at once, after cancelling the timer by its key. If neither comes,
 * the timer fades the item out without a post.
 */
#include "Classes/GameItems/ExpItem.h"

#include <algorithm>
#include <cstdio>

#include "Classes/Common/Notifications.h"
#include "Classes/GameItems/CharacterSprite.h"
#include "Classes/MainGameContract.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ControlButton.h"

using engine::Vec2;

namespace {

constexpr const char* kSpacer = "ccbResources/spacer.png";
constexpr const char* kExpireKey = "exp_item_expire";

std::string itemFrameName(int n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "exp_item%02d.png", n);
    return buf;
}

}  // namespace

ExpItem* ExpItem::createItem(bool isPresent) {
    auto* item = new ExpItem();
    item->autorelease();
    item->initItem(isPresent);
    return item;
}

bool ExpItem::initItem(bool isPresent) {
    init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _isPresent = isPresent;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kTexture);
    setSpriteFrame(itemFrameName(0));

    // Read after the first frame is set, because the button's size and centre come from the
    // picture: a 40 by 40 frame gives a 60 by 60 touch area.
    const engine::Size size = getContentSize();
    _touchButton = engine::ControlButton::create(engine::Sprite::create(kSpacer));
    _touchButton->setZoomOnTouchDown(true);
    _touchButton->setPreferredSize(engine::Size(size.width * 1.5f, size.height * 1.5f));
    _touchButton->setPosition(size.width / 2, size.height / 2);
    _touchButton->addHandler(engine::Control::EventType::TOUCH_UP_INSIDE,
                             [this](engine::Ref*, engine::Control::EventType) { onItem(); });
    addChild(_touchButton);

    auto* twinkle = engine::Animation::create();
    for (int i = 0; i < 3; ++i) twinkle->addSpriteFrameWithName(itemFrameName(i));
    twinkle->setDelayPerUnit(0.3f);
    runAction(engine::RepeatForever::create(engine::Animate::create(twinkle)));
    return true;
}

// A 768 by 1024 window has ratio 0.75 and gives 200. Narrower windows follow their height: 1136
// gives 240, 960 gives 416. The height test keeps the division from running on zero.
float ExpItem::presentBandY(const engine::Size& window) {
    if (window.height > 0 && window.width / window.height > 0.74f) return 200.0f;
    return 1136.0f - window.height + 240.0f;
}

Vec2 ExpItem::droppedLanding(const Vec2& start, unsigned r, unsigned rSide, float itemWidth, float fieldWidth) {
    const float sx = static_cast<float>(static_cast<int>(start.x));
    const float offset = static_cast<float>(r % 50);
    float x = (rSide % 10) + 1 <= 4 ? sx + offset + 1 : start.x + offset - 1;
    // With start.x 590 and an offset of 20 the item would land past 600, so it goes to 560
    // instead. Near the left edge this step can give a negative x, which the clamp below brings
    // back.
    if (x < 40 || x > 600) x = sx - 30;
    // Kept on the field: an item beyond the edge could never be collected.
    const float half = itemWidth / 2;
    // The inner max keeps the upper bound from falling below the lower one when the field is
    // narrower than the item; std::clamp is undefined for crossed bounds.
    x = std::clamp(x, half, std::max(half, fieldWidth - half));
    return Vec2(x, start.y - 55);
}

void ExpItem::onEnter() {
    engine::Sprite::onEnter();
    if (_isPresent) runPresentFall();
    else runDrop();
    scheduleOnce([this](float) { updateRemove(); }, _isPresent ? kPresentLifetime : kDroppedLifetime, kExpireKey);
}

void ExpItem::runPresentFall() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    // Each draw has its own statement, so the numbers are used in a fixed order.
    unsigned r1 = CharacterSprite::randomNumber();
    unsigned r2 = CharacterSprite::randomNumber();
    unsigned r3 = CharacterSprite::randomNumber();
    unsigned r4 = CharacterSprite::randomNumber();
    if (win.height > 0 && win.width / win.height > 0.74f) engine::log("アイパッドですね");
    float textY = presentBandY(win);
    engine::log("ExpItem::onEnter::WINSIZE.height[%f]", win.height);
    engine::log("ExpItem::onEnter::textboxPosY[%f]", textY);
    const float column = static_cast<float>(r1 % 420);
    float x1 = column + 120;
    float y = static_cast<float>(r2 % 50) + 1 + textY;
    float x2 =
        (r3 % 10) + 1 <= 4 ? column + 121 + static_cast<float>(r4 % 50) : column + 119 + static_cast<float>(r4 % 50);
    runAction(engine::Sequence::create(engine::MoveTo::create(0.85f, Vec2(x1, y)),
                                       engine::JumpTo::create(1.0f, Vec2(x2, y), 10, 2)));
}

void ExpItem::runDrop() {
    unsigned r = CharacterSprite::randomNumber();
    unsigned rSide = CharacterSprite::randomNumber();
    Vec2 to = droppedLanding(getPosition(), r, rSide, getContentSize().width,
                             engine::Director::getInstance().getWinSize().width);
    // The hop has no offset of its own, so the move alone decides where the item lands.
    runAction(engine::Spawn::create(engine::MoveTo::create(0.5f, to), engine::JumpBy::create(0.7f, Vec2::ZERO, 10, 2)));
}

// The button goes before the fade starts, so an item that has run out cannot be tapped during its
// last half second.
void ExpItem::updateRemove() {
    setTag(MainGameContract::kTagExpItemTaken);
    _touchButton->setVisible(false);
    runAction(engine::Sequence::create(engine::FadeTo::create(0.5f, 0), engine::RemoveSelf::create()));
}

void ExpItem::postCollected() {
    auto* at = engine::Node::create();
    at->setPosition(getPosition());
    engine::NotificationCenter::getInstance().postNotification(Notify::kExpItemGet, at);
}

void ExpItem::onItem() {
    // Retagged before the post, as a swiped item is, so the scene no longer counts it.
    setTag(MainGameContract::kTagExpItemTaken);
    // Removal may drop the last reference to the item while this method is still running.
    engine::RefPtr<ExpItem> keep(this);
    postCollected();
    unschedule(kExpireKey);
    removeFromParent();
}

// Hiding comes first and doubles as a guard: a second call, even one made by an observer during
// the post, returns at once.
void ExpItem::swipeGet() {
    if (!isVisible()) return;
    setVisible(false);
    engine::RefPtr<ExpItem> keep(this);
    postCollected();
    unschedule(kExpireKey);
    removeFromParent();
}

void ExpItem::setExpItemVisible(bool visible) {
    setVisible(visible);
    if (visible) resume();
    else pause();
}
