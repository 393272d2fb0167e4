// A handler: a target object and one of its member functions, which a popup or a dialog calls
// back with one argument (the sender, as a rule). Owners hand one over with a setter such as
// PopupBase::setCallBackHandlerClose.
//
// Lifetime: the handler holds a reference on its target while it is set, so a target that has
// let go of everything else (a dialog that closed itself while the talk it opened runs on) is
// still there when the handler runs. A target that is the holder itself is not held (no cycle).
// Whoever holds a handler clears it when it leaves the scene, so a target that owns the holder
// (its parent, say) is never kept alive by it beyond that.
//
// Main thread only.
#pragma once

#include <functional>
#include <type_traits>

#include "engine/base/Ref.h"

namespace common {

template <class Arg>
class CallBackHandler {
public:
    // fn may be a member of T or of a base of T. holder is the object that keeps the handler.
    template <class T, class B>
    void set(T* target, void (B::*fn)(Arg), const engine::Ref* holder = nullptr) {
        static_assert(std::is_base_of_v<engine::Ref, T>, "handler targets are reference counted");
        static_assert(std::is_base_of_v<B, T>, "the member function must belong to the target");
        if (!target || !fn) {
            clear();
            return;
        }
        _held = (static_cast<const engine::Ref*>(target) == holder) ? nullptr : static_cast<engine::Ref*>(target);
        _target = target;
        _fn = [target, fn](Arg arg) { (static_cast<B*>(target)->*fn)(std::forward<Arg>(arg)); };
    }
    void clear() {
        _fn = nullptr;
        _target = nullptr;
        _held.reset();
    }
    bool isSet() const { return static_cast<bool>(_fn); }
    engine::Ref* getTarget() const { return _target; }

    // Calls the target; false when no handler is set. The call may clear or replace this handler,
    // or destroy its holder: it runs on copies.
    bool call(Arg arg) const {
        if (!_fn) return false;
        std::function<void(Arg)> fn = _fn;
        engine::RefPtr<engine::Ref> keep = _held;
        fn(std::forward<Arg>(arg));
        return true;
    }

private:
    engine::Ref* _target = nullptr;
    engine::RefPtr<engine::Ref> _held;
    std::function<void(Arg)> _fn;
};

}  // namespace common
