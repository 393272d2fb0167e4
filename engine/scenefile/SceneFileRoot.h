// The base of every game class built from a scene file (the root class of its file): it answers
// the reader from the names the class declares in its constructor, and keeps the file's
// animation manager. Mixed into a Node class: `class MenuLayer : public engine::Layer, public
// engine::SceneFileRoot`. SceneFile::readAs builds such a class from its file.
//
// - Declaring: bindMember("label", _label) (name and kind: the slot's type), bindSelector("onClose",
//   &D::onClose) for buttons and menu items, bindCallback("playMovie", &D::playMovie) for timeline
//   callbacks, bindManagerMember("mAnimationManager") for "managerMember = NAME".
// - Reporting, the same for every class: a member of the wrong kind is logged by the reader with
//   the file and line and its slot stays null; a declared member the file never offers is logged
//   when the file has loaded ("WHO: FILE: no member "NAME" (KIND); the steps that use it are
//   skipped"). Steps that use a member test it first.
// - The animation manager: when the file has loaded the class retains the file's manager and, if
//   it is an AnimationManagerDelegate, becomes its delegate.
//
// Handlers capture the object: they live in its buttons and timelines, which it owns. Main thread
// only.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoadedListener.h"
#include "engine/scenefile/SceneBindings.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

class SceneFile;  // builds the classes (SceneFile.h); a non-public constructor befriends it

class SceneFileRoot : public MemberAssigner, public SelectorResolver, public NodeLoadedListener {
public:
    ~SceneFileRoot() override;

    // The file this object was built from ("" before it has loaded).
    const std::string& getSceneFile() const { return _sceneFile; }
    AnimationManager* getAnimationManager() const { return _animationManager.get(); }
    // Retains manager (releasing the one before, and its delegate when that was this object);
    // an AnimationManagerDelegate becomes the manager's delegate. Null lets go.
    void setAnimationManager(AnimationManager* manager);

    // ---- the reader's interfaces, answered from the declarations ----
    bool assignMember(Ref* target, const std::string& name, Node* node) override;
    bool assignAnimationManager(Ref* target, const std::string& name, AnimationManager* manager) override;
    SelectorHandler resolveMenuSelector(Ref* target, const std::string& name) override;
    SelectorHandler resolveControlSelector(Ref* target, const std::string& name) override;
    CallbackHandler resolveCallback(Ref* target, const std::string& name) override;
    // For this object: keeps the file's name and manager, then reports the missing members.
    void onNodeLoaded(Node* node, AnimationManager* manager) override;

protected:
    SceneFileRoot() = default;

    template <class T>
    void bindMember(const std::string& name, RefPtr<T>& slot) {
        _bindings.member(name, slot);
    }
    // fn is a member of the class D, called with the button or menu item.
    template <class D>
    void bindSelector(const std::string& name, void (D::*fn)(Ref*)) {
        D* self = static_cast<D*>(this);
        _bindings.selector(name, [self, fn](Ref* sender) { (self->*fn)(sender); });
    }
    // fn is called with the root of the file whose timeline fired.
    template <class D>
    void bindCallback(const std::string& name, void (D::*fn)(Node*)) {
        D* self = static_cast<D*>(this);
        _bindings.callback(name, [self, fn](Node* sender) { (self->*fn)(sender); });
    }
    void bindManagerMember(const std::string& name) { _bindings.managerMember(name); }
    SceneBindings& bindings() { return _bindings; }
    const SceneBindings& bindings() const { return _bindings; }

    // The class name for log lines ("GeneralDialog", "common::Character").
    std::string sceneClassName() const;

private:
    bool isSelf(const Ref* target) const;

    SceneBindings _bindings;
    RefPtr<AnimationManager> _animationManager;
    AnimationManagerDelegate* _delegate = nullptr;  // what this object set as the manager's delegate
    std::string _sceneFile;
};

}  // namespace engine
