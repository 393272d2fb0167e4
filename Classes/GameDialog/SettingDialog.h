// The settings, opened from the menu: the music and effects switches (stored and applied at
// once), the credits page, the store page, the official account page and the way to the restart
// question (disabled until the first game clear). Made by SettingDialogCreator. Takes every touch
// while open.
//
// Pages: settings ⇄ credits ("onCredit" / "onClose"); "onClose" on the settings page runs the
// daily bonus check and closes.
#pragma once

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/ui/ControlButton.h"

class SettingDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "SettingDialog";
    static constexpr const char* kSceneFile = "ccbItems/SettingDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/SettingDialog/Setting.plist";
    static constexpr const char* kSheetTexture = "ccbResources/SettingDialog/Setting.png";
    static constexpr const char* kSwitchOnFrame = "on_bt.png";
    static constexpr const char* kSwitchOffFrame = "off_bt.png";
    static constexpr const char* kAdPlacement = "inters_seting";
    // The children of "dialogNames".
    static constexpr int kSettingsTitleTag = 1;
    static constexpr int kCreditsTitleTag = 2;
    // The line under "restartControl" that says why it is grey; shown only while it is.
    static constexpr const char* kRestartHintName = "restartHint";

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onClose(engine::Ref* sender);
    void onTweet(engine::Ref* sender);
    void onBGM(engine::Ref* sender);
    void onSE(engine::Ref* sender);
    void onReview(engine::Ref* sender);
    void onCredit(engine::Ref* sender);
    void onRestart(engine::Ref* sender);

    engine::ControlButton* getBgmControl() const { return _bgmControl.get(); }
    engine::ControlButton* getSeControl() const { return _seControl.get(); }
    engine::ControlButton* getReviewControl() const { return _reviewControl.get(); }
    engine::ControlButton* getCreditControl() const { return _creditControl.get(); }
    engine::ControlButton* getRestartControl() const { return _restartControl.get(); }
    engine::Sprite* getCredits() const { return _credits.get(); }
    engine::Node* getSettings() const { return _settings.get(); }
    engine::Node* getDialogNames() const { return _dialogNames.get(); }

protected:
    friend class engine::SceneFile;  // readAs constructs it
    SettingDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    // The switch's background, normal and highlighted, from the setting's sheet.
    static void showSwitch(engine::ControlButton* control, bool on);
    void showPage(bool credits);

    engine::RefPtr<engine::Sprite> _credits;
    engine::RefPtr<engine::Node> _settings;
    engine::RefPtr<engine::ControlButton> _bgmControl;
    engine::RefPtr<engine::ControlButton> _seControl;
    engine::RefPtr<engine::ControlButton> _reviewControl;
    engine::RefPtr<engine::ControlButton> _creditControl;
    engine::RefPtr<engine::ControlButton> _restartControl;
    engine::RefPtr<engine::ControlButton> _restartSmallControl;
    engine::RefPtr<engine::Node> _dialogNames;
};
