// The interface a class implements to answer the selectors its scene file names: handlers of
// buttons and menu items, and the callbacks of timelines.
//
// Selectors are resolved once the whole tree is built, against the file's root (or the owner
// given to the reader, for "owner.NAME"). A resolver that returns an empty handler declines the
// name and the reader logs it. Every method declines by default, so a class resolves only what
// it has. Handlers run on the main thread; a handler that captures its resolver must not outlive
// it (the usual resolver is the file's root, which outlives its buttons and its timelines).
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

// Called with the button or menu item that fired.
using SelectorHandler = std::function<void(Ref* sender)>;
// Called with the root node of the file whose timeline fired.
using CallbackHandler = std::function<void(Node* sender)>;

class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;

    // "selector = NAME" on a menu item.
    virtual SelectorHandler resolveMenuSelector(Ref* /*target*/, const std::string& /*name*/) { return {}; }
    // "selector = NAME" on a control button (fired for the events the file names).
    virtual SelectorHandler resolveControlSelector(Ref* /*target*/, const std::string& /*name*/) { return {}; }
    // "TIME = NAME" in a timeline's callbacks.
    virtual CallbackHandler resolveCallback(Ref* /*target*/, const std::string& /*name*/) { return {}; }
};

// A handler that calls target->method(sender).
template <class T>
SelectorHandler bindSelector(T* target, void (T::*method)(Ref*)) {
    return [target, method](Ref* sender) { (target->*method)(sender); };
}
template <class T>
CallbackHandler bindCallback(T* target, void (T::*method)(Node*)) {
    return [target, method](Node* sender) { (target->*method)(sender); };
}

}  // namespace engine
