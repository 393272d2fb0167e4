/*
 * Derives a character's depth, size and next walk target from its position, its picture and the
 * window. The static functions hold the arithmetic and take all their inputs as arguments; the
 * members feed them the sprite's current values, and a timer started in onEnter repeats the depth
 * and scale update.
 */
#include "Classes/GameItems/CharacterSprite.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"

namespace {

// The integer part of v, immune to the binary error of products such as 150 * 0.9.
int wholePart(double v) { return static_cast<int>(v + (v >= 0 ? 1e-6 : -1e-6)); }

}  // namespace

unsigned CharacterSprite::randomNumber() {
    return static_cast<unsigned>(engine::Random::getInstance().nextInt(0, INT_MAX));
}

int CharacterSprite::depthForY(float y) { return 2500 - static_cast<int>(y); }

float CharacterSprite::scaleForY(float y, float pictureHeight, float windowHeight) {
    int base = wholePart(static_cast<int>(pictureHeight) * 0.9 + 230);
    if (windowHeight <= 0) return 1.0f;
    float s = 1.05f - (y - static_cast<float>(base)) / windowHeight;
    if (s <= 0.85f) return 0.85f;
    if (s >= 1.0f) return 1.0f;
    return s;
}

// A 100 x 100 picture in a 640 x 1000 window gives xRange 430, bottom 190 and yRange 650, so x
// runs from 111 to 540 and y from 191 to 840.
engine::Vec2 CharacterSprite::walkTarget(const engine::Size& picture, const engine::Size& window, unsigned r1,
                                         unsigned r2) {
    const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);
    const int W = static_cast<int>(window.width), H = static_cast<int>(window.height);
    int xRange = wholePart((W - 120) - w * 0.9);
    int topMargin = wholePart(h * 0.9 + 70);
    int bottom = wholePart(h * 0.9 + 100);
    int yRange = H - topMargin - bottom;
    // A picture too large for the window leaves no room: stay at the lower bound.
    xRange = std::max(xRange, 1);
    yRange = std::max(yRange, 1);
    int x = wholePart(static_cast<double>(r1 % static_cast<unsigned>(xRange)) + 21 + w * 0.9);
    int y = bottom + 1 + static_cast<int>(r2 % static_cast<unsigned>(yRange));
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

engine::Vec2 CharacterSprite::getWalkRandomPoint(const engine::Vec2& current) {
    // Drawn in two statements because the evaluation order of function arguments is not fixed; x
    // must take the first number for a seeded run to repeat.
    unsigned r1 = randomNumber();
    unsigned r2 = randomNumber();
    engine::Vec2 target = walkTarget(getContentSize(), engine::Director::getInstance().getWinSize(), r1, r2);
    setFlippedX(target.x > current.x);
    return target;
}

void CharacterSprite::setCharaScale() {
    const float y = getPositionY();
    // Reordering also renews the order of arrival, so only when the depth changes.
    const int z = depthForY(y);
    if (z != getLocalZOrder()) setLocalZOrder(z);
    setScale(scaleForY(y, getContentSize().height, engine::Director::getInstance().getWinSize().height));
}

void CharacterSprite::onEnter() {
    engine::Sprite::onEnter();
    engine::log("CharacterSprite:: Dialog on enter");
    schedule([this](float) { setCharaScale(); }, 0.3f, "chara_depth");
}
