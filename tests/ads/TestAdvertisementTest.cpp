// The desktop's test advertisement, through the ad manager as the game uses it: drawn over the
// paused game as the Director's overlay, counted down on the virtual clock, closed early by its
// button or Escape, failed by its own button, and the only thing touches reach while it shows.
#include "game/GameFixture.h"

#include "Classes/Ads/AdManager.h"
#include "Classes/Ads/TestAdvertisement.h"
#include "Classes/Common/Notifications.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"

namespace {

using Ads::AdManager;
using Ads::TestAdvertisement;

// Each test drives one advertisement through the ad manager and judges it from outside: by what
// shows, by the log lines and by the rewards counted from a notification. The fixture starts an
// empty scene, and play() chooses a network, prepares the video and starts it, in that order. Time
// moves only through frames() and seconds(), so the tests can stop just short of the countdown's
// end or just past it. The cases cover a full run, the early ends, the countdown label, the hold
// on input, a second network and a second request.
class TestAd : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Despite its name this notification stands for the reward: the tests expect it once when
        // the countdown ends, while the advertisement still shows, and not at all after an early
        // close.
        engine::NotificationCenter::getInstance().addObserver(this, Notify::kMovieAdClose, nullptr,
                                                              [this](engine::Ref*) { ++rewards; });
        runScene(engine::Scene::create());
    }
    void TearDown() override {
        // The callback captures this fixture, which is destroyed after its test, while the
        // notification center is shared. Left registered, it would count into a dead object during
        // a later test.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        GameTest::TearDown();
    }
    // The video requested as the video dialog does, on the network of "video_1".
    TestAdvertisement* play(int network = AdManager::kNetworkAdMob) {
        // The first callback answers with the same network whatever it is asked, so a test picks
        // the network just by its argument to play().
        AdManager::getInstance().setConfiguration({[network](const char*, int) { return network; }, nullptr});
        AdManager::getInstance().initMovieAd("video_1");
        EXPECT_TRUE(AdManager::getInstance().isPreparedAd());
        AdManager::getInstance().playMovie();
        return TestAdvertisement::getShowing();
    }
    // Pausing and stopping the animation are separate states of the Director; the tests check
    // both, so that neither is left on after the advertisement.
    static bool paused() { return engine::Director::getInstance().isPaused(); }
    static bool stopped() { return !engine::Director::getInstance().isAnimationRunning(); }
    int rewards = 0;
};

TEST_F(TestAd, WatchedToItsEndItRewardsOnceAndClosesByItself) {
    TestAdvertisement* ad = play();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(engine::Director::getInstance().getOverlay(), ad);
    EXPECT_FALSE(AdManager::getInstance().isPreparedAd());  // one at a time
    frames(1);
    EXPECT_TRUE(logs.contains("startPlaying admob admob StartPlaying"));
    EXPECT_TRUE(paused());
    EXPECT_TRUE(stopped());
    const std::uint64_t drawnFrames = engine::Director::getInstance().getTotalFrames();
    // This wait ends about half a second before the countdown does, and the next one carries it
    // about 0.1 seconds past, so the reward is pinned to the end itself.
    seconds(TestAdvertisement::kSeconds - 0.5);
    EXPECT_EQ(engine::Director::getInstance().getTotalFrames(), drawnFrames);  // the game stands still
    EXPECT_EQ(rewards, 0);
    seconds(0.6);
    EXPECT_TRUE(ad->isFinished());
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(stopped());
    EXPECT_TRUE(logs.contains("finishedPlaying admob"));
    // The reward comes first and the closing later: the game already runs again, yet the
    // advertisement stays up until kCloseAfterEnd has passed.
    EXPECT_EQ(TestAdvertisement::getShowing(), ad);
    seconds(TestAdvertisement::kCloseAfterEnd + 0.1);
    EXPECT_EQ(TestAdvertisement::getShowing(), nullptr);
    EXPECT_EQ(engine::Director::getInstance().getOverlay(), nullptr);
    EXPECT_EQ(logs.count("adClose admob"), 1u);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(AdManager::getInstance().isPreparedAd());
}

