// Actions change a node over time. An action runs on one target at a time; run it through
// Node::runAction (the action manager retains it until it is done or stopped).
//
// Timing: an action run during frame N gets its first step in frame N+1, and every step adds
// the frame's delta, so a 1 s action run at time t completes in the frame whose time reaches
// t + 1 s (within 1 us). Zero-length actions complete on their first step; inside a sequence
// they complete in the same step as the action before them ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped.
    virtual void stop();
    virtual void step(float dt) = 0;
    // t from 0 to 1 for interval actions.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // A fresh copy in its initial state (repeats and sequences restart their children by it).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    float _duration = 0;
};

// Time-based action: elapsed accumulates frame deltas; update() gets elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return _elapsed; }

protected:
    void initWithDuration(float d) { _duration = d; }
    double _elapsed = 0;
    bool _done = false;
};

// Happens at once on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

}  // namespace engine
