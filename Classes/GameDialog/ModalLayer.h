// The base of every dialog made from a scene file: it blocks touches to everything beneath it,
// knows where a dialog is attached and builds the opening animation.
//
// Touch: the listener is ordered by the scene graph (a dialog drawn above another node is asked
// first, and the dialog's own buttons, its children, before the dialog). The fixed priority -300
// is requested too, but the dispatcher keeps scene-graph order for such a listener, so a
// dialog's buttons get their taps. onTouchBegan answers false here: a dialog that answers
// true takes every touch and nothing beneath it reacts.
//
// Where: show() attaches to the main game's dialog container (MainGameContract: the dialog
// container of the game layer of the running scene, or of the scene a transition is bringing in);
// showPriority() attaches to that scene itself, above the game layer. A dialog that cannot be attached (no main game,
// already attached) is logged and left alone; being autoreleased, it then goes away. Openers
// that may hold null (a factory whose scene file could not be read) use open()/openPriority().
//
// Life: shown once, then discarded. hide() removes it with clean-up; the dialog lives on to the
// end of the frame, so hiding from one of its own handlers is safe. When exited, its touch
// listener goes for good.
//
// Keys: the dialog consumes every key press while it is the front-most key listener, so nothing
// beneath it (a conversation) advances; Escape, the phone's back key, calls onBackKey().
//
// Main thread only.
#pragma once

#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

class ModalLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -300;

    bool init() override;

    virtual void show();
    virtual void showPriority();
    virtual void hide();
    // hide(), then posts the notification name with no payload.
    virtual void hide(const char* notificationName);
    // The opening action: scale to 1.0 and fade to 255 together over 0.2 s, then a call that does
    // nothing. Autoreleased.
    virtual engine::Sequence* createFadeInAction();
    // The opening of a dialog that names a full-screen ad slot. Full-screen ads are never shown,
    // so the player sees createFadeInAction().
    virtual engine::Sequence* createFadeInShowAdAction(const std::string& placement);

    // show() / showPriority() for a dialog that may be null: null is logged and does nothing.
    // True when the dialog was attached.
    static bool open(ModalLayer* dialog);
    static bool openPriority(ModalLayer* dialog);

    // The scene dialogs go into: the running scene, or the one a running transition brings in.
    static engine::Scene* targetScene();
    // The main game layer of targetScene(), or null.
    static engine::Node* findMainGameLayer();
    // Its dialog container, or null.
    static engine::Node* findDialogContainer();

    void onEnter() override;
    void onExit() override;

protected:
    ModalLayer() = default;
    ~ModalLayer() override;

    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);
    // Escape; does nothing here: a dialog without a close path stays open.
    virtual void onBackKey() {}

    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
};
