// Named notifications between scenes, layers and dialogs.
//
// Observers are (target, member function, name, optional sender filter). Targets are not
// retained: an observer must remove itself before it dies (nodes do so on exit).
// Delivery order: observers of a name are called in the order they were added. Adding during a
// post takes effect from the next post; removing during a post takes effect at once (a removed
// observer that has not been called yet is not called). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    template <class T>
    void addObserver(T* target, void (T::*selector)(Ref*), const std::string& name, Ref* object = nullptr) {
        addObserver(static_cast<const void*>(target), name, object,
                    [target, selector](Ref* sender) { (target->*selector)(sender); });
    }
    // The same target may observe one name once; a second add for the pair is ignored.
    void addObserver(const void* target, const std::string& name, Ref* object, std::function<void(Ref*)> fn);

    void removeObserver(const void* target, const std::string& name);
    // Returns the number of observers removed.
    int removeAllObservers(const void* target);

    // Calls every observer of name whose sender filter is null or equal to object.
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(const void* target, const std::string& name) const;
    std::size_t observerCount(const std::string& name) const;
    // Drops every observer (tests).
    void clear();

private:
    struct Observer {
        const void* target;
        std::string name;
        Ref* object;
        std::function<void(Ref*)> fn;
        bool removed = false;
    };
    void compact();

    std::vector<std::shared_ptr<Observer>> _observers;
    int _posting = 0;
};

}  // namespace engine
