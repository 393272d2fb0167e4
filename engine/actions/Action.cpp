/*
 * Stores the target and turns frame deltas into progress: interval actions get elapsed over
 * duration, instants a single 1.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _done = false;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    float t = 1.0f;
    // With a 1 s duration, 0.25 s elapsed gives 0.25. Within 1 us of the end t stays 1, so
    // rounding in summed deltas costs no extra frame.
    if (_duration > 0 && _elapsed + kEpsilon < _duration) t = static_cast<float>(std::max(0.0, _elapsed / _duration));
    update(t);
    if (t >= 1.0f) _done = true;
}

bool ActionInterval::isDone() const { return _done; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    update(1.0f);
    _done = true;
}

}  // namespace engine
