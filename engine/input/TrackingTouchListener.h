// A swallowing one-by-one listener for a widget that follows one touch at a time: began goes to
// the widget, which records the id it claims in *trackingId; moves, end and cancel reach it
// only for that touch. The caller retains and registers the listener.
#pragma once

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

namespace engine {

template <class T>
EventListenerTouchOneByOne* makeTrackingTouchListener(T* target, const int* trackingId) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [target](Touch* t) { return target->onTouchBegan(t); };
    l->onTouchMoved = [target, trackingId](Touch* t) {
        if (t->getId() == *trackingId) target->onTouchMoved(t);
    };
    l->onTouchEnded = [target, trackingId](Touch* t) {
        if (t->getId() == *trackingId) target->onTouchEnded(t);
    };
    l->onTouchCancelled = [target, trackingId](Touch* t) {
        if (t->getId() == *trackingId) target->onTouchCancelled(t);
    };
    return l;
}

}  // namespace engine
