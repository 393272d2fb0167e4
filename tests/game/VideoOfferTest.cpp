// The rewarded-video offer on the real field and the video dialog: the offer's rule, the desktop's
// test advertisement watched to its end (ten items, once), closed early or failed (nothing), and
// one video at most per dialog.
#include "GameFixture.h"

#include <string>
#include <thread>

#include "Classes/Ads/AdManager.h"
#include "Classes/Ads/RecordingAdNetworkBridge.h"
#include "Classes/Ads/TestAdvertisement.h"
#include "Classes/AppDelegate.h"
#include "Classes/GameDialog/VideoDialog.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/ui/ControlButton.h"

namespace {

using Ads::AdManager;
using Ads::TestAdvertisement;

class VideoOffer : public GameTest {
protected:
    // The offer chance of "video_1" (the networks stay the unconfigured AdMob).
    static void offerChance(int percent) {
        AdManager::getInstance().setConfiguration({nullptr, [percent](const char*, int) { return percent; }});
    }
    // The networks as a recording bridge, AdMob ready or not; it stays installed for the test.
    static Ads::RecordingAdNetworkBridge* recordNetworks(bool admobReady) {
        auto bridge = std::make_unique<Ads::RecordingAdNetworkBridge>();
        auto* net = bridge.get();
        net->setAdMobPrepared(admobReady);
        Ads::AdNetworkBridge::install(std::move(bridge));
        return net;
    }
    // Level 3 with an empty field and no prey due for 40 s; the ad manager initialised as at start.
    void enter() {
        AdManager::getInstance().initMovieAd("video_1");
        g = enterField("3", 3, 0);
    }
    // The last item of the field collected: the moment of the offer.
    void collect() { collectItem(g); }
    VideoDialog* dialog() const {
        for (engine::Node* d : g->getDialogContainer()->getChildren())
            if (auto* v = dynamic_cast<VideoDialog*>(d)) return v;
        return nullptr;
    }
    // The offer certain, the field entered, the offer made and opened, ready for taps.
    VideoDialog* offer() {
        offerChance(100);
        enter();
        collect();
        VideoDialog* v = dialog();
        EXPECT_NE(v, nullptr);
        if (v) {
            EXPECT_TRUE(runUntil([v] { return v->isReady(); }, 2));
        }
        return v;
    }
    static engine::ControlButton* button(VideoDialog* v, const char* name) {
        return dynamic_cast<engine::ControlButton*>(v->getDialogBase()->getChildByName(name));
    }
    // The offer opened and its video started by its button.
    VideoDialog* startVideo() {
        VideoDialog* v = offer();
        if (v) tap(button(v, "videoButton"));
        return v;
    }
    int itemsAfterTheRain() {
        seconds(3);
        return g->getExpItemCount();
    }
    std::size_t played(const char* path) const {
        std::size_t n = 0;
        for (const auto& c : engine::Audio::recording()->callsOf("playEffect")) n += c.path == path;
        return n;
    }
    MainGame* g = nullptr;
};

TEST_F(VideoOffer, WatchedToItsEndTheTestAdvertisementPaysTenItemsOnce) {
    VideoDialog* v = offer();
    ASSERT_NE(v, nullptr);
    engine::ControlButton* watch = button(v, "videoButton");
    ASSERT_NE(watch, nullptr);
    tap(watch);
    EXPECT_FALSE(watch->isEnabled());
    EXPECT_EQ(watch->getColor(), (engine::Color3B{140, 140, 140}));
    EXPECT_EQ(played("Sounds/button00.mp3"), 1u);
    EXPECT_EQ(store().getStringForKey("playing_bgm"), "stop");
    ASSERT_NE(TestAdvertisement::getShowing(), nullptr);
    frames(1);
    EXPECT_TRUE(engine::Director::getInstance().isPaused());
    seconds(TestAdvertisement::kSeconds + 0.2);
    EXPECT_TRUE(v->isWatched());
    EXPECT_TRUE(logs.contains("動画広告再生完了"));
    EXPECT_EQ(store().getStringForKey("playing_bgm"), "Sounds/game.mp3");
    seconds(TestAdvertisement::kCloseAfterEnd + 0.2);
    ASSERT_EQ(TestAdvertisement::getShowing(), nullptr);
    engine::ControlButton* collectButton = button(v, "presentButton");
    ASSERT_NE(collectButton, nullptr);
    EXPECT_TRUE(collectButton->isVisible());
    EXPECT_FALSE(button(v, "closeButton")->isVisible());
    EXPECT_EQ(g->getExpItemCount(), 0);
    tap(collectButton);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(logs.count("見たから付与"), 1u);
    EXPECT_EQ(itemsAfterTheRain(), VideoDialog::kPresentItems);
    EXPECT_EQ(itemsAfterTheRain(), VideoDialog::kPresentItems);
}

TEST_F(VideoOffer, ClosedEarlyOrFailedTheVideoPaysNothingAndNoNewOfferComes) {
    const struct {
        const char* name;
        const char* button;
        const char* line;
    } cases[] = {{"closed early", "closeButton", "adClose admob"}, {"failed", "failButton", "failedPlaying admob"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetEngineState();
        resetAds();
        logs.clear();
        VideoDialog* v = startVideo();
        ASSERT_NE(v, nullptr);
        TestAdvertisement* ad = TestAdvertisement::getShowing();
        ASSERT_NE(ad, nullptr);
        seconds(2);
        tap(std::string(c.button) == "closeButton" ? ad->getCloseButton() : ad->getFailButton());
        frames(1);
        EXPECT_TRUE(logs.contains(c.line));
        EXPECT_FALSE(engine::Director::getInstance().isPaused());
        seconds(TestAdvertisement::kSeconds);
        EXPECT_FALSE(v->isWatched());
        tap(button(v, "closeButton"));
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(itemsAfterTheRain(), 0);
        EXPECT_FALSE(logs.contains("見たから付与"));
        // The offer was made and no present has come since: none comes again.
        collect();
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(VideoOffer, OneDialogPlaysOneVideo) {
    Ads::RecordingAdNetworkBridge* net = recordNetworks(true);
    VideoDialog* v = offer();
    ASSERT_NE(v, nullptr);
    // A timeline's "playMovie", then the button twice.
    v->playMovie(v);
    tap(button(v, "videoButton"));
    tap(button(v, "videoButton"));
    EXPECT_EQ(net->callsOf("admob", "play").size(), 1u);
    EXPECT_EQ(logs.count("playMovieAd　AdNetwork::ADMOB  きてるよ"), 1u);
    EXPECT_FALSE(button(v, "videoButton")->isEnabled());
    EXPECT_EQ(played("Sounds/button00.mp3"), 1u);  // a disabled button takes no tap
    // The network reports the end twice: still one present.
    AdMobAds::AdMobMovieReward::onFinishedPlaying();
    AdMobAds::AdMobMovieReward::onFinishedPlaying();
    frames(1);
    tap(button(v, "presentButton"));
    EXPECT_EQ(logs.count("見たから付与"), 1u);
    EXPECT_EQ(itemsAfterTheRain(), VideoDialog::kPresentItems);
}

TEST_F(VideoOffer, TheOfferFollowsTheChanceAndTheNetworksReadiness) {
    const struct {
        const char* name;
        int chance;
        bool ready;
        bool opened;
        bool fallback;  // asked for the "video_2" network
    } cases[] = {
        {"never", 0, true, false, false},
        {"always, ready", 100, true, true, false},
        {"always, not ready", 100, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetEngineState();
        resetAds();
        logs.clear();
        recordNetworks(c.ready);
        offerChance(c.chance);
        enter();
        collect();
        EXPECT_TRUE(logs.contains("確率 "));
        EXPECT_EQ(dialog() != nullptr, c.opened);
        EXPECT_EQ(logs.contains("AdManager::initMovieAd videoOrder[video_2]"), c.fallback);
    }
}

TEST_F(VideoOffer, AVideoFinishedAfterTheDialogClosedPaysNothing) {
    recordNetworks(true);
    VideoDialog* v = startVideo();
    ASSERT_NE(v, nullptr);
    AdMobAds::AdMobMovieReward::onStartPlaying();
    AdMobAds::AdMobMovieReward::onAdClose();
    frames(1);
    tap(button(v, "closeButton"));
    ASSERT_EQ(dialog(), nullptr);
    AdMobAds::AdMobMovieReward::onFinishedPlaying();  // late
    EXPECT_EQ(itemsAfterTheRain(), 0);
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
}

TEST_F(VideoOffer, TheFieldStandsStillUnderTheVideoAndCatchesUpAfterIt) {
    recordNetworks(true);
    ASSERT_NE(startVideo(), nullptr);
    MenuLayer* menu = g->getMenuLayer();
    ASSERT_NE(menu, nullptr);
    AdMobAds::AdMobMovieReward::onStartPlaying();
    const int before = menu->getAdventRemainSeconds();
    seconds(20);
    EXPECT_EQ(menu->getAdventRemainSeconds(), before);  // no tick under the video
    AdMobAds::AdMobMovieReward::onFinishedPlaying();
    seconds(1.1);
    // The first tick after it takes the whole time away.
    EXPECT_NEAR(menu->getAdventRemainSeconds(), before - 21, 1);
}

TEST_F(VideoOffer, ABackgroundTripDuringTheVideoEndsRunningWithMusic) {
    recordNetworks(true);
    AppDelegate app;
    VideoDialog* v = startVideo();
    ASSERT_NE(v, nullptr);
    AdMobAds::AdMobMovieReward::onStartPlaying();
    background();
    // The network ends the video while the game is away; its callbacks wait for the main thread.
    std::thread network([] {
        AdMobAds::AdMobMovieReward::onFinishedPlaying();
        AdMobAds::AdMobMovieReward::onAdClose();
    });
    network.join();
    frames(2);
    foreground();
    frames(1);
    auto& director = engine::Director::getInstance();
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(director.isAnimationRunning());
    EXPECT_TRUE(v->isWatched());
    EXPECT_EQ(store().getStringForKey("playing_bgm"), "Sounds/game.mp3");
    EXPECT_TRUE(engine::Audio::get().isBackgroundMusicPlaying());
}

TEST_F(VideoOffer, TheTestAdvertisementWaitsWhileTheGameIsAway) {
    AppDelegate app;
    VideoDialog* v = startVideo();
    ASSERT_NE(v, nullptr);
    TestAdvertisement* ad = TestAdvertisement::getShowing();
    ASSERT_NE(ad, nullptr);
    seconds(2);
    background();
    seconds(TestAdvertisement::kSeconds + TestAdvertisement::kCloseAfterEnd + 1);
    EXPECT_EQ(TestAdvertisement::getShowing(), ad);
    EXPECT_FALSE(ad->isFinished());
    EXPECT_FALSE(engine::Director::getInstance().isAnimationRunning());
    foreground();
    seconds(TestAdvertisement::kSeconds - 2 + 0.2);
    EXPECT_TRUE(ad->isFinished());
    EXPECT_TRUE(v->isWatched());
}

}  // namespace
