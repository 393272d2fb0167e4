/*
 * Delivers named notifications to registered callbacks, synchronously and in the order they were
 * added. Removal first flags a record, and compact() erases flagged records once no post is
 * running, so a callback may add, remove or post again.
 */
#include "engine/notify/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Ref* object,
                                     std::function<void(Ref*)> fn) {
    // The object filter is not compared: a second registration for the same target and name is
    // ignored, even with another object or function.
    if (hasObserver(target, name)) return;
    _observers.push_back(std::make_shared<Observer>(Observer{target, name, object, std::move(fn)}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto& o : _observers)
        if (!o->removed && o->target == target && o->name == name) o->removed = true;
    compact();
}

int NotificationCenter::removeAllObservers(const void* target) {
    int n = 0;
    for (auto& o : _observers)
        if (!o->removed && o->target == target) {
            o->removed = true;
            ++n;
        }
    compact();
    return n;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Snapshot so observers added meanwhile wait for the next post; the shared pointers keep
    // each record alive while a callback removes it.
    std::vector<std::shared_ptr<Observer>> snapshot;
    // An observer without an object hears every post of the name; one with an object hears just
    // posts carrying that pointer.
    for (auto& o : _observers)
        if (!o->removed && o->name == name && (o->object == nullptr || o->object == object)) snapshot.push_back(o);
    ++_posting;
    // The flag is tested again because an earlier callback may have removed this observer.
    for (auto& o : snapshot)
        if (!o->removed) o->fn(object);
    --_posting;
    compact();
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(),
                       [&](auto& o) { return !o->removed && o->target == target && o->name == name; });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(_observers.begin(), _observers.end(), [&](auto& o) { return !o->removed && o->name == name; }));
}

void NotificationCenter::clear() {
    for (auto& o : _observers) o->removed = true;
    compact();
}

void NotificationCenter::compact() {
    // Nested posts raise the count further, so erasing waits until the outermost one has finished.
    if (_posting) return;
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(), [](auto& o) { return o->removed; }),
                     _observers.end());
}

}  // namespace engine
