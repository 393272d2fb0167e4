/*
 * Holds one flat list of running actions, each paired with its target, and steps them in the order
 * they were added. Removal marks an entry, and compact() later drops the marked ones, because a
 * step can call back into the manager while update() is walking. Pause state is kept per target,
 * apart from the entries.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto e = std::make_shared<Entry>();
    e->action = action;
    e->target = target;
    e->fresh = _inFrame;
    _entries.push_back(e);
    // An existing state wins over the argument, so adding an action to a paused node does not
    // resume its others.
    if (!_paused.count(target)) _paused[target] = paused;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : _entries)
        if (!e->removed && e->action.get() == action) {
            e->removed = true;
            e->action->stop();
        }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    std::vector<std::shared_ptr<Entry>> hit;
    for (auto& e : _entries)
        if (!e->removed && e->target.get() == target) {
            e->removed = true;
            hit.push_back(e);
        }
    // Stopped after the walk over _entries has ended, with every hit already marked, so a nested
    // removal passes over them.
    for (auto& e : hit) e->action->stop();
    _paused.erase(target);
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : _entries)
        if (!e->removed && e->target.get() == target && e->action->getTag() == tag) {
            e->removed = true;
            e->action->stop();
            break;
        }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (auto& e : _entries)
        if (!e->removed && e->target.get() == target && e->action->getTag() == tag) {
            e->removed = true;
            e->action->stop();
        }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : _entries)
        if (!e->removed && e->target.get() == target && e->action->getTag() == tag) return e->action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                  [&](auto& e) { return !e->removed && e->target.get() == target; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return !e->removed; }));
}

void ActionManager::pauseTarget(Node* target) { _paused[target] = true; }
void ActionManager::resumeTarget(Node* target) { _paused[target] = false; }

void ActionManager::update(float dt) {
    _inFrame = false;
    ++_updating;
    // Shared copies keep entries alive and the walk valid when a step adds or removes actions. An
    // action added during the walk is not in the snapshot, so it waits for the next update.
    std::vector<std::shared_ptr<Entry>> snapshot = _entries;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        if (e->fresh) {
            // Run during this frame: its first step is the next frame's.
            e->fresh = false;
            continue;
        }
        auto p = _paused.find(e->target.get());
        if (p != _paused.end() && p->second) continue;
        RefPtr<Action> keep = e->action;
        keep->step(dt);
        // The step may have removed this entry, in which case stop() has been dealt with there.
        if (!e->removed && keep->isDone()) {
            e->removed = true;
            keep->stop();
        }
    }
    --_updating;
    compact();
}

void ActionManager::removeAllActions() {
    for (auto& e : _entries) e->removed = true;
    _paused.clear();
    compact();
}

void ActionManager::compact() {
    // During update() the marks stay in place; its own closing call sweeps them.
    if (_updating) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](auto& e) { return e->removed; }),
                   _entries.end());
}

}  // namespace engine
