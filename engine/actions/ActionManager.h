// Runs the actions of every node, once per frame, after the timers. Actions of one node update
// in the order they were started. A node's actions pause with it (and while it is not in the
// running scene). The manager retains each action and its target while the action runs.
// Stopping or removing actions from inside an action (a CallFunc that stops its own sequence,
// removes its node with cleanup) is safe.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // The Director marks the frame: actions run between beginFrame() and update() belong to
    // this frame's work and get their first step in the next frame; actions run between frames
    // get theirs in the next update.
    void beginFrame() { _inFrame = true; }
    void update(float dt);
    void removeAllActions();

private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        bool fresh = false;
        bool removed = false;
    };
    void compact();

    std::vector<std::shared_ptr<Entry>> _entries;
    std::unordered_map<const Node*, bool> _paused;
    int _updating = 0;
    bool _inFrame = false;
};

}  // namespace engine
