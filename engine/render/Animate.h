// The action that plays a sprite-frame animation on a Sprite. It lasts the animation's duration
// times its loops; frame i of a loop shows from the sum of the delays before it (exact to the
// frame on the virtual clock). At the end the last frame stays, unless the animation restores
// the sprite's former frame. Run on a node that is not a Sprite, or with an empty animation, it
// does nothing for its duration (logged once). Retains the animation.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return _animation.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

private:
    Animate() = default;
    RefPtr<Animation> _animation;
    std::vector<float> _splitTimes;  // start of each frame within a loop, 0..1
    RefPtr<SpriteFrame> _originalFrame;
    Sprite* _sprite = nullptr;
    int _nextFrame = 0;
    unsigned _executedLoops = 0;
};

}  // namespace engine
