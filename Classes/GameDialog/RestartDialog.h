// The question before the game starts over. Opened from the settings (single step: one press of
// "onRestart" confirms) and after a game clear (two steps: the cleared question, then the
// ordinary one). Confirming posts Notify::kRestart, on which the main scene resets the run;
// cancelling posts nothing. Made by RestartDialogCreator. Takes every touch while open.
#pragma once

#include "Classes/GameDialog/SceneDialog.h"

class RestartDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "RestartDialog";
    static constexpr const char* kSceneFile = "ccbItems/RestartDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Dialog/RestartDialog.plist";
    static constexpr const char* kFramePicture = "ccbResources/Dialog/dialog_back_img.png";

    // 1 from the settings, 0 after a game clear.
    void setSingleStep(int flag) { _singleStep = flag; }
    int getSingleStep() const { return _singleStep; }
    engine::Sprite* getClearedConfirmText() const { return _clearedConfirmText.get(); }
    engine::Sprite* getConfirmText() const { return _confirmText.get(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // The cleared question gives way to the ordinary one; the ordinary one posts and hides.
    void onRestart(engine::Ref* sender);
    void onCancel(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    RestartDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    engine::RefPtr<engine::Sprite> _clearedConfirmText;
    engine::RefPtr<engine::Sprite> _confirmText;
    int _singleStep = 0;
};
