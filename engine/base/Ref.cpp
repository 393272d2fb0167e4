/*
 * Counts references down to deletion and runs the pool, whose clear() gives back the one reference
 * that each autorelease() call handed over.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

void AutoreleasePool::clear() {
    // Swapping first keeps the loop valid when a destructor autoreleases something, which appends
    // to _objects.
    std::vector<Ref*> batch;
    batch.swap(_objects);
    for (Ref* r : batch) r->release();
}

}  // namespace engine
