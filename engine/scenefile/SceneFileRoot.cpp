/*
 * Answers the reader's questions about one object from its declared bindings. Each query first
 * checks that the target is this object, then looks the name up in _bindings; a false or empty
 * answer means the name was not handled here. The manager can arrive through a bound manager name
 * or when the file has loaded, and both paths go through setAnimationManager.
 */
#include "engine/scenefile/SceneFileRoot.h"

namespace engine {

SceneFileRoot::~SceneFileRoot() {
    // Another object may have become the delegate since, so only this object's own registration is
    // removed.
    if (_animationManager && _delegate && _animationManager->getDelegate() == _delegate)
        _animationManager->setDelegate(nullptr);
}

// The cast reaches the Ref part of the complete object, which SceneFileRoot itself does not derive
// from.
bool SceneFileRoot::isSelf(const Ref* target) const { return target && target == dynamic_cast<const Ref*>(this); }

std::string SceneFileRoot::sceneClassName() const { return scenefile_detail::typeName(typeid(*this)); }

void SceneFileRoot::setAnimationManager(AnimationManager* manager) {
    if (_animationManager && _animationManager != manager && _delegate && _animationManager->getDelegate() == _delegate)
        _animationManager->setDelegate(nullptr);
    // Comes after the old manager's delegate is cleared, because this assignment may drop its last
    // reference.
    _animationManager = manager;
    // Looked up here, not in the destructor: there the object is no longer its derived class.
    _delegate = dynamic_cast<AnimationManagerDelegate*>(this);
    if (manager && _delegate) manager->setDelegate(_delegate);
}

bool SceneFileRoot::assignMember(Ref* target, const std::string& name, Node* node) {
    return isSelf(target) && _bindings.assign(name, node);
}

bool SceneFileRoot::assignAnimationManager(Ref* target, const std::string& name, AnimationManager* manager) {
    if (!isSelf(target) || !_bindings.takesManager(name)) return false;
    setAnimationManager(manager);
    return true;
}

SelectorHandler SceneFileRoot::resolveMenuSelector(Ref* target, const std::string& name) {
    return isSelf(target) ? _bindings.findSelector(name) : SelectorHandler();
}

SelectorHandler SceneFileRoot::resolveControlSelector(Ref* target, const std::string& name) {
    return isSelf(target) ? _bindings.findSelector(name) : SelectorHandler();
}

CallbackHandler SceneFileRoot::resolveCallback(Ref* target, const std::string& name) {
    return isSelf(target) ? _bindings.findCallback(name) : CallbackHandler();
}

void SceneFileRoot::onNodeLoaded(Node* node, AnimationManager* manager) {
    // Other nodes' notifications are ignored, so missing members are reported for this object
    // alone.
    if (!manager || node != dynamic_cast<Node*>(this)) return;
    _sceneFile = manager->getFileName();
    setAnimationManager(manager);
    _bindings.reportMissing(sceneClassName(), _sceneFile);
}

}  // namespace engine
