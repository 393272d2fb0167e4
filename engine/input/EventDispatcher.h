// Touch and key dispatch.
//
// Order for a new touch: fixed-priority listeners with a negative priority (lowest first), then
// scene-graph listeners front-most first in drawing order, then fixed-priority listeners with a
// positive priority (lowest first); equal priorities in order of registration. A scene-graph
// listener whose node is invisible, has an invisible ancestor, is paused or is not in the
// running scene gets nothing. setPriority() on a scene-graph listener changes nothing: it keeps
// its scene-graph order.
//
// While the Director has an overlay, only listeners of nodes in the overlay hear touches, keys and
// the wheel (fixed-priority listeners hear nothing), ordered in the overlay's drawing order.
//
// No touches are delivered while a scene transition runs. Adding or removing listeners (and
// nodes) during a dispatch is safe: additions take part from the next touch event, removals at
// once.
//
// Keys (EventListenerKeyboard): a press goes to the deliverable keyboard listeners front-most
// first until one consumes it; a release goes to all of them. Which keys are down is kept here
// whoever heard them, and releaseAllKeys() lets go of every one (the window lost). Keys are not
// delivered during a scene transition either. Main thread only.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerMouse.h"
#include "engine/input/EventListenerTouchOneByOne.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher {
public:
    static EventDispatcher& getInstance();

    // The dispatcher retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    // priority must not be 0 (0 is the scene graph's); 0 is logged and taken as 1.
    void addEventListenerWithFixedPriority(EventListenerTouchOneByOne* listener, int priority);
    void setPriority(EventListenerTouchOneByOne* listener, int priority);
    void removeEventListener(EventListenerTouchOneByOne* listener);
    // Every scene-graph listener of the node (optionally of its subtree too).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::size_t listenerCount() const;

    // Entry points for the platform layer (design coordinates).
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Cancels every touch in progress (scene change, window focus lost).
    void cancelAllTouches();

    // The node's keyboard listener, retained until removed (or the node's listeners are).
    void addKeyboardListener(EventListenerKeyboard* listener, Node* node);
    void removeKeyboardListener(EventListenerKeyboard* listener);
    // True when a listener consumed the press.
    bool keyPressed(KeyCode key, bool repeat = false);
    void keyReleased(KeyCode key);
    void releaseAllKeys();
    bool isKeyDown(KeyCode key) const;
    // The listener a press would reach first now, or null.
    EventListenerKeyboard* frontKeyboardListener() const;

    // Mouse wheel, ordered and delivered as key presses are; true when a listener took it.
    void addMouseListener(EventListenerMouse* listener, Node* node);
    void removeMouseListener(EventListenerMouse* listener);
    bool mouseScrolled(Vec2 at, float notches);

    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

private:
    struct Claim {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimants;
    };
    enum class Phase { Moved, Ended, Cancelled };

    std::vector<RefPtr<EventListenerTouchOneByOne>> orderedListeners() const;
    bool isDeliverable(const EventListenerTouchOneByOne* l) const;
    void finish(int id, Vec2 location, Phase phase);
    bool isDeliverableNode(const Node* node) const;
    std::vector<RefPtr<EventListenerKeyboard>> orderedKeyboardListeners() const;

    std::vector<RefPtr<EventListenerTouchOneByOne>> _listeners;
    std::vector<Claim> _claims;
    std::vector<RefPtr<EventListenerKeyboard>> _keyListeners;
    std::vector<KeyCode> _keysDown;
    std::vector<RefPtr<EventListenerMouse>> _mouseListeners;
    std::uint64_t _nextOrder = 1;
    bool _enabled = true;
};

}  // namespace engine
