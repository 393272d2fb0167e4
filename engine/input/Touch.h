// One finger (or the left mouse button): locations in design units, origin bottom left.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : _id(id), _start(location), _prev(location), _point(location) {}
    int getId() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prev; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _point - _prev; }
    void moveTo(Vec2 location) {
        _prev = _point;
        _point = location;
    }

private:
    int _id;
    Vec2 _start, _prev, _point;
};

}  // namespace engine
