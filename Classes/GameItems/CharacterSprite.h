// The common base of the characters on the main game field (the main character and the prey):
// a sprite that keeps its depth and size in step with its height on the screen, and picks
// random walk targets inside the field.
//
// While on the stage it refreshes depth and scale every 0.3 s (not every frame). The field is
// the window (0, 0)-(width, height) in the game layer's space. Random numbers come from
// engine::Random in a fixed order per call, so a seeded run replays exactly. Main thread only.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"

class CharacterSprite : public engine::Sprite {
public:
    // A point inside the field to walk to from current; faces the sprite right (flipped, the
    // pictures face left) when the point lies to the right of current.
    virtual engine::Vec2 getWalkRandomPoint(const engine::Vec2& current);
    // Depth and scale for the current height: lower characters in front and larger.
    virtual void setCharaScale();

    void onEnter() override;

    // Whether the sprite faces right (its picture is mirrored).
    bool isFacingRight() const { return isFlippedX(); }

    // The rules behind the two operations, with the picture and window sizes given.
    // Z order: 2500 minus the integer part of y.
    static int depthForY(float y);
    // 1.05 - (y - base) / windowHeight, kept within [0.85, 1], where base is the integer part of
    // (integer part of pictureHeight) * 0.9 + 230.
    static float scaleForY(float y, float pictureHeight, float windowHeight);
    // The walk target for two random numbers. A range that the sizes make zero or negative (a
    // picture too large for the window) counts as 1, so the target stays at its lower bound
    // instead of dividing by zero.
    static engine::Vec2 walkTarget(const engine::Size& picture, const engine::Size& window, unsigned r1, unsigned r2);

    // An unsigned random number from engine::Random (31 bits).
    static unsigned randomNumber();

protected:
    CharacterSprite() = default;
};
