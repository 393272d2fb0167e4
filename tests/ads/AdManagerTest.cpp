// The ad manager on recording networks: placements to networks and offer chances (with and
// without a remote configuration), preparing, and the networks' callbacks turned into the pause,
// resume and reward of the game, in every order and from any thread.
#include "game/GameFixture.h"

#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "Classes/Ads/ADFMovieReward.h"
#include "Classes/Ads/AdManager.h"
#include "Classes/Ads/AdMobMovieReward.h"
#include "Classes/Ads/Nimbet.h"
#include "Classes/Ads/RecordingAdNetworkBridge.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Sounds.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/net/HttpResponse.h"

namespace {

using Ads::AdManager;
using Call = Ads::RecordingAdNetworkBridge::Call;

// SetUp puts this id in the environment; the recorded Adfurikun calls carry it as their argument,
// and callbacks must name it exactly to reach the manager.
const std::string kAdfId = "0123456789abcdef01234567";

// Joins the two ends of the ad manager: the recording bridge shows what it asks of the networks,
// and an observer counts each kMovieAdClose as one reward. Tests play the network themselves by
// calling the static callbacks of the reward classes.
class AdManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setenv("ORVANE_ADFURIKUN_APP_ID", kAdfId.c_str(), 1);
        auto bridge = std::make_unique<Ads::RecordingAdNetworkBridge>();
        // The raw pointer is taken before the move, because install receives the ownership. It
        // stays usable only while this bridge is the installed one.
        net = bridge.get();
        Ads::AdNetworkBridge::install(std::move(bridge));
        // Registered under this, so that TearDown can remove it by the same key.
        engine::NotificationCenter::getInstance().addObserver(this, Notify::kMovieAdClose, nullptr,
                                                              [this](engine::Ref*) { ++rewards; });
    }
    void TearDown() override {
        // The observer's lambda captures the fixture, so it has to go before the fixture does; a
        // later notification would otherwise increment a counter that no longer exists.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        unsetenv("ORVANE_ADFURIKUN_APP_ID");
        GameTest::TearDown();
    }
    // type "5": slot 0 = video_1, slot 1 = video_2; anything else is not configured.
    static void configure(std::pair<int, int> networks, std::pair<int, int> frequencies = {-99, -99}) {
        // The returned closure copies v, since the parameter is gone once lookup returns. The
        // value -99 stands for "not configured": with frequencies {-99, 7} slot 0 answers -99, so
        // the manager uses its default of 15, and slot 1 answers 7.
        auto lookup = [](std::pair<int, int> v) {
            return [v](const char* type, int slot) {
                if (std::string(type) != "5") return -99;
                return slot == 0 ? v.first : slot == 1 ? v.second : -99;
            };
        };
        ads().setConfiguration({lookup(networks), lookup(frequencies)});
    }
    static AdManager& ads() { return AdManager::getInstance(); }
    static bool paused() {
        auto& d = engine::Director::getInstance();
        // Pausing the director and stopping its animation must go together. A mismatch fails the
        // running test here, whatever the caller expects of the returned value.
        EXPECT_EQ(d.isPaused(), !d.isAnimationRunning());
        return d.isPaused();
    }
    // Counts since the recording began, not since the last call, so a caller takes a reading
    // before and after and compares the difference.
    std::size_t gameMusicStarts() const {
        std::size_t n = 0;
        engine::Audio::get();  // made on first use
        // The comparison is a bool and adds 1 for the game track, 0 for other music.
        for (const auto& c : engine::Audio::recording()->callsOf("playBackgroundMusic"))
            n += c.path == "Sounds/game.mp3";
        return n;
    }
    Ads::RecordingAdNetworkBridge* net = nullptr;
    int rewards = 0;
};

// Nothing calls configure here, so the manager's own defaults answer: AdMob for both placements,
// offered at 15 and 100 per cent. The log is compared as a whole, so an added, missing or
// reordered line fails too.
TEST_F(AdManagerTest, WithoutAConfigurationVideoIsAdMobOfferedAtFifteenPerCent) {
    ads().initMovieAd("video_1");
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "AdManager::initMovieAd videoOrder[video_1]",
                                "AdManager::getDeliveryAspId:video_1",
                                "AdManager::initMovieAd adViewMovieID[11]",
                                "initMovieAd　AdNetwork::ADMOB  きてるよ",
                                "prepareSuccess admob",
                            }));
    EXPECT_EQ(net->calls(), (std::vector<Call>{{"admob", "initializeWithAppID", {}}}));
    // Emptied so that the next comparison sees only the lines of the three getters that follow.
    logs.clear();
    EXPECT_EQ(ads().getFrequency("video_1"), 15);
    EXPECT_EQ(ads().getFrequency("video_2"), 100);
    EXPECT_EQ(ads().getDeliveryAspId("video_2"), AdManager::kNetworkAdMob);
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"表示確率 VIDEO1:15", "表示確率 VIDEO2:100",
                                                      "AdManager::getDeliveryAspId:video_2"}));
    // A placement other than the two video ones gets no network and a chance of 0, not the video
    // defaults.
    EXPECT_EQ(ads().getDeliveryAspId("inters_quest"), AdManager::kNetworkNone);
    EXPECT_EQ(ads().getFrequency("inters_quest"), 0);
}