TEST_F(TestAd, ClosedEarlyOrFailedItPaysNothingAndTheGameRunsAgain) {
    const struct {
        const char* name;
        std::function<void(testsupport::SceneDriver&, TestAdvertisement*)> end;
        const char* line;
    } cases[] = {
        {"close button", [](auto& d, TestAdvertisement* ad) { d.tap(ad->getCloseButton()); }, "adClose admob"},
        {"Escape", [](auto&, TestAdvertisement*) { testsupport::SceneDriver::key(engine::KeyCode::Escape); },
         "adClose admob"},
        {"error button", [](auto& d, TestAdvertisement* ad) { d.tap(ad->getFailButton()); }, "failedPlaying admob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The three cases share one fixture. Without this reset the "adClose admob" line of the
        // first case would satisfy the check of the second.
        logs.clear();
        rewards = 0;
        TestAdvertisement* ad = play();
        ASSERT_NE(ad, nullptr);
        seconds(2);
        ASSERT_TRUE(paused());
        c.end(*this, ad);
        frames(1);
        EXPECT_EQ(TestAdvertisement::getShowing(), nullptr);
        EXPECT_TRUE(logs.contains(c.line));
        EXPECT_FALSE(paused());
        EXPECT_FALSE(stopped());
        // A whole further countdown is waited out, to show that no timer of the ended
        // advertisement pays later.
        seconds(TestAdvertisement::kSeconds);
        EXPECT_EQ(rewards, 0);
        EXPECT_FALSE(logs.contains("finishedPlaying"));
    }
}

TEST_F(TestAd, ItCountsDownOnScreen) {
    TestAdvertisement* ad = play();
    ASSERT_NE(ad, nullptr);
    auto* countdown = dynamic_cast<engine::Label*>(
        ad->getChildByName("content")->getChildByName("playingPage")->getChildByName("countdown"));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getString(), "Your reward in 5");
    // From 5, after 1.5 seconds 3.5 are left and the label reads 4, so the part second is not
    // dropped. The next wait makes 5.1 seconds, past the end.
    seconds(1.5);
    EXPECT_EQ(countdown->getString(), "Your reward in 4");
    seconds(3.6);
    EXPECT_FALSE(ad->getChildByName("content")->getChildByName("playingPage")->isVisible());
    EXPECT_TRUE(ad->getChildByName("content")->getChildByName("endPage")->isVisible());
    EXPECT_FALSE(ad->getFailButton()->isVisible());
}

TEST_F(TestAd, TouchesAndKeysReachOnlyTheAdvertisement) {
    int fixed = 0, graph = 0;
    auto* under = engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, 640, 1136);
    running()->addChild(under);
    auto* onNode = engine::EventListenerTouchOneByOne::create();
    // This condition is true on each call, so the node's listener claims the touch; the fixed one
    // below counts it but returns false, which lets it go on. One tap thus adds two, one to each
    // counter.
    onNode->onTouchBegan = [&](engine::Touch*) { return ++graph > 0; };
    touches().addEventListenerWithSceneGraphPriority(onNode, under);
    auto* first = engine::EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](engine::Touch*) { return ++fixed < 0; };
    touches().addEventListenerWithFixedPriority(first, -127);
    tap({320, 600});
    ASSERT_EQ(fixed + graph, 2);
    TestAdvertisement* ad = play();
    ASSERT_NE(ad, nullptr);
    frames(1);
    tap({320, 600});
    swipe({100, 600}, {500, 600});
    EXPECT_EQ(fixed + graph, 2);
    EXPECT_NE(TestAdvertisement::getShowing(), nullptr);  // a tap off its buttons does nothing
    // The sum stays at 2 through this tap as well, since the button belongs to the advertisement.
    // The tap after closing adds two again, which gives 4.
    tap(ad->getCloseButton());
    frames(1);
    tap({320, 600});
    EXPECT_EQ(fixed + graph, 4);
}

TEST_F(TestAd, AdfurikunCallsBackWithItsApplicationId) {
    // The id is set just around play(), yet the later log lines must carry it, so it has to be
    // picked up by the time play() returns.
    setenv("ORVANE_ADFURIKUN_APP_ID", "00000000000000000000abcd", 1);
    TestAdvertisement* ad = play(AdManager::kNetworkAdfurikun);
    unsetenv("ORVANE_ADFURIKUN_APP_ID");
    ASSERT_NE(ad, nullptr);
    seconds(TestAdvertisement::kSeconds + 0.1);
    EXPECT_TRUE(logs.contains("startPlaying 00000000000000000000abcd test advertisement"));
    EXPECT_TRUE(logs.contains("finishedPlaying 00000000000000000000abcd"));
    EXPECT_EQ(rewards, 1);
}

TEST_F(TestAd, ASecondPlayWhileOneShowsFails) {
    TestAdvertisement* ad = play();
    ASSERT_NE(ad, nullptr);
    frames(1);
    // Only the second request fails. The first advertisement keeps its place and its countdown,
    // and still pays once.
    AdManager::getInstance().playMovie();
    frames(1);
    EXPECT_TRUE(logs.contains("failedPlaying admob"));
    EXPECT_EQ(TestAdvertisement::getShowing(), ad);
    seconds(TestAdvertisement::kSeconds);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
