#include "Classes/GameDialog/SceneDialog.h"

#include <algorithm>

#include "Classes/Common/CommFunc.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

std::string SceneDialog::sceneFileFor(const std::string& className) { return "ccbItems/" + className + ".ccbi"; }

SceneDialog::SceneDialog() { bindMember("dialogBase", _dialogBase); }

SceneDialog::~SceneDialog() {
    engine::NotificationCenter::getInstance().removeAllObservers(observerKey());
    if (_animationManager && _animationManager->getDelegate() == this) _animationManager->setDelegate(nullptr);
    for (const auto& plist : _sheetsToRelease) engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(plist);
    for (const auto& file : _texturesToRelease) engine::TextureCache::getInstance().removeTextureForKey(file);
}

SceneDialog* SceneDialog::adopt(engine::Node* root, SceneDialog* dialog, engine::AnimationManager* manager,
                                const std::string& className, const std::string& file) {
    if (!root) {
        engine::log("%sCreator: %s could not be read; no dialog", className.c_str(), file.c_str());
        return nullptr;
    }
    if (!dialog) {
        engine::log("%sCreator: the root of %s is not a %s (is it \"class = %s\"?); no dialog", className.c_str(),
                    file.c_str(), className.c_str(), className.c_str());
        return nullptr;
    }
    dialog->_sceneFile = file;
    dialog->setAnimationManager(manager);
    return dialog;
}

std::string SceneDialog::dialogName() const { return engine::scenefile_detail::typeName(typeid(*this)); }

void SceneDialog::setAnimationManager(engine::AnimationManager* manager) {
    if (_animationManager == manager) {
        if (manager) manager->setDelegate(this);
        return;
    }
    if (_animationManager && _animationManager->getDelegate() == this) _animationManager->setDelegate(nullptr);
    _animationManager = manager;
    if (manager) manager->setDelegate(this);
}

bool SceneDialog::runTimeline(const std::string& name) {
    if (!_animationManager) {
        engine::log("%s: no animation manager; timeline \"%s\" not run", dialogName().c_str(), name.c_str());
        return false;
    }
    return _animationManager->runTimeline(name);
}

bool SceneDialog::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    if (target != static_cast<engine::Ref*>(this)) return false;
    return _bindings.assign(name, node);
}

engine::SelectorHandler SceneDialog::resolveMenuSelector(engine::Ref* target, const std::string& name) {
    if (target != static_cast<engine::Ref*>(this)) return {};
    return _bindings.findSelector(name);
}

engine::SelectorHandler SceneDialog::resolveControlSelector(engine::Ref* target, const std::string& name) {
    if (target != static_cast<engine::Ref*>(this)) return {};
    return _bindings.findSelector(name);
}

engine::CallbackHandler SceneDialog::resolveCallback(engine::Ref* target, const std::string& name) {
    if (target != static_cast<engine::Ref*>(this)) return {};
    return _bindings.findCallback(name);
}

void SceneDialog::onNodeLoaded(engine::Node* node, engine::AnimationManager* manager) {
    if (node != this || !manager) return;
    _sceneFile = manager->getFileName();
    setAnimationManager(manager);
    _bindings.reportMissing(dialogName(), _sceneFile);
}

void SceneDialog::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(observerKey());
    ModalLayer::onExit();
}

void SceneDialog::onTimelineCompleted(engine::AnimationManager*, const std::string&) {}

void SceneDialog::releaseSpriteSheetOnDestroy(const std::string& plist) {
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
    _dialogBase->setScale(0.9f);
    _dialogBase->setOpacity(0);
    _dialogBase->runAction(engine::Sequence::create(opening, engine::CallFunc::create([this] { _ready = true; })));
}
