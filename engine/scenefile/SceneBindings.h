// The names a class built from a scene file answers to, declared once in its constructor: its
// members (name and kind, bound into a retaining slot), the selectors of its buttons and menu
// items, the callbacks of its timelines and the name under which it takes the file's animation
// manager. SceneFileRoot hands the reader's questions to this table.
//
// A member offered with the wrong kind is logged by the reader (file, line, node) and its slot
// stays null; reportMissing() logs the members a file never offered. Either way the slot is
// null, and the steps that use it test it and skip. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

class SceneBindings {
public:
    // A member: the slot retains the node offered under name (when it is a T) and releases what it
    // held. The slot must outlive this table's use (a member of the same object).
    template <class T>
    void member(const std::string& name, RefPtr<T>& slot) {
        RefPtr<T>* s = &slot;
        addMember(name, scenefile_detail::typeName(typeid(T)),
                  [s](Node* node, const std::string& n) { return bindMember(*s, node, n); });
    }
    // A button or menu-item selector, and a timeline callback.
    void selector(const std::string& name, SelectorHandler handler);
    void callback(const std::string& name, CallbackHandler handler);
    // The name of "managerMember = NAME" that this class takes.
    void managerMember(const std::string& name) { _managerMember = name; }

    // The reader's member offer: true when name is declared (bound, or logged as the wrong kind).
    bool assign(const std::string& name, Node* node);
    bool takesManager(const std::string& name) const { return !_managerMember.empty() && name == _managerMember; }
    // The handler for a selector / callback name, or an empty one (the reader logs the name).
    SelectorHandler findSelector(const std::string& name) const;
    CallbackHandler findCallback(const std::string& name) const;

    // Logs "WHO: FILE: no member "NAME" (KIND); the steps that use it are skipped" for every
    // declared member the file did not offer. Returns how many.
    int reportMissing(const std::string& who, const std::string& file) const;
    bool wasOffered(const std::string& name) const;
    std::vector<std::string> memberNames() const;

private:
    struct Member {
        std::string name;
        std::string kind;
        std::function<bool(Node*, const std::string&)> bind;
        bool offered = false;
    };
    void addMember(const std::string& name, const std::string& kind,
                   std::function<bool(Node*, const std::string&)> bind);

    std::vector<Member> _members;
    std::unordered_map<std::string, SelectorHandler> _selectors;
    std::unordered_map<std::string, CallbackHandler> _callbacks;
    std::string _managerMember;
};

}  // namespace engine
