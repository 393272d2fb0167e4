/*
 * Ties names in a scene file to members and button selectors, and passes button presses on to
 * handlers set from outside. The constructor registers the bindings, the scene file reader creates
 * the object, and each button method then calls its handler or logs that there is none. Leaving
 * the screen drops the handlers.
 */
#include "Classes/Still/StillView.h"

#include "Classes/Common/Sounds.h"
#include "engine/base/Log.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneFile.h"

namespace Still {

// The order matters: a name's position is also its index in _characters, so "rChara01" is slot 3.
const std::array<const char*, StillView::kCharacterCount> StillView::kCharacterNames = {
    "lChara01", "lChara02", "lChara03", "rChara01", "rChara02", "rChara03", "rChara04"};

StillView* StillView::createFromFile(const std::string& file) {
    return engine::SceneFile::readAs<StillView>(file, kClassName);
}

StillView::StillView() {
    bindMember("stillSprite", _stillSprite);
    bindMember("TextboxLayer", _textboxLayer);
    bindMember("LabelLayer", _labelLayer);
    bindMember("subKaiwaLayer", _subKaiwaLayer);
    for (std::size_t i = 0; i < kCharacterCount; ++i) bindMember(kCharacterNames[i], _characters[i]);
    bindMember("onCommentaryBtn", _commentaryBtn);
    bindMember("onCloseBtn", _closeBtn);
    bindMember("snsItemBtn", _snsBtn);
    bindSelector("onClose", &StillView::onClose);
    bindSelector("onCommentary", &StillView::onCommentary);
    bindSelector("onSns", &StillView::onSns);
}

// Null stands for an unknown name and also for a known slot the file did not fill, so callers need
// a single check.
engine::Node* StillView::getCharacter(const std::string& name) const {
    for (std::size_t i = 0; i < kCharacterCount; ++i)
        if (name == kCharacterNames[i]) return _characters[i].get();
    return nullptr;
}

void StillView::runTimeline(const std::string& name) {
    if (engine::AnimationManager* manager = getAnimationManager()) manager->runTimeline(name);
}

void StillView::onClose(engine::Ref* sender) {
    // Played before the handler is called, so the press is heard even when no handler is set.
    common::Sounds::playSE("Sounds/cancell.mp3");
    if (!_closeHandler.call(sender)) engine::log("__menuSelector:: non _handler");
}

void StillView::onCommentary(engine::Ref* sender) {
    common::Sounds::playSE("Sounds/button00.mp3");
    if (!_commentaryHandler.call(sender)) engine::log("onCommentary:: non _handler");
}

void StillView::onSns(engine::Ref* sender) {
    if (!_snsHandler.call(sender)) engine::log("onSns:: non _handler");
}

void StillView::onExit() {
    // The viewer holds this view and the close, commentary and share handlers hold the viewer;
    // clearing them breaks that cycle, without which neither would be freed.
    _closeHandler.clear();
    _commentaryHandler.clear();
    _snsHandler.clear();
    engine::Layer::onExit();
}

}  // namespace Still
