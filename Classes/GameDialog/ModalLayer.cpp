/*
 * Gives dialogs their input listeners, their place in the scene and their removal. init() creates
 * the touch and key listeners, which forward to virtual methods that a dialog overrides. open()
 * and openPriority() check for null and call show() or showPriority(), which find the parent
 * through targetScene(). hide() detaches the dialog, and onExit() then takes the listeners away;
 * since only init() makes them, a dialog is good for one showing.
 */
#include "Classes/GameDialog/ModalLayer.h"

#include "Classes/MainGameContract.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"

using engine::EventDispatcher;

// Covers a dialog that was initialised but never shown, for which onExit() did not run. After a
// normal showing the pointers are still set, so the removal is simply requested again.
ModalLayer::~ModalLayer() {
    if (_touchListener) EventDispatcher::getInstance().removeEventListener(_touchListener);
    if (_keyListener) EventDispatcher::getInstance().removeKeyboardListener(_keyListener);
}

bool ModalLayer::init() {
    if (!engine::Layer::init()) return false;
    // A repeated init() replaces the listener; without this the earlier one would stay registered
    // beside the new one.
    if (_touchListener) EventDispatcher::getInstance().removeEventListener(_touchListener);
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    // The callbacks hold a plain this, so the listeners must be removed before the dialog is
    // destroyed. The calls are virtual and reach the derived dialog's overrides.
    _touchListener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    _touchListener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    _touchListener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    _touchListener->onTouchCancelled = [this](engine::Touch* t) { onTouchCancelled(t); };
    auto& dispatcher = EventDispatcher::getInstance();
    dispatcher.addEventListenerWithSceneGraphPriority(_touchListener, this);
    // The dispatcher keeps scene-graph order for this listener whatever its fixed priority.
    dispatcher.setPriority(_touchListener, kTouchPriority);
    if (_keyListener) dispatcher.removeKeyboardListener(_keyListener);
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](engine::KeyCode key, bool repeat) {
        // A held key sends repeats; only the first press of Escape counts as a back request,
        // though the repeats are consumed too.
        if (key == engine::KeyCode::Escape && !repeat) onBackKey();
        return true;
    };
    dispatcher.addKeyboardListener(_keyListener, this);
    return true;
}

engine::Scene* ModalLayer::targetScene() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // During a fade into the main game its entry hooks may run while the transition is still the
    // running scene: dialogs belong to the scene coming in.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        if (transition->getInScene()) return transition->getInScene();
    return scene;
}

engine::Node* ModalLayer::findMainGameLayer() {
    engine::Scene* scene = targetScene();
    return scene ? scene->getChildByTag(MainGameContract::kGameLayerTag) : nullptr;
}

// Null at either step, no scene or no game layer, ends in null, which show() reports.
engine::Node* ModalLayer::findDialogContainer() {
    engine::Node* game = findMainGameLayer();
    return game ? game->getChildByTag(MainGameContract::kTagDialogContainer) : nullptr;
}

void ModalLayer::show() {
    if (getParent()) {
        engine::log("ModalLayer::show: the dialog is already attached");
        return;
    }
    engine::Node* container = findDialogContainer();
    if (!container) {
        engine::log("ModalLayer::show: the running scene has no dialog container (tag %d in tag %d); not shown",
                    MainGameContract::kTagDialogContainer, MainGameContract::kGameLayerTag);
        return;
    }
    container->addChild(this);
}

void ModalLayer::showPriority() {
    if (getParent()) {
        engine::log("ModalLayer::showPriority: the dialog is already attached");
        return;
    }
    engine::Scene* scene = targetScene();
    if (!scene) {
        engine::log("ModalLayer::showPriority: no running scene; not shown");
        return;
    }
    scene->addChild(this, MainGameContract::kPriorityDialogZOrder);
}

bool ModalLayer::open(ModalLayer* dialog) {
    if (!dialog) {
        engine::log("ModalLayer::show: no dialog (its scene file could not be read)");
        return false;
    }
    dialog->show();
    // show() returns nothing and may refuse, so the parent tells the result. A dialog that was
    // already attached before the call therefore also gives true.
    return dialog->getParent() != nullptr;
}

bool ModalLayer::openPriority(ModalLayer* dialog) {
    if (!dialog) {
        engine::log("ModalLayer::showPriority: no dialog (its scene file could not be read)");
        return false;
    }
    dialog->showPriority();
    return dialog->getParent() != nullptr;
}

void ModalLayer::hide() {
    // A second call finds no parent and stops, so the retain() and autorelease() pair below runs
    // once per showing.
    if (!getParent()) return;
    // Live on to the end of the frame: dialogs hide from their own touch and button handlers.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

void ModalLayer::hide(const char* notificationName) {
    // The virtual hide() runs first, so receivers find the dialog already detached. The
    // notification goes out even if it was not attached.
    hide();
    if (notificationName) engine::NotificationCenter::getInstance().postNotification(notificationName);
}

// Only the end values are fixed here; the caller sets the start, such as scale 0.9 and opacity 0,
// before running it.
engine::Sequence* ModalLayer::createFadeInAction() {
    return engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f), engine::FadeTo::create(0.2f, 255)),
        engine::CallFunc::create([] {}));
}

engine::Sequence* ModalLayer::createFadeInShowAdAction(const std::string& /*placement*/) {
    return createFadeInAction();
}

void ModalLayer::onEnter() { engine::Layer::onEnter(); }

void ModalLayer::onExit() {
    if (_touchListener) EventDispatcher::getInstance().removeEventListener(_touchListener);
    if (_keyListener) EventDispatcher::getInstance().removeKeyboardListener(_keyListener);
    engine::Layer::onExit();
}

bool ModalLayer::onTouchBegan(engine::Touch*) { return false; }
void ModalLayer::onTouchMoved(engine::Touch*) {}
void ModalLayer::onTouchEnded(engine::Touch*) {}
void ModalLayer::onTouchCancelled(engine::Touch*) {}
