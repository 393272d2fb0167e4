// The daily bonus: once per local calendar day one Mope Bell (an experience-advent item) and one
// more day on the launch count. Opened only by common::SimFunc::checkDailyBonus when today's flag
// is not set; made by DailyBonusDialogCreator. Takes every touch while open.
//
// The grant happens when the dialog enters, before anything is shown: today's flag, the day count
// and the item are written in one store transaction, so a kill leaves all three or none (never a
// second grant on the same day, never a flag without its item). "onClose" only closes.
#pragma once

#include "Classes/GameDialog/SceneDialog.h"

class DailyBonusDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "DailyBonusDialog";
    static constexpr const char* kSceneFile = "ccbItems/DailyBonusDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Dialog/DailyBonusDialog.plist";
    static constexpr const char* kFramePicture = "ccbResources/Dialog/dialog_back_img.png";

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onClose(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    DailyBonusDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }
};
