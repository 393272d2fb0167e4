/*
 * Grants the bonus on entry, inside one batch, and only then reports the launch and prepares the
 * dialog. The opening waits until the transition has finished, and closing plays a sound and hides
 * the dialog without touching the data.
 */
#include "Classes/GameDialog/DailyBonusDialog.h"

#include <string>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Platform/GoogleAnalytics.h"

DailyBonusDialog::DailyBonusDialog() {
    bindSelector("onClose", &DailyBonusDialog::onClose);
    releaseSpriteSheetOnDestroy(kSheet);
    releaseTextureOnDestroy(kFramePicture);
}

void DailyBonusDialog::onEnter() {
    SceneDialog::onEnter();
    auto* data = common::DataManager::getInstance();
    data->batch([data] {
        data->setGrantDailyBonus(true);
        data->addTotalAppLaunch();
        data->addItemExpAppear(1);
    });
    // Read after the batch, so the count includes today: 4 days before the grant are reported as
    // "5_day".
    Ext::GoogleAnalytics::trackEvent("AppLaunch", "Total", std::to_string(data->getTotalAppLaunch()) + "_day", 0);
    cascadeDialogBase();
}

void DailyBonusDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening();
}

void DailyBonusDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    hide();
}
