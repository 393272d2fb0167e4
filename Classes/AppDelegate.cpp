/*
 * Launch prepares the view and director, then runs one of three first scenes: a previewed
 * conversation, an ending, or the splash scene. The normal paths also request the ad
 * configuration, whose completion callback preloads the sounds and sets up the video ad. The
 * background and foreground handlers undo each other: animation, a showing test ad and the music
 * are halted and then released, and the local notification set on leaving is cancelled on return.
 */
#include "Classes/AppDelegate.h"

#include <cstdio>

#include "Classes/Ads/AdManager.h"
#include "Classes/Ads/Nimbet.h"
#include "Classes/Ads/TestAdvertisement.h"
#include "Classes/Autoplay.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Ending.h"
#include "Classes/MainGame.h"
#include "Classes/Platform/LocalNotification.h"
#include "Classes/SplashScene.h"
#include "Classes/StateReport.h"
#include "Classes/TalkPreview.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/ui/ControlButton.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::get();
    // A view that already exists is kept as it is; the name is used only when one has to be
    // created.
    if (!view) view = engine::GLView::createWithName("SimOrvaneEn");
    engine::Size frame = view->getFrameSize();
    engine::log("getWinSize:[%f]x[%f]", frame.width, frame.height);
    view->setDesignResolutionSize(640, 1136);
    director.setContentScaleFactor(1.0f);
    engine::Size size = director.getWinSize();
    engine::log("デヴァイスの幅:%f デヴァイスの高さ:%f", size.width, size.height);
    // Stored only after the design resolution and scale factor are set, so the recorded height
    // reflects both.
    common::DataManager::getInstance()->setDeviceDefaultHeight(size.height);
    director.setAnimationInterval(1.0 / 60.0);
    engine::ControlButton::setDefaultTitleFont("fonts/orvaneFont.fnt");
    // Timeline sounds obey the effects switch like every other effect.
    engine::AnimationManager::setSoundPlayer(
        [](const std::string& path, float, float, float) { common::Sounds::playSE(path); });
    const engine::AppOptions& options = getOptions();
    // A talk key turns the launch into a bare preview. It returns before the ad request, the
    // notification cancel, the state report and the autoplay model, so autoplay runs here with its
    // default model, acting every 0.4 seconds.
    if (!options.talkKey.empty()) {
        std::string problem;
        engine::Scene* talk = TalkPreview::createScene(options.talkKey, options.talkLine, problem);
        if (!talk) {
            std::fprintf(stderr, "orvane: --talk: %s\n", problem.c_str());
            setExitStatus(2);
            return false;
        }
        // This path never requests the ad configuration, so the callback that preloads sounds
        // elsewhere will not run.
        common::Sounds::preload();
        director.runWithScene(talk);
        if (options.autoplay) Autoplay::getInstance().start();
        return true;
    }
    Ads::Nimbet::getInstance().loadNimbet(&AppDelegate::loadNimbetCallBack);
    // Zero or a negative ending number means none was asked for and leads to the splash scene.
    if (options.ending > 0) {
        // As the story list replays it: no clear is counted, and it fades back into the game.
        common::Sounds::preload();
        director.runWithScene(Ending::createScene(options.ending, false));
    } else {
        director.runWithScene(SplashScene::scene());
    }
    Ext::LocalNotification::cancel(1);
    // The option is an optional value, so it is tested before being dereferenced; left unset, no
    // state report is started.
    if (options.stateEvery) StateReport::getInstance().start(static_cast<float>(*options.stateEvery));
    if (options.autoplay) {
        Autoplay::Model model;
        model.reaction = options.autoplayReaction;
        model.spread = options.autoplaySpread;
        model.readCps = options.autoplayRead;
        for (const auto& [form, branch] : options.autoplayAnswers) model.answers[form] = branch;
        model.session = options.autoplaySession;
        model.untilEnding = options.autoplayUntilEnding;
        // The model must be in place before start(), which reads it to choose between a fixed
        // period and a per-frame tick. Spread or answers alone do not switch to the tick.
        Autoplay::getInstance().setModel(std::move(model));
        Autoplay::getInstance().start();
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    if (auto* ad = Ads::TestAdvertisement::getShowing()) ad->setHeld(true);
    engine::Audio::get().pauseBackgroundMusic();
    common::SimFunc::setLocalNotification();
}

void AppDelegate::applicationWillEnterForeground() {
    if (auto* ad = Ads::TestAdvertisement::getShowing()) ad->setHeld(false);
    engine::Director::getInstance().startAnimation();
    engine::Audio::get().resumeBackgroundMusic();
    Ext::LocalNotification::cancel(1);
    // No main game is running during the splash, an ending or a preview, so the daily bonus check
    // is skipped there.
    if (MainGame* game = MainGame::getRunning()) game->checkDailyBonusOnForeground();
}

// The status is only logged: sounds and the video ad are set up in the same way for a failed
// request as for a successful one.
void AppDelegate::loadNimbetCallBack(int status) {
    engine::log("loadNimbetCallBack:%d", status);
    common::Sounds::preload();
    Ads::AdManager::getInstance().initMovieAd("video_1");
}
