/*
 * Builds an autoreleased wheel listener; whoever keeps it must retain it.
 */
#include "engine/input/EventListenerMouse.h"

namespace engine {

EventListenerMouse* EventListenerMouse::create() {
    auto* l = new EventListenerMouse();
    l->autorelease();
    return l;
}

}  // namespace engine
