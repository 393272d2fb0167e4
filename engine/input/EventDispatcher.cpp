/*
 * Routes touches, keys and wheel turns to registered listeners, with one retained list for each
 * kind. A new touch is offered down an ordered snapshot of the deliverable listeners; those that
 * accept it are stored in a claim, and its moves and end go to that claim alone. Key presses and
 * wheel turns have no claim and are offered afresh until a handler returns true. Handlers may add
 * or remove listeners, so the loops that call them walk lists of their own and check _registered
 * before a call. A single _nextOrder counter serves all the lists and breaks ties between
 * listeners on one node.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// What touches and keys go to: the overlay while there is one, else the running scene.
Node* inputRoot() {
    auto& director = Director::getInstance();
    if (Node* overlay = director.getOverlay()) return overlay;
    return director.getRunningScene();
}
}  // namespace

EventDispatcher& EventDispatcher::getInstance() {
    static EventDispatcher d;
    return d;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    // A listener has room for one node and one order number, so adding it again is ignored until
    // it has been removed.
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    // Added to a node that isn't running yet, the listener starts paused and is offered no touches
    // until it is resumed.
    listener->_paused = !node->isRunning();
    listener->_order = _nextOrder++;
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListenerTouchOneByOne* listener, int priority) {
    if (!listener || listener->_registered) return;
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's; using 1");
        priority = 1;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_registered = true;
    listener->_paused = false;
    listener->_order = _nextOrder++;
    _listeners.emplace_back(listener);
}

void EventDispatcher::setPriority(EventListenerTouchOneByOne* listener, int priority) {
    // A scene-graph listener keeps its drawing order: dialogs ask for priorities that must not
    // move their buttons behind what they cover.
    if (!listener || !listener->_registered || listener->_node || priority == 0) return;
    listener->_fixedPriority = priority;
}

void EventDispatcher::removeEventListener(EventListenerTouchOneByOne* listener) {
    if (!listener || !listener->_registered) return;
    // Cleared first, so a dispatch loop that already holds this listener in its snapshot skips it.
    listener->_registered = false;
    // The list may hold the last reference; keep puts off the deletion until both the list and the
    // claims have been edited.
    RefPtr<EventListenerTouchOneByOne> keep(listener);
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [&](auto& l) { return l.get() == listener; }),
                     _listeners.end());
    // A touch in progress drops the listener without a cancel callback. A claim left with no
    // claimants stays until its touch finishes.
    for (auto& c : _claims)
        c.claimants.erase(
            std::remove_if(c.claimants.begin(), c.claimants.end(), [&](auto& l) { return l.get() == listener; }),
            c.claimants.end());
}

namespace {
// Climbs the parents from node itself, so a node counts as part of its own subtree.
bool inSubtree(const Node* node, const Node* root) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}
}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    // removeEventListener() erases from _listeners, so matches are gathered first and removed
    // after the loop. The _node test below keeps a null node from matching the fixed-priority
    // listeners, whose _node is null.
    std::vector<EventListenerTouchOneByOne*> hit;
    for (auto& l : _listeners)
        if (l->_node && (l->_node == node || (recursive && inSubtree(l->_node, node)))) hit.push_back(l.get());
    for (auto* l : hit) removeEventListener(l);
    std::vector<EventListenerKeyboard*> keys;
    for (auto& l : _keyListeners)
        if (l->_node == node || (recursive && inSubtree(l->_node, node))) keys.push_back(l.get());
    for (auto* l : keys) removeKeyboardListener(l);
    std::vector<EventListenerMouse*> mice;
    for (auto& l : _mouseListeners)
        if (l->_node == node || (recursive && inSubtree(l->_node, node))) mice.push_back(l.get());
    for (auto* l : mice) removeMouseListener(l);
}

// Sets the flag on touch listeners only; keyboard and mouse listeners are filtered by
// isDeliverableNode() instead. A touch already claimed still reaches a paused listener, as
// touchMoved() and finish() don't look at _paused.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : _listeners)
        if (l->_node && (l->_node == node || (recursive && inSubtree(l->_node, node)))) l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (auto& l : _listeners)
        if (l->_node && (l->_node == node || (recursive && inSubtree(l->_node, node)))) l->_paused = false;
}

void EventDispatcher::removeAllEventListeners() {
    // Clearing the flags stops a dispatch in progress from calling these listeners and lets them
    // be added again later. No cancel or key release callbacks are sent.
    for (auto& l : _listeners) l->_registered = false;
    _listeners.clear();
    _claims.clear();
    for (auto& l : _keyListeners) l->_registered = false;
    _keyListeners.clear();
    _keysDown.clear();
    for (auto& l : _mouseListeners) l->_registered = false;
    _mouseListeners.clear();
}

std::size_t EventDispatcher::listenerCount() const { return _listeners.size(); }

bool EventDispatcher::isDeliverable(const EventListenerTouchOneByOne* l) const {
    if (!l->_registered || !l->_enabled) return false;
    if (!l->_node) return !Director::getInstance().getOverlay();
    if (l->_paused) return false;
    return isDeliverableNode(l->_node);
}

bool EventDispatcher::isDeliverableNode(const Node* node) const {
    if (!node->isRunning()) return false;
    const Node* running = inputRoot();
    const Node* n = node;
    // Climbs to the top of the tree, giving up at an invisible ancestor. The node it ends on must
    // be the current input root, so a visible button in the running scene fails the last test
    // while an overlay is up.
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (!n->getParent()) break;
    }
    return n == running;
}

std::vector<RefPtr<EventListenerTouchOneByOne>> EventDispatcher::orderedListeners() const {
    std::vector<RefPtr<EventListenerTouchOneByOne>> negative, graph, positive;
    bool anyGraph = false;
    for (auto& l : _listeners) {
        if (!isDeliverable(l.get())) continue;
        if (l->_node) {
            anyGraph = true;
            graph.push_back(l);
        } else if (l->_fixedPriority < 0) {
            negative.push_back(l);
        } else {
            positive.push_back(l);
        }
    }
    auto byPriority = [](auto& a, auto& b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // The tree is walked only when a scene-graph listener qualifies.
    if (anyGraph) {
        // Front-most first: the reverse of drawing order. Several listeners on one node keep
        // the order they were added in.
        std::unordered_map<const Node*, std::size_t> drawIndex;
        std::size_t i = 0;
        if (Node* s = inputRoot()) s->walkInDrawOrder([&](Node* n) { drawIndex[n] = i++; });
        std::stable_sort(graph.begin(), graph.end(), [&](auto& a, auto& b) {
            // Higher index first: a node visited at 7 comes before one visited at 2. A node the
            // walk didn't visit would get 0 from operator[] and rank with the first one drawn.
            std::size_t ia = drawIndex[a->_node], ib = drawIndex[b->_node];
            if (ia != ib) return ia > ib;
            return a->_order < b->_order;
        });
    }
    // Priorities 3, -1 and -5 plus two scene-graph listeners come out as -5, -1, the two
    // scene-graph listeners, then 3.
    std::vector<RefPtr<EventListenerTouchOneByOne>> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    return out;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
    if (!_enabled || Director::getInstance().isInTransition()) return;
    // A second press with the same id ends the first.
    for (auto& c : _claims)
        if (c.touch->getId() == id) {
            // finish() erases from _claims and so invalidates this loop's iterators; the break has
            // to follow at once.
            finish(id, location, Phase::Cancelled);
            break;
        }
    Claim claim;
    // The claim's RefPtr keeps the touch alive past the end-of-frame drain, so the same Touch
    // object serves until the finger lifts.
    claim.touch = makeAutoreleased<Touch>(id, location);
    for (auto& l : orderedListeners()) {
        // Tested again because an earlier handler may have hidden the node, or disabled or removed
        // this listener, since the snapshot was taken.
        if (!isDeliverable(l.get()) || !l->onTouchBegan) continue;
        if (l->onTouchBegan(claim.touch.get())) {
            // Skips the swallow test as well, so the touch goes on to the listeners behind.
            if (!l->_registered) continue;  // removed itself while claiming
            claim.claimants.push_back(l);
            // Without _swallow the offer continues, and several listeners can claim the same touch
            // and all hear its moves.
            if (l->_swallow) break;
        }
    }
    // A touch nobody accepts leaves no record, so its later moves and end find no claim and are
    // dropped.
    if (!claim.claimants.empty()) _claims.push_back(std::move(claim));
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    if (!_enabled) return;
    for (auto& c : _claims) {
        if (c.touch->getId() != id) continue;
        // A handler may end this touch and erase the claim, leaving c dangling, so the loop below
        // uses only this reference and the copied claimants.
        RefPtr<Touch> touch = c.touch;
        touch->moveTo(location);
        auto claimants = c.claimants;  // copy: handlers may add or remove listeners
        for (auto& l : claimants)
            if (l->_registered && l->onTouchMoved) l->onTouchMoved(touch.get());
        // Leaving now avoids stepping on through a vector that a handler may have changed.
        return;
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) { finish(id, location, Phase::Ended); }
void EventDispatcher::touchCancelled(int id, Vec2 location) { finish(id, location, Phase::Cancelled); }

// Ignores _enabled, so a touch claimed before the dispatcher was disabled still gets its end or
// cancel.
void EventDispatcher::finish(int id, Vec2 location, Phase phase) {
    auto it = std::find_if(_claims.begin(), _claims.end(), [&](auto& c) { return c.touch->getId() == id; });
    if (it == _claims.end()) return;
    // The claim leaves _claims before any handler runs, so a handler that cancels all touches or
    // ends this id again can't cause a second callback for it.
    Claim claim = std::move(*it);
    _claims.erase(it);
    claim.touch->moveTo(location);
    for (auto& l : claim.claimants) {
        if (!l->_registered) continue;
        if (phase == Phase::Ended && l->onTouchEnded) l->onTouchEnded(claim.touch.get());
        if (phase == Phase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(claim.touch.get());
    }
}

void EventDispatcher::cancelAllTouches() {
    // Starts from the front on each pass because finish() erases a claim and its handlers may
    // change the rest. The id and location are passed by value, so they outlast the erased claim.
    while (!_claims.empty()) {
        Claim& c = _claims.front();
        finish(c.touch->getId(), c.touch->getLocation(), Phase::Cancelled);
    }
}

void EventDispatcher::addKeyboardListener(EventListenerKeyboard* listener, Node* node) {
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_registered = true;
    listener->_order = _nextOrder++;
    _keyListeners.emplace_back(listener);
}

void EventDispatcher::removeKeyboardListener(EventListenerKeyboard* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    RefPtr<EventListenerKeyboard> keep(listener);
    _keyListeners.erase(
        std::remove_if(_keyListeners.begin(), _keyListeners.end(), [&](auto& l) { return l.get() == listener; }),
        _keyListeners.end());
}

std::vector<RefPtr<EventListenerKeyboard>> EventDispatcher::orderedKeyboardListeners() const {
    std::vector<RefPtr<EventListenerKeyboard>> out;
    // The empty list makes keyPressed() return false and frontKeyboardListener() return null
    // during a transition.
    if (Director::getInstance().isInTransition()) return out;
    for (auto& l : _keyListeners)
        if (l->_registered && isDeliverableNode(l->_node)) out.push_back(l);
    if (out.empty()) return out;
    std::unordered_map<const Node*, std::size_t> drawIndex;
    std::size_t i = 0;
    if (Node* s = inputRoot()) s->walkInDrawOrder([&](Node* n) { drawIndex[n] = i++; });
    std::stable_sort(out.begin(), out.end(), [&](auto& a, auto& b) {
        std::size_t ia = drawIndex[a->_node], ib = drawIndex[b->_node];
        if (ia != ib) return ia > ib;
        return a->_order < b->_order;
    });
    return out;
}

bool EventDispatcher::keyPressed(KeyCode key, bool repeat) {
    // Recorded before the _enabled test, so isKeyDown() stays correct while dispatch is off or
    // nobody listens. The search keeps a repeat from adding the key twice.
    if (std::find(_keysDown.begin(), _keysDown.end(), key) == _keysDown.end()) _keysDown.push_back(key);
    if (!_enabled) return false;
    for (auto& l : orderedKeyboardListeners()) {
        if (!l->_registered || !l->onKeyPressed) continue;
        if (l->onKeyPressed(key, repeat)) return true;
    }
    return false;
}

// Goes to listeners whether or not their node is still visible or running, and even when dispatch
// is disabled, so one that heard the press also hears the release.
void EventDispatcher::keyReleased(KeyCode key) {
    auto it = std::find(_keysDown.begin(), _keysDown.end(), key);
    // A key not recorded as down sends nothing, so a second release of the same key is ignored.
    if (it == _keysDown.end()) return;
    _keysDown.erase(it);
    auto listeners = _keyListeners;  // copy: handlers may add or remove listeners
    for (auto& l : listeners)
        if (l->_registered && l->onKeyReleased) l->onKeyReleased(key);
}

// Ends because keyReleased() erases the key before it calls any handler. The most recently pressed
// key is let go first.
void EventDispatcher::releaseAllKeys() {
    while (!_keysDown.empty()) keyReleased(_keysDown.back());
}

bool EventDispatcher::isKeyDown(KeyCode key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

// Passes over listeners without onKeyPressed, as keyPressed() does. The result isn't retained for
// the caller: the snapshot drops its reference on return, so the pointer is good only while
// something else holds the listener.
EventListenerKeyboard* EventDispatcher::frontKeyboardListener() const {
    auto ordered = orderedKeyboardListeners();
    for (auto& l : ordered)
        if (l->onKeyPressed) return l.get();
    return nullptr;
}

void EventDispatcher::addMouseListener(EventListenerMouse* listener, Node* node) {
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_registered = true;
    listener->_order = _nextOrder++;
    _mouseListeners.emplace_back(listener);
}

void EventDispatcher::removeMouseListener(EventListenerMouse* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    RefPtr<EventListenerMouse> keep(listener);
    _mouseListeners.erase(
        std::remove_if(_mouseListeners.begin(), _mouseListeners.end(), [&](auto& l) { return l.get() == listener; }),
        _mouseListeners.end());
}

// The position plays no part in choosing listeners. A handler that cares where the pointer is must
// test it and return false to pass the wheel on.
bool EventDispatcher::mouseScrolled(Vec2 at, float notches) {
    if (!_enabled || Director::getInstance().isInTransition()) return false;
    std::vector<RefPtr<EventListenerMouse>> ordered;
    for (auto& l : _mouseListeners)
        if (l->_registered && isDeliverableNode(l->_node)) ordered.push_back(l);
    std::unordered_map<const Node*, std::size_t> drawIndex;
    std::size_t i = 0;
    if (Node* s = inputRoot()) s->walkInDrawOrder([&](Node* n) { drawIndex[n] = i++; });
    // Same front-most-first rule as for key presses, with registration order deciding between
    // listeners on one node.
    std::stable_sort(ordered.begin(), ordered.end(), [&](auto& a, auto& b) {
        std::size_t ia = drawIndex[a->_node], ib = drawIndex[b->_node];
        if (ia != ib) return ia > ib;
        return a->_order < b->_order;
    });
    for (auto& l : ordered)
        if (l->_registered && l->onScroll && l->onScroll(at, notches)) return true;
    return false;
}

}  // namespace engine