// The choice depends on the order and on the current network: video_1 takes the first network,
// while another order takes the second if the first is current, and the first otherwise. With {1,
// 11}, the orders video_1, video_2, video_2 and "" therefore give 1, 11, 1 and 11.
TEST_F(AdManagerTest, EachOrderChoosesItsNetworkAndInitialisesIt) {
    const struct {
        const char* name;
        std::pair<int, int> networks;
        // Given to initMovieAd one after another without a reset between them; chosen needs one
        // element for each.
        std::vector<std::string> orders;
        std::vector<int> chosen;  // adViewMovieID after each order
        // The calls of all the orders in one sequence. Choosing Adfurikun makes two, since setting
        // its delegate also asks whether a video is ready; choosing AdMob makes one, and a network
        // that is neither makes none.
        std::vector<Call> calls;
    } cases[] = {
        {"fallback, then back to the first",
         {1, 11},
         {"video_1", "video_2", "video_2", ""},
         {1, 11, 1, 11},
         {{"adfurikun", "initializeWithAppID", {kAdfId}},
          {"adfurikun", "isPrepared", {kAdfId}},
          {"admob", "initializeWithAppID", {}},
          {"adfurikun", "initializeWithAppID", {kAdfId}},
          {"adfurikun", "isPrepared", {kAdfId}},
          {"admob", "initializeWithAppID", {}}}},
        {"the fallback is the same network: it is initialised again",
         {11, 11},
         {"video_1", "video_2"},
         {11, 11},
         {{"admob", "initializeWithAppID", {}}, {"admob", "initializeWithAppID", {}}}},
        {"a network that is neither", {5, 0}, {"video_1", "video_2"}, {5, 0}, {}},
        // Network 0 is the current one at start, so the first network is taken instead.
        {"an order that is no placement",
         {1, 11},
         {"banner"},
         {1},
         {{"adfurikun", "initializeWithAppID", {kAdfId}}, {"adfurikun", "isPrepared", {kAdfId}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The next choice depends on the current network, so one left by the previous case would
        // shift the expected sequence.
        ads().reset();
        net->clear();
        configure(c.networks);
        for (std::size_t i = 0; i < c.orders.size(); ++i) {
            ads().initMovieAd(c.orders[i]);
            EXPECT_EQ(ads().getAdViewMovieID(), c.chosen[i]) << c.orders[i];
        }
        // Stops the test on a different count, because the loop below indexes the recorded calls
        // by the expected ones and could read past their end.
        ASSERT_EQ(net->calls().size(), c.calls.size());
        for (std::size_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(net->calls()[i], c.calls[i]) << describe(net->calls()[i]);
    }
}

TEST_F(AdManagerTest, ANetworkThatIsNeitherLeavesVideoOff) {
    for (int network : {0, 5, -1}) {
        SCOPED_TRACE(network);
        ads().reset();
        configure({network, network}, {100, 100});
        // Both networks report a ready video and the chance is 100, so the refusal below can only
        // come from the configured network number.
        net->setAdMobPrepared(true);
        net->setAdfurikunPrepared(true);
        common::Sounds::playBgm();
        ads().initMovieAd("video_1");
        // Drops whatever initMovieAd recorded; the empty list checked below then speaks for
        // isPreparedAd and playMovie alone.
        net->clear();
        EXPECT_FALSE(ads().isPreparedAd());
        ads().playMovie();
        EXPECT_TRUE(net->calls().empty());
        EXPECT_FALSE(paused());
    }
}

TEST_F(AdManagerTest, ConfiguredFrequenciesAreTheOfferChances) {
    // Only the first tuple spells out its type; the braced ones convert to it. Each slot falls
    // back by itself: {-99, 7} gives 15 and 7, {12, -99} gives 12 and 100. A configured 0 is kept
    // as 0 and does not bring the default back.
    for (auto [frequencies, first, second] :
         {std::tuple{std::pair{30, 60}, 30, 60}, {{0, 0}, 0, 0}, {{-99, 7}, 15, 7}, {{12, -99}, 12, 100}}) {
        configure({1, 11}, frequencies);
        logs.clear();
        // No initMovieAd is needed first: the chance comes from the configuration, not from the
        // current network.
        EXPECT_EQ(ads().getFrequency("video_1"), first);
        EXPECT_EQ(ads().getFrequency("video_2"), second);
        EXPECT_EQ(logs.lines(), (std::vector<std::string>{"表示確率 VIDEO1:" + std::to_string(first),
                                                          "表示確率 VIDEO2:" + std::to_string(second)}));
    }
}

TEST_F(AdManagerTest, ReadinessIsAskedOfTheCurrentNetwork) {
    configure({1, 11});
    ads().initMovieAd("video_1");
    EXPECT_FALSE(logs.contains("prepareSuccess " + kAdfId));  // not ready when the delegate was set
    // Forgets the readiness question asked when the delegate was set, so that the count of 2 below
    // covers just the two isPreparedAd calls.
    net->clear();
    EXPECT_FALSE(ads().isPreparedAd());
    net->setAdfurikunPrepared(true);
    EXPECT_TRUE(ads().isPreparedAd());
    EXPECT_TRUE(logs.contains("isPreparedAd　AdNetwork::ADFURIKUN  きてるよ"));
    EXPECT_EQ(net->callsOf("adfurikun", "isPrepared").size(), 2u);
    // Ready already when the delegate is set: it hears so at once.
    ads().initMovieAd("video_2");
    // The first of the two orders moves to AdMob and the second back to Adfurikun, which is ready
    // by now, so setting its delegate logs prepareSuccess.
    ads().initMovieAd("video_2");
    EXPECT_TRUE(logs.contains("prepareSuccess " + kAdfId));

    // AdMob not ready: it is asked to load again, and the answer stays no.
    ads().initMovieAd("video_2");
    ASSERT_EQ(ads().getAdViewMovieID(), AdManager::kNetworkAdMob);
    net->clear();
    EXPECT_FALSE(ads().isPreparedAd());
    // The exact list fixes the order as well: the question comes first, and the new load only
    // after a "no". Once AdMob is ready, the question stands alone, so a loaded video is not
    // requested again.
    EXPECT_EQ(net->calls(), (std::vector<Call>{{"admob", "isPrepared", {}}, {"admob", "initializeWithAppID", {}}}));
    net->setAdMobPrepared(true);
    net->clear();
    EXPECT_TRUE(ads().isPreparedAd());
    EXPECT_EQ(net->calls(), (std::vector<Call>{{"admob", "isPrepared", {}}}));
}

TEST_F(AdManagerTest, PlayStopsTheSoundsAndPlaysOnTheCurrentNetwork) {
    for (auto [network, call] : {std::pair{1, Call{"adfurikun", "play", {kAdfId}}}, {11, Call{"admob", "play", {}}}}) {
        SCOPED_TRACE(network);
        ads().reset();
        // The same network in both slots keeps the choice independent of which order is given.
        configure({network, network});
        ads().initMovieAd("video_1");
        // Music has to be playing first, or the check that playMovie stopped it would prove
        // nothing.
        common::Sounds::playBgm();
        net->clear();
        ads().playMovie();
        EXPECT_EQ(net->calls(), std::vector<Call>{call});
        EXPECT_FALSE(common::Sounds::isPlayBgm());
        // The stop is also written to the stored settings, not just to the audio engine.
        EXPECT_EQ(store().getStringForKey("playing_bgm"), "stop");
        ASSERT_NE(engine::Audio::recording(), nullptr);
        EXPECT_FALSE(engine::Audio::recording()->callsOf("stopAllEffects").empty());
    }
}

// One network callback: P prepare, S start, F finished, X failed, C close.
void deliver(char event, bool adfurikun) {
    using Adfurikun::ADFMovieReward;
    using AdMobAds::AdMobMovieReward;
    // Adfurikun's callbacks carry the app id, AdMob's carry none. They are static, as a network
    // would call them, and find the manager through the delegate set by initMovieAd. A letter
    // outside the five does nothing.
    switch (event) {
    case 'P': adfurikun ? ADFMovieReward::onPrepareSuccess(kAdfId) : AdMobMovieReward::onPrepareSuccess(); break;
    case 'S': adfurikun ? ADFMovieReward::onStartPlaying(kAdfId, "go") : AdMobMovieReward::onStartPlaying(); break;
    case 'F': adfurikun ? ADFMovieReward::onFinishedPlaying(kAdfId) : AdMobMovieReward::onFinishedPlaying(); break;
    case 'X': adfurikun ? ADFMovieReward::onFailedPlaying(kAdfId) : AdMobMovieReward::onFailedPlaying(); break;
    case 'C': adfurikun ? ADFMovieReward::onAdClose(kAdfId) : AdMobMovieReward::onAdClose(); break;
    }
}

// What each event does, whatever came before it: S pauses; F, X and C resume and start the game
// music once each; F alone rewards; P changes nothing. For "PSFC" the states are 0, 1, 0, 0 with
// one reward, and the music starts twice, once for F and once for C. "SXC" also starts it twice
// but rewards nothing.
TEST_F(AdManagerTest, CallbacksInAnyOrderPauseResumeAndRewardTheGame) {
    const struct {
        const char* events;
        // Needs one character for each event, since both strings are read with the same index.
        const char* pausedAfter;  // after each event: 1 paused, 0 running
        int rewards;
        std::size_t musicStarts;
    } cases[] = {
        {"PSFC", "0100", 1, 2}, {"SFC", "100", 1, 2}, {"SXC", "100", 0, 2}, {"SC", "10", 0, 1},
        {"SCF", "100", 1, 2},  // a late finish still rewards
        {"F", "0", 1, 1},       {"SSF", "110", 1, 1}, {"P", "0", 0, 0},     {"SX", "10", 0, 1},
    };
    // Both networks go through the same table, so a difference in behaviour between them fails.
    for (bool adfurikun : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(adfurikun ? "adfurikun " : "admob ") + c.events);
            ads().reset();
            configure(adfurikun ? std::pair{1, 1} : std::pair{11, 11});
            ads().initMovieAd("video_1");
            // Puts the game back to running even if a failed case left it paused. Both calls are
            // needed, because paused() expects the two director states to agree.
            engine::Director::getInstance().resume();
            engine::Director::getInstance().startAnimation();
            rewards = 0;
            // The recording keeps the starts of earlier cases, so only the difference from this
            // reading belongs to the present one.
            const std::size_t music = gameMusicStarts();
            for (std::size_t i = 0; c.events[i]; ++i) {
                deliver(c.events[i], adfurikun);
                EXPECT_EQ(paused(), c.pausedAfter[i] == '1') << "after " << c.events[i];
            }
            EXPECT_EQ(rewards, c.rewards);
            EXPECT_EQ(gameMusicStarts() - music, c.musicStarts);
        }
    }
    // The logs were not cleared between cases, so one check after the loops covers every case of
    // both networks.
    EXPECT_TRUE(logs.contains("startPlaying admob admob StartPlaying"));
    EXPECT_TRUE(logs.contains("startPlaying " + kAdfId + " go"));
    for (const char* line : {"finishedPlaying ", "failedPlaying ", "adClose "}) {
        EXPECT_TRUE(logs.contains(line + std::string("admob")));
        EXPECT_TRUE(logs.contains(line + kAdfId));
    }
}

TEST_F(AdManagerTest, ACallbackForAnIdNobodyRegisteredDoesNothing) {
    configure({1, 1});
    ads().initMovieAd("video_1");
    // The game is paused by a genuine start first; a stray finish, failure or close that got
    // through would then show as a resumed game.
    Adfurikun::ADFMovieReward::onStartPlaying(kAdfId, "go");
    ASSERT_TRUE(paused());
    logs.clear();
    // Three near misses: another id of the same length, an empty one, and the registered id with a
    // space added. The last shows that ids are compared whole, not by prefix.
    for (char event : {'F', 'X', 'C'}) {
        if (event == 'F') Adfurikun::ADFMovieReward::onFinishedPlaying("ffffffffffffffffffffffff");
        if (event == 'X') Adfurikun::ADFMovieReward::onFailedPlaying("");
        if (event == 'C') Adfurikun::ADFMovieReward::onAdClose(kAdfId + " ");
    }
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_TRUE(paused());
    EXPECT_EQ(rewards, 0);
    // A callback from the network that is no longer current still reaches its delegate.
    ads().initMovieAd("video_1");
    ads().initMovieAd("");
    configure({11, 11});
    ads().initMovieAd("video_2");
    ASSERT_EQ(ads().getAdViewMovieID(), AdManager::kNetworkAdMob);
    // AdMob is current by now and the game is still paused from the start above. The delegate
    // registered for the Adfurikun id remains in place, so the finish resumes the game and rewards
    // once.
    Adfurikun::ADFMovieReward::onFinishedPlaying(kAdfId);
    EXPECT_FALSE(paused());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, TextFromTheNetworkIsLoggedAsItIs) {
    configure({1, 1});
    ads().initMovieAd("video_1");
    // Full of printf conversions: used as a format string, it would come out changed or read
    // arguments that were not passed.
    const std::string message = "100%s done %n%d %%";
    Adfurikun::ADFMovieReward::onStartPlaying(kAdfId, message);
    EXPECT_TRUE(logs.contains("startPlaying " + kAdfId + " " + message));
    const std::string id = "%s%s%s%n";
    // The id reaches the log as well, so the manager is registered under one made of conversions
    // to check that path.
    Adfurikun::ADFMovieReward::setDelegate(id, &ads());
    Adfurikun::ADFMovieReward::onAdClose(id);
    EXPECT_TRUE(logs.contains("adClose " + id));
}

TEST_F(AdManagerTest, ACallbackFromAnotherThreadEndsAVideoWhileTheFrameLoopIsStopped) {
    ads().initMovieAd("video_1");
    AdMobAds::AdMobMovieReward::onStartPlaying();
    ASSERT_TRUE(paused());
    std::thread network([] { AdMobAds::AdMobMovieReward::onFinishedPlaying(); });
    // After the join the callback has surely returned, so the 0 rewards below mean that its work
    // is waiting, not that the thread was slow.
    network.join();
    EXPECT_EQ(rewards, 0);  // queued for the main thread
    // The queue must be emptied even with the animation stopped: the work that ends the pause is
    // itself in that queue, so the game would otherwise stay paused for good.
    frames(1);
    EXPECT_FALSE(paused());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, BannerFullScreenAndNativeOperationsShowNothing) {
    // Networks configured, videos ready and a chance of 100 remove every other reason for showing
    // nothing.
    configure({1, 11}, {100, 100});
    net->setAdMobPrepared(true);
    net->setAdfurikunPrepared(true);
    // An empty scene to start from, so that anything an operation added would show in the child
    // count.
    runScene(engine::Scene::create());
    auto& a = ads();
    a.loadBannerTop();
    a.showBannerTop();
    a.hideBannerTop();
    a.loadBannerTalk();
    a.showBannerTalk();
    a.hideBannerTalk();
    a.loadAllScreen();
    a.showAllScreenImage();
    a.showAllScreenImageProbability(100);
    // Gives work put off to a later frame the time to appear before the checks.
    frames(2);
    EXPECT_TRUE(net->calls().empty());
    EXPECT_EQ(running()->getChildrenCount(), 0u);
    EXPECT_EQ(engine::Director::getInstance().getOverlay(), nullptr);
    EXPECT_TRUE(host->calls().empty());
    EXPECT_EQ(a.getAdViewMovieID(), AdManager::kNetworkNone);
}

// The remote configuration's own answer, through the configuration client the game uses.
TEST_F(AdManagerTest, TheRemoteConfigurationChoosesTheNetworksAndTheChance) {
    const struct {
        const char* name;
        const char* body;
        int network;  // after initMovieAd("video_1")
        int frequency;
        int fallback;  // after initMovieAd("video_2")
    } cases[] = {
        {"both slots", R"({"status": 200, "5": [{"ad_network_id": "1", "frequency": "30"},
                                                {"ad_network_id": "11", "frequency": "100"}]})",
         1, 30, 11},
        // A slot without its fields reads 0: video is off rather than back to its defaults.
        {"a slot without fields", R"({"status": 200, "5": [{}]})", 0, 0, 11},
        {"no type 5", R"({"status": 200, "1": [{"ad_network_id": "1", "frequency": "30"}]})", 11, 15, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads().reset();
        auto& nimbet = Ads::Nimbet::getInstance();
        // The configuration client is shared by the whole process, so an answer taken earlier has
        // to be dropped before the case starts.
        nimbet.clear();
        engine::HttpResponse answer;
        answer.succeeded = true;
        answer.responseCode = 200;
        const std::string body = c.body;
        answer.body.assign(body.begin(), body.end());
        // The response is built by hand and handed over directly, so no connection is made. A
        // refused answer stops the test, because the checks below would then be measuring the
        // defaults.
        ASSERT_EQ(nimbet.takeResponse(answer), 200);
        ads().initMovieAd("video_1");
        EXPECT_EQ(ads().getAdViewMovieID(), c.network);
        EXPECT_EQ(ads().getFrequency("video_1"), c.frequency);
        // Slot 1 is read separately from slot 0: in the second case slot 0 gives network 0, while
        // the missing slot 1 still falls back to 11.
        ads().initMovieAd("video_2");
        EXPECT_EQ(ads().getAdViewMovieID(), c.fallback);
        // Cleared again at the end, so that the last case does not configure the tests that run
        // after it.
        nimbet.clear();
    }
}

}  // namespace
