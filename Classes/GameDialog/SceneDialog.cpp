/*
 * Carries a scene-file dialog through its life: the constructor binds the base sprite,
 * runOpening() animates it and then sets the ready flag, and leaving or destruction undoes the
 * registrations. The ready flag gates the back key, so a subclass has to call runOpening() or
 * setReady() before that key works. Sheets and textures named along the way are collected in lists
 * and dropped from the caches by the destructor.
 */
#include "Classes/GameDialog/SceneDialog.h"

#include <algorithm>

#include "Classes/Common/CommFunc.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

SceneDialog::SceneDialog() { bindMember("dialogBase", _dialogBase); }

SceneDialog::~SceneDialog() {
    // Repeats the removal done in onExit(), which covers a dialog destroyed without having been
    // exited; the observers hold a raw pointer to it.
    engine::NotificationCenter::getInstance().removeAllObservers(observerKey());
    for (const auto& plist : _sheetsToRelease)
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
    for (const auto& file : _texturesToRelease) engine::TextureCache::getInstance().removeTextureForKey(file);
}

bool SceneDialog::runTimeline(const std::string& name) {
    engine::AnimationManager* manager = getAnimationManager();
    if (!manager) {
        engine::log("%s: no animation manager; timeline \"%s\" not run", sceneClassName().c_str(), name.c_str());
        return false;
    }
    return manager->runTimeline(name);
}

void SceneDialog::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(observerKey());
    ModalLayer::onExit();
}

void SceneDialog::onTimelineCompleted(engine::AnimationManager*, const std::string&) {}

void SceneDialog::releaseSpriteSheetOnDestroy(const std::string& plist) {
    // A name is kept once, so naming the same sheet again does not lead to a second removal in the
    // destructor.
    if (std::find(_sheetsToRelease.begin(), _sheetsToRelease.end(), plist) == _sheetsToRelease.end())
        _sheetsToRelease.push_back(plist);
}

void SceneDialog::releaseTextureOnDestroy(const std::string& file) {
    if (std::find(_texturesToRelease.begin(), _texturesToRelease.end(), file) == _texturesToRelease.end())
        _texturesToRelease.push_back(file);
}

void SceneDialog::cascadeDialogBase() {
    if (_dialogBase) common::CommFunc::setCascadeOpacity(_dialogBase);
}

void SceneDialog::runOpening(engine::FiniteTimeAction* opening) {
    if (!_dialogBase) {
        _ready = true;
        return;
    }
    if (!opening) opening = createFadeInAction();
    // A custom opening has to bring back both values, scale from 0.9 and opacity from 0, since
    // nothing else here restores them. The children follow the opacity through
    // cascadeDialogBase(), which is why dialogs call that first.
    _dialogBase->setScale(0.9f);
    _dialogBase->setOpacity(0);
    _dialogBase->runAction(engine::Sequence::create(opening, engine::CallFunc::create([this] { _ready = true; })));
}

void SceneDialog::onBackKey() {
    if (!_ready) return;
    // The first selector found wins, so "onCancel" runs only in a dialog without "onClose". The
    // handler receives the dialog as sender, not a button, so a handler that casts its sender must
    // cope with that.
    for (const char* name : {"onClose", "onCancel"}) {
        if (auto handler = bindings().findSelector(name)) {
            engine::log("%s: back key runs %s", sceneClassName().c_str(), name);
            handler(this);
            return;
        }
    }
}
