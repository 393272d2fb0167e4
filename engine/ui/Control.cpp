/*
 * Turns one tracked touch into control events and sends them to registered handlers. The listener
 * is attached while the control is on stage and shares _trackingId with it, where -1 means no
 * touch. A touch is claimed in onTouchBegan, then moves, and then ends or is cancelled; an
 * enclosing ScrollView is told of these steps and may take the touch over during a move. From then
 * on _handedOver is set and later steps go to the view without events of the control's own.
 */
#include "engine/ui/Control.h"
#include "engine/input/TrackingTouchListener.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Control* Control::create() {
    auto* c = new Control();
    c->init();
    c->autorelease();
    return c;
}

Control::Control() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _listener = makeTrackingTouchListener(this, &_trackingId);
    // Retained for the control's whole life, so one listener serves repeated onEnter and onExit
    // calls.
    _listener->retain();
}

Control::~Control() { _listener->release(); }

void Control::onEnter() {
    Node::onEnter();
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
}

void Control::onExit() {
    EventDispatcher::getInstance().removeEventListener(_listener);
    // Leaving the stage in the middle of a touch sends no event. The touch state is reset so that
    // the control can claim a new touch when it enters again.
    _trackingId = -1;
    _handedOver = false;
    if (_highlighted) setHighlighted(false);
    Node::onExit();
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    if (!action) return;
    _handlers.push_back({_nextId++, static_cast<unsigned>(events), target, action, nullptr});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    std::erase_if(_handlers, [&](const Entry& e) {
        // A null action matches whatever action the target registered.
        return e.target == target && (!action || e.action == action) && (e.events & static_cast<unsigned>(events));
    });
}

int Control::addHandler(EventType events, Callback callback) {
    int id = _nextId++;
    _handlers.push_back({id, static_cast<unsigned>(events), nullptr, nullptr, std::move(callback)});
    return id;
}

void Control::removeHandler(int id) {
    std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; });
}

void Control::sendActionsForControlEvents(EventType events) {
    RefPtr<Control> self(this);  // a handler may remove the control
    // One event at a time, in bit order, each to a snapshot of the handlers.
    for (unsigned bit = 1; bit <= static_cast<unsigned>(EventType::VALUE_CHANGED); bit <<= 1) {
        if (!(static_cast<unsigned>(events) & bit)) continue;
        // Handlers may add or remove handlers, which would break a loop over _handlers itself. One
        // added during an event is first called for a later event.
        std::vector<Entry> snapshot = _handlers;
        for (const Entry& e : snapshot) {
            if (!(e.events & bit)) continue;
            bool stillThere = false;
            // A handler removed by an earlier one in this round is skipped. Ids are compared
            // because entries shift within the vector.
            for (const Entry& h : _handlers) stillThere |= h.id == e.id;
            if (!stillThere) continue;
            if (e.callback) e.callback(this, static_cast<EventType>(bit));
            else if (e.target) (e.target->*e.action)(this, static_cast<EventType>(bit));
        }
    }
}

void Control::setEnabled(bool enabled) {
    _enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    _selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    needsLayout();
}

Control::State Control::getState() const {
    // The order of the tests is the precedence: a disabled control that is also selected shows
    // DISABLED.
    if (!_enabled) return State::DISABLED;
    if (_highlighted) return State::HIGHLIGHTED;
    if (_selected) return State::SELECTED;
    return State::NORMAL;
}

bool Control::isTouchInside(Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    // The edges count as inside: for a 100 by 40 control, the local point (100, 40) hits and (101,
    // 40) misses.
    return p.x >= 0 && p.y >= 0 && p.x <= _contentSize.width && p.y <= _contentSize.height;
}

bool Control::onTouchBegan(Touch* touch) {
    // While one touch is tracked, a second finger is refused.
    if (!_enabled || _trackingId != -1 || !isRunning() || !isTouchInside(touch)) return false;
    if (!ScrollView::isPointVisibleThroughScrollViews(this, touch->getLocation())) return false;
    RefPtr<Control> self(this);
    _trackingId = touch->getId();
    _touchLocation = touch->getLocation();
    _handedOver = false;
    // The view hears of the touch from its beginning, so it can judge later moves and take over if
    // they become a scroll.
    if (ScrollView* sv = ScrollView::enclosing(this)) sv->childTouchBegan(touch);
    setHighlighted(true);
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void Control::onTouchMoved(Touch* touch) {
    RefPtr<Control> self(this);
    _touchLocation = touch->getLocation();
    if (_handedOver) {
        if (ScrollView* sv = ScrollView::enclosing(this)) sv->childTouchMoved(touch);
        return;
    }
    if (ScrollView* sv = ScrollView::enclosing(this); sv && sv->childTouchMoved(touch)) {
        // The view scrolls now: this touch is no longer a tap.
        _handedOver = true;
        setHighlighted(false);
        sendActionsForControlEvents(EventType::TOUCH_CANCEL);
        return;
    }
    bool inside = isTouchInside(touch);
    // _highlighted doubles as "the last move was inside". Sliding out gives DRAG_EXIT once and
    // then DRAG_OUTSIDE; coming back gives DRAG_ENTER and then DRAG_INSIDE.
    if (inside && !_highlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(EventType::DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(EventType::DRAG_INSIDE);
    } else if (_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(EventType::DRAG_EXIT);
    } else {
        sendActionsForControlEvents(EventType::DRAG_OUTSIDE);
    }
}

void Control::onTouchEnded(Touch* touch) {
    RefPtr<Control> self(this);
    _touchLocation = touch->getLocation();
    // Cleared before any handler runs, so the control is already free for a new touch when they
    // do.
    _trackingId = -1;
    ScrollView* sv = ScrollView::enclosing(this);
    // TOUCH_CANCEL went out when the view took over, so no release event may follow it.
    if (_handedOver) {
        _handedOver = false;
        if (sv) sv->childTouchEnded(touch);
        return;
    }
    if (sv) sv->childTouchEnded(touch);
    bool inside = isTouchInside(touch);
    setHighlighted(false);
    sendActionsForControlEvents(inside ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void Control::onTouchCancelled(Touch* touch) {
    RefPtr<Control> self(this);
    _trackingId = -1;
    bool handedOver = _handedOver;
    _handedOver = false;
    if (ScrollView* sv = ScrollView::enclosing(this)) sv->childTouchCancelled(touch);
    // The handlers were told at the handover; going on would send them TOUCH_CANCEL a second time.
    if (handedOver) return;
    setHighlighted(false);
    sendActionsForControlEvents(EventType::TOUCH_CANCEL);
}

}  // namespace engine
