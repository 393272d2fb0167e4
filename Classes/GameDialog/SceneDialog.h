// The shared base of the dialogs made from scene files: what every such dialog does the same way,
// so that a dialog class is mostly its own behaviour.
//
// - Making: engine::SceneFile::readAs<D>("ccbItems/GeneralDialog.ccbi") reads the file with the
//   class name "GeneralDialog" mapped to D and returns the dialog, autoreleased; the dialog keeps
//   the file's animation manager and becomes its delegate. A file that cannot be read, or whose
//   root is not a D, gives null and a log line naming the file; open it with ModalLayer::open(),
//   which logs null and does nothing.
// - Binding: a dialog declares its members (name and kind), selectors and timeline callbacks in
//   its constructor (engine::SceneFileRoot: bindMember, bindSelector, bindCallback); "dialogBase"
//   (a Sprite) is declared here. A member the file lacks or gives with the wrong kind is logged
//   and stays null; the steps that use it test it and are skipped.
// - Opening: cascadeDialogBase() when entered, runOpening() when the entry transition has
//   finished ("dialogBase" from scale 0.9 and opacity 0 to 1 and 255 in 0.2 s, then ready).
// - Notifications: observe() registers the dialog; every observer of the dialog is removed when it
//   is exited (and when it is destroyed), so a closed dialog is never called by a later post.
// - Releasing: members and the animation manager are released when the dialog is destroyed, and
//   the sheets and pictures it named with releaseSpriteSheetOnDestroy / releaseTextureOnDestroy
//   are dropped from the engine's caches (sprites still showing them keep drawing).
//
// - Back key: Escape on a ready dialog runs its "onClose" selector, else its "onCancel" one,
//   as a tap on that button would; a dialog with neither stays open.
//
// Handlers bound here capture the dialog: they live in its buttons and timelines, which the dialog
// owns. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Classes/GameDialog/ModalLayer.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/SceneFileRoot.h"

class SceneDialog : public ModalLayer, public engine::SceneFileRoot, public engine::AnimationManagerDelegate {
public:
    engine::Sprite* getDialogBase() const { return _dialogBase.get(); }
    bool isReady() const { return _ready; }

    // Runs a timeline of the dialog's scene; false (logged by the manager, or here when there is
    // no manager) when it cannot.
    bool runTimeline(const std::string& name);

    // Stops observing every notification, then ModalLayer's exit.
    void onExit() override;

    // Does nothing; dialogs that react to a timeline's end override it.
    void onTimelineCompleted(engine::AnimationManager* manager, const std::string& name) override;

protected:
    SceneDialog();
    ~SceneDialog() override;

    // Observes a notification until the dialog is exited; fn gets the payload.
    template <class D>
    void observe(const std::string& name, void (D::*fn)(engine::Ref*)) {
        D* self = static_cast<D*>(this);
        engine::NotificationCenter::getInstance().addObserver(
            observerKey(), name, nullptr, [self, fn](engine::Ref* payload) { (self->*fn)(payload); });
    }
    // The key the dialog's observers are registered under (removeAllObservers takes it).
    const void* observerKey() const { return static_cast<const void*>(this); }

    void releaseSpriteSheetOnDestroy(const std::string& plist);
    void releaseTextureOnDestroy(const std::string& file);

    // Cascading opacity for "dialogBase" and every node below it (skipped without it).
    void cascadeDialogBase();
    // "dialogBase" to scale 0.9 and opacity 0, then opening (createFadeInAction() when null) and a
    // call that marks the dialog ready. Without "dialogBase" there is nothing to animate and the
    // dialog is ready at once, so it can still be closed.
    void runOpening(engine::FiniteTimeAction* opening = nullptr);
    void setReady(bool ready) { _ready = ready; }
    void onBackKey() override;

private:
    engine::RefPtr<engine::Sprite> _dialogBase;
    std::vector<std::string> _sheetsToRelease;
    std::vector<std::string> _texturesToRelease;
    bool _ready = false;
};
