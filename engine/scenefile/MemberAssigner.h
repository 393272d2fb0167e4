// The interface a class implements to receive the nodes its scene file names.
//
// A node with "member = NAME" is offered to the file's root (or, for "member = owner.NAME", to
// the owner given to the reader) once the whole tree is built, in file order. See SceneReader
// for the complete order of calls.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class AnimationManager;

class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;

    // Return true when NAME is one of yours (bindMember helps, and logs a node of the wrong kind);
    // false declines, and the reader logs that nobody took the member.
    virtual bool assignMember(Ref* target, const std::string& name, Node* node) = 0;
    // The file's animation manager, when the file says "managerMember = NAME". Declines by
    // default.
    virtual bool assignAnimationManager(Ref* /*target*/, const std::string& /*name*/, AnimationManager* /*manager*/) {
        return false;
    }
};

namespace scenefile_detail {
// Logs "FILE:LINE: PATH: member "NAME": the node is Sprite, the owner takes Label" for the
// member being offered (or without the place, outside a read).
void reportWrongMemberKind(const std::string& name, const Node* node, const std::type_info& expected);
// "Sprite", "common::Character": the class name without the engine's namespace.
std::string typeName(const std::type_info& type);
}  // namespace scenefile_detail

// Binds node into slot when it is a T: the slot retains it and releases what it held. A node of
// another kind leaves the slot null and logs where the file names it. Returns true either way
// (the name was taken), so a wrong kind is reported once.
template <class T>
bool bindMember(RefPtr<T>& slot, Node* node, const std::string& name) {
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        slot.reset();
        scenefile_detail::reportWrongMemberKind(name, node, typeid(T));
        return true;
    }
    slot = typed;
    return true;
}

}  // namespace engine
