/*
 * Connects the members and selectors of a scene file to this view and passes its two taps on to
 * handlers set from outside. The constructor registers the names, so they must match those in the
 * file exactly.
 */
#include "Classes/Common/Typewriter/TypewriterView.h"

#include "engine/base/Log.h"
#include "engine/scenefile/SceneFile.h"

namespace Typewriter {

TypewriterView* TypewriterView::createFromFile(const std::string& file) {
    return engine::SceneFile::readAs<TypewriterView>(file, kClassName);
}

TypewriterView::TypewriterView() {
    bindMember("background", _background);
    bindMember("mainKaiwaLayer", _mainKaiwaLayer);
    bindMember("lCharaPos", _lCharaPos);
    bindMember("cCharaPos", _cCharaPos);
    bindMember("rCharaPos", _rCharaPos);
    bindMember("stillSprite", _stillSprite);
    bindMember("recollectionLayer", _recollectionLayer);
    bindMember("TextboxLayer", _textboxLayer);
    bindMember("textboxName", _textboxName);
    bindMember("name", _name);
    bindMember("LabelLayer", _labelLayer);
    bindSelector("menuSelector", &TypewriterView::__menuSelector);
    bindSelector("tapTextBox", &TypewriterView::tapTextBox);
}

void TypewriterView::runTimeline(const std::string& name) {
    // A view without an animation manager skips the timeline silently.
    if (engine::AnimationManager* manager = getAnimationManager()) manager->runTimeline(name);
}

void TypewriterView::__menuSelector(engine::Ref* sender) {
    if (!_menuHandler.call(sender)) engine::log("__menuSelector:: non _handler");
}

void TypewriterView::tapTextBox(engine::Ref* sender) {
    if (!_textBoxHandler.call(sender)) engine::log("tapTextBox:: non _handler");
}

// The handlers hold their target and the target owns this view, so clearing them here breaks a
// cycle that would keep both alive. After the view has left the scene, handlers must be set again
// before taps have an effect.
void TypewriterView::onExit() {
    _menuHandler.clear();
    _textBoxHandler.clear();
    engine::Layer::onExit();
}

}  // namespace Typewriter
