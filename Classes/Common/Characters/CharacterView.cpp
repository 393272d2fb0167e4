/*
 * Registers the names under which a scene file's parts reach the view's fields, and drops the
 * stored callback on leaving the scene.
 */
#include "Classes/Common/Characters/CharacterView.h"

CharacterView::CharacterView() {
    bindMember("body", _body);
    bindMember("me", _me);
    bindMember("mayu", _mayu);
    bindMember("kuchi", _kuchi);
    bindMember("etc01", _etc01);
    bindMember("etc02", _etc02);
    bindMember("etc03", _etc03);
    bindManagerMember("mAnimationManager");
}

void CharacterView::onExit() {
    _handler.clear();
    Node::onExit();
}
