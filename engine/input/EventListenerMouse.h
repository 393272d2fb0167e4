// A mouse-wheel listener, tied to a node: a wheel turn goes to the front-most listener first, in
// drawing order, until one takes it (onScroll answering true).
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListenerMouse : public Ref {
public:
    static EventListenerMouse* create();

    // at: the pointer in design units (world space); notches: positive when turned away from the
    // player (content moves down, as on a phone when the finger pulls it down).
    std::function<bool(Vec2 at, float notches)> onScroll;

private:
    friend class EventDispatcher;
    EventListenerMouse() = default;
    bool _registered = false;
    Node* _node = nullptr;
    std::uint64_t _order = 0;
};

}  // namespace engine
