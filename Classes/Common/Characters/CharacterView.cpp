#include "Classes/Common/Characters/CharacterView.h"

CharacterView* CharacterView::create() {
    auto* view = new CharacterView();
    view->init();
    view->autorelease();
    return view;
}

CharacterView::~CharacterView() {
    if (_animationManager && _animationManager->getDelegate() == this) _animationManager->setDelegate(nullptr);
}

bool CharacterView::assignMember(engine::Ref* /*target*/, const std::string& name, engine::Node* node) {
    if (name == "body") return engine::bindMember(_body, node, name);
    if (name == "me") return engine::bindMember(_me, node, name);
    if (name == "mayu") return engine::bindMember(_mayu, node, name);
    if (name == "kuchi") return engine::bindMember(_kuchi, node, name);
    if (name == "etc01") return engine::bindMember(_etc01, node, name);
    if (name == "etc02") return engine::bindMember(_etc02, node, name);
    if (name == "etc03") return engine::bindMember(_etc03, node, name);
    return false;
}

bool CharacterView::assignAnimationManager(engine::Ref* /*target*/, const std::string& name,
                                           engine::AnimationManager* manager) {
    if (name != "mAnimationManager") return false;
    setAnimationManager(manager);
    return true;
}

void CharacterView::setAnimationManager(engine::AnimationManager* manager) {
    if (_animationManager && _animationManager != manager && _animationManager->getDelegate() == this)
        _animationManager->setDelegate(nullptr);
    _animationManager = manager;
    if (manager) manager->setDelegate(this);
}

void CharacterView::onExit() {
    _handler.clear();
    Node::onExit();
}
