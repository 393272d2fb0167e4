// One frame of a sprite-frame animation: the frame and how many delay units it lasts.
// Retains its sprite frame.
#pragma once

#include "engine/render/SpriteFrame.h"

namespace engine {

class AnimationFrame : public Ref {
public:
    // Null for a null frame.
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits = 1);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    float getDelayUnits() const { return _delayUnits; }

private:
    AnimationFrame() = default;
    RefPtr<SpriteFrame> _frame;
    float _delayUnits = 1;
};

}  // namespace engine
