// The base of touchable controls: states, control events and their handlers, and the touch
// tracking every button shares.
//
// Events, for one touch that went down inside the control (its content rectangle):
//   TOUCH_DOWN at the start; on each move DRAG_ENTER (back inside), DRAG_INSIDE (still inside),
//   DRAG_EXIT (left) or DRAG_OUTSIDE (still outside); at the end TOUCH_UP_INSIDE or
//   TOUCH_UP_OUTSIDE; TOUCH_CANCEL when the touch is cancelled, or taken over by the scroll view
//   the control sits in (the finger moved past its threshold).
// The control is highlighted while the finger is inside.
//
// A disabled control, and a point that an enclosing scroll view clips away, claim no touch.
// Visibility (the control's and its ancestors') is checked by the dispatcher. A claimed touch
// is swallowed.
//
// Handlers: a target with a member function (the target is not retained: remove it before it
// dies) or a function. They run in the order added; a handler may remove the control, or other
// handlers, safely.
//
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollView;

class Control : public Node {
public:
    enum class EventType : unsigned {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    enum class State { NORMAL = 1, HIGHLIGHTED = 2, DISABLED = 4, SELECTED = 8 };

    using Handler = void (Ref::*)(Ref* sender, EventType event);
    using Callback = std::function<void(Ref* sender, EventType event)>;

    static Control* create();

    void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    // Returns an id for removeHandler.
    int addHandler(EventType events, Callback callback);
    void removeHandler(int id);
    void sendActionsForControlEvents(EventType events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // DISABLED, else HIGHLIGHTED, else SELECTED, else NORMAL.
    State getState() const;
    // Whether the touch lies in the content rectangle.
    virtual bool isTouchInside(Touch* touch) const;
    bool isTracking() const { return _trackingId != -1; }
    // Where the tracked touch was at the event being sent (world space): a handler that draws
    // under the finger (the scratch card) reads it.
    const Vec2& getTouchLocation() const { return _touchLocation; }

    void onEnter() override;
    void onExit() override;

protected:
    Control();
    ~Control() override;
    // Called when the state or a look changes.
    virtual void needsLayout() {}

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;

private:
    struct Entry {
        int id;
        unsigned events;
        Ref* target;
        Handler action;
        Callback callback;
    };
    std::vector<Entry> _handlers;
    int _nextId = 1;
    EventListenerTouchOneByOne* _listener = nullptr;
    template <class T>
    friend EventListenerTouchOneByOne* makeTrackingTouchListener(T* target, const int* trackingId);
    int _trackingId = -1;
    Vec2 _touchLocation;
    bool _handedOver = false;  // the enclosing scroll view took the touch
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool operator&(Control::EventType a, Control::EventType b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

}  // namespace engine
