/*
 * Shows the stored sound switches and the restart lock when entered, then lets each button change
 * a setting, leave for another page or open the restart question. The settings live in
 * DataManager, and the switch pictures are redrawn from it after each change, so the dialog keeps
 * no copy of its own. Settings and credits are two nodes of the same dialog; which one is visible
 * decides what onClose() does.
 */
#include "Classes/GameDialog/SettingDialog.h"

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/RestartDialogCreator.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "Classes/Platform/OpenUrl.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

common::DataManager& data() { return *common::DataManager::getInstance(); }

constexpr engine::Color3B kDisabledTint{140, 140, 140};

}  // namespace

SettingDialog::SettingDialog() {
    bindMember("credits", _credits);
    bindMember("settings", _settings);
    bindMember("bgmControl", _bgmControl);
    bindMember("seControl", _seControl);
    bindMember("reviewControl", _reviewControl);
    bindMember("creditControl", _creditControl);
    bindMember("restartControl", _restartControl);
    bindMember("restartSmallControl", _restartSmallControl);
    bindMember("dialogNames", _dialogNames);
    bindSelector("onClose", &SettingDialog::onClose);
    bindSelector("onTweet", &SettingDialog::onTweet);
    bindSelector("onBGM", &SettingDialog::onBGM);
    bindSelector("onSE", &SettingDialog::onSE);
    bindSelector("onReview", &SettingDialog::onReview);
    bindSelector("onCredit", &SettingDialog::onCredit);
    bindSelector("onRestart", &SettingDialog::onRestart);
    releaseSpriteSheetOnDestroy(kSheet);
}

void SettingDialog::onEnter() {
    SceneDialog::onEnter();
    // Restarting needs at least one game clear: a total of 0 disables and greys the button and
    // shows the hint, a total of 1 leaves the button alone and hides the hint.
    const bool restartLocked = data().getTotalGameClear() < 1;
    if (restartLocked && _restartControl) {
        _restartControl->setEnabled(false);
        _restartControl->setColor(kDisabledTint);
    }
    if (_settings)
        if (engine::Node* hint = _settings->getChildByName(kRestartHintName)) hint->setVisible(restartLocked);
    showSwitch(_seControl.get(), data().isSeEnable());
    showSwitch(_bgmControl.get(), data().isBgmEnable());
    cascadeDialogBase();
    runTimeline("Default Timeline");
}

void SettingDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    // The opening passed here replaces the plain fade-in, and runOpening() still adds the call
    // that makes the dialog ready.
    runOpening(createFadeInShowAdAction(kAdPlacement));
}

void SettingDialog::showSwitch(engine::ControlButton* control, bool on) {
    if (!control) return;
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Loads the sheet before the lookup, so the frames can be found even if they had been dropped
    // from the cache.
    frames.addSpriteFramesWithFile(kSheet, kSheetTexture);
    engine::SpriteFrame* frame = frames.getSpriteFrameByName(on ? kSwitchOnFrame : kSwitchOffFrame);
    if (!frame) {
        engine::log("SettingDialog: no frame \"%s\" in %s; the switch keeps its picture",
                    on ? kSwitchOnFrame : kSwitchOffFrame, kSheet);
        return;
    }
    // Both states get the same frame; otherwise a press would briefly show the picture of the
    // previous setting.
    control->setBackgroundSpriteFrameForState(frame, engine::Control::State::NORMAL);
    control->setBackgroundSpriteFrameForState(frame, engine::Control::State::HIGHLIGHTED);
}

// Switches title and content together, so that they always name the same page. Each node is tested
// by itself, and a missing one does not stop the others from changing.
void SettingDialog::showPage(bool credits) {
    if (_dialogNames) {
        if (engine::Node* title = _dialogNames->getChildByTag(kSettingsTitleTag)) title->setVisible(!credits);
        if (engine::Node* title = _dialogNames->getChildByTag(kCreditsTitleTag)) title->setVisible(credits);
    }
    if (_settings) _settings->setVisible(!credits);
    if (_credits) _credits->setVisible(credits);
}

void SettingDialog::onBGM(engine::Ref*) {
    // The two directions differ: switching off stops the music without a click, while switching on
    // stores the flag first and then plays the click and restarts the music.
    if (data().isBgmEnable()) {
        data().setBgmEnable(false);
        common::Sounds::stopBgm();
    } else {
        data().setBgmEnable(true);
        common::Sounds::playSE("Sounds/button00.mp3");
        common::Sounds::playBgm();
    }
    showSwitch(_bgmControl.get(), data().isBgmEnable());
}

void SettingDialog::onSE(engine::Ref*) {
    const bool wasOn = data().isSeEnable();
    // Switching off silences what is still sounding; the click itself is the last one heard.
    if (wasOn) common::Sounds::stopAllSe();
    // Comes after stopAllSe(), which would otherwise cut the click off, and before the flag is
    // cleared, so the click is still requested with effects enabled.
    common::Sounds::playSE("Sounds/button00.mp3");
    if (wasOn) {
        data().setSeEnable(false);
    } else {
        data().setSeEnable(true);
        // Requests the click again now that effects are enabled, so that switching on is heard.
        common::Sounds::playSE("Sounds/button00.mp3");
    }
    showSwitch(_seControl.get(), data().isSeEnable());
}

void SettingDialog::onCredit(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    showPage(true);
}

void SettingDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    // On the credits page the first press returns to the settings, and a second one closes the
    // dialog. The back key runs this same handler, so it steps back in the same way.
    if (_credits && _credits->isVisible()) {
        showPage(false);
        return;
    }
    // Reached when the dialog really closes, not when the player leaves the credits page.
    common::SimFunc::checkDailyBonus();
    hide();
}

void SettingDialog::onReview(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    common::CommFunc::reviewJump();
}

void SettingDialog::onTweet(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    Ext::OpenUrl::show(engine::buildSetting(engine::BuildSetting::OfficialAccountUrl));
    Ext::GoogleAnalytics::trackEvent("OfficialTwitter", "Show", "Twitter", 0);
}

void SettingDialog::onRestart(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    // The 1 asks for a single confirmation. The question is opened before this dialog hides, and
    // if its scene file cannot be read, open() does nothing and the settings close all the same.
    ModalLayer::open(RestartDialogCreator::createLayer(1));
    hide();
}
