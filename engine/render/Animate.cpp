/*
 * Maps the action's progress from 0 to 1 onto loops and frames. create() works out where each
 * frame starts within a loop, startWithTarget() resets the playing state, and update() moves
 * _nextFrame forward past each start it has reached. stop() puts the former frame back if asked
 * and lets go of the sprite.
 */
#include "engine/render/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
// Frame starts land on whole frames of the virtual clock only up to rounding: a start within
// this share of a loop counts as reached.
constexpr float kEps = 1e-6f;
}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->_animation = animation;
    // Zero loops count as one, here and in update().
    a->initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
    float total = animation->getTotalDelayUnits();
    float acc = 0;
    for (const auto& f : animation->getFrames()) {
        // Stored before its own delay is added: delays 1, 2, 1 give starts 0, 0.25, 0.75. With no
        // total delay every start is 0, so the last frame shows at once.
        a->_splitTimes.push_back(total > 0 ? acc / total : 0);
        acc += f->getDelayUnits();
    }
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    _nextFrame = 0;
    _executedLoops = 0;
    _originalFrame.reset();
    if (!_sprite) {
        log("Animate: the target is not a sprite; nothing to animate");
        return;
    }
    if (_animation->getRestoreOriginalFrame()) _originalFrame = _sprite->getSpriteFrame();
}

void Animate::update(float t) {
    if (!_sprite) return;
    const auto& frames = _animation->getFrames();
    if (frames.empty()) return;
    unsigned loops = std::max(1u, _animation->getLoops());
    // The end is kept apart because t = 1 would count as a new loop and show the first frame
    // again.
    if (t < 1.0f) {
        float tl = t * static_cast<float>(loops);
        // With 2 loops, t = 0.75 gives tl = 1.5: loop 1, halfway through.
        auto loop = static_cast<unsigned>(tl + kEps);
        if (loop > _executedLoops) {
            _nextFrame = 0;
            _executedLoops = loop;
        }
        t = tl - static_cast<float>(loop);
        // The tolerance can enter a loop just before its start, leaving a tiny negative position.
        if (t < 0) t = 0;
    } else if (_executedLoops + 1 < loops) {
        // Jumped past whole loops in one step: finish on the last loop.
        _executedLoops = loops - 1;
    }
    int n = static_cast<int>(frames.size());
    // A long step may pass several frames; each is set in turn and the last one reached stays.
    for (int i = _nextFrame; i < n; ++i) {
        if (_splitTimes[static_cast<std::size_t>(i)] <= t + kEps) {
            _sprite->setSpriteFrame(frames[static_cast<std::size_t>(i)]->getSpriteFrame());
            _nextFrame = i + 1;
        } else {
            break;
        }
    }
}

void Animate::stop() {
    if (_sprite && _animation->getRestoreOriginalFrame() && _originalFrame)
        _sprite->setSpriteFrame(_originalFrame.get());
    // With the sprite cleared, a later update() does nothing.
    _sprite = nullptr;
    ActionInterval::stop();
}

Action* Animate::clone() const { return Animate::create(_animation.get()); }

}  // namespace engine
