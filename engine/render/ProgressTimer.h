// A progress bar: shows the part of a sprite's picture that the percentage uncovers.
//
// Bar type: the midpoint is where the bar grows from (normalised, (0, 0) bottom left) and the
// change rate says along which axes it grows: (1, 0) grows in x only, the full height always
// shown. At p percent the visible part spans, on each axis, the rate-weighted share of the
// picture around the midpoint: min = mid - share * mid, max = mid + share * (1 - mid), with
// share = (1 - rate) + rate * p / 100.
//
// The timer retains its sprite (not a child: its position is ignored) and draws it with the
// sprite's picture, the sprite's colour and opacity times the timer's displayed ones. Its content
// size is the sprite's. Percentages outside 0..100 are clamped.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // Null sprite gives a timer that draws nothing.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _rate; }
    void setPercentage(float percent);
    float getPercentage() const { return _percentage; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    // The visible part in the timer's local space.
    Rect getVisibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer() = default;

    Type _type = Type::BAR;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _rate{1, 1};
    float _percentage = 0;
    RefPtr<Sprite> _sprite;
};

}  // namespace engine
