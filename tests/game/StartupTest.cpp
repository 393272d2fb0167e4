/*
 * Follows the game from launch to its first scenes and checks the order of what it does on the
 * way. A fresh save passes splash and loading to reach the opening, and a cleared one goes to the
 * main game. The launch tests drive the app delegate itself; one of them also writes the host's
 * calls into the game's log, which gives a single sequence to compare. The configuration arrives
 * from another thread, so its client is pointed at a local server before launch and the answer is
 * awaited in real time.
 */
#include "GameFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Ads/Nimbet.h"
#include "Classes/AppDelegate.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Loading.h"
#include "Classes/MainGame.h"
#include "Classes/Opening.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "Classes/SplashScene.h"
#include "engine/io/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/GLView.h"
#include "tools/devserver/DevServer.h"

namespace {

using Startup = GameTest;

// Looks through the scene's direct children. A null scene gives null, so the function can be
// polled while no scene is running.
Loading* loadingLayer(engine::Scene* s) {
    if (!s) return nullptr;
    for (engine::Node* c : s->getChildren())
        if (auto* l = dynamic_cast<Loading*>(c)) return l;
    return nullptr;
}

TEST_F(Startup, FreshInstallReachesTheOpeningWithOneHandOverAfterTheEleventhPicture) {
    runScene(SplashScene::scene());
    seconds(1.9);
    // Together with the wait below, this places the change to the loading between 1.9 and 2.1
    // seconds after the start.
    EXPECT_EQ(loadingLayer(running()), nullptr);
    ASSERT_TRUE(runUntil([&] { return loadingLayer(running()) != nullptr; }, 0.2));
    Loading* loading = loadingLayer(running());
    // The hand-over replaces the loading's scene while the test still uses the layer, so this
    // reference keeps it alive.
    engine::RefPtr<Loading> keep(loading);
    ASSERT_TRUE(runUntil([&] { return logs.count("テクスチャ非同期読み込み完了") > 0; }, 5.0));
    EXPECT_EQ(loading->getLoadedCount(), 11);
    double done = engine::Director::getInstance().getFrameTime();
    // Eleven more callbacks arrive during the hold (pictures asked for again): the twelfth and
    // later ones hand over nothing.
    loading->onEnterTransitionDidFinish();
    // 11 from the first round and 11 from the second make 22, which proves that the repeated
    // callbacks did arrive.
    ASSERT_TRUE(runUntil([&] { return loading->getLoadedCount() == 22; }, 2.0));
    ASSERT_TRUE(runUntil([&] { return Opening::getRunning() != nullptr; }, 5.0));
    EXPECT_TRUE(Opening::getRunning()->isFirstStart());
    double handedOver = engine::Director::getInstance().getFrameTime();
    // Measured from the first completion, so the second round neither shortens nor restarts the
    // hold of three seconds. Two frames of tolerance cover the polling.
    EXPECT_NEAR(handedOver - done, 3.0, 2 * kFrame);
    // Leaves time for a second hand-over to show itself before the log lines are counted.
    seconds(5);
    EXPECT_EQ(logs.count("テクスチャ非同期読み込み完了"), 1u);
    EXPECT_EQ(logs.count("__callBackTextStart"), 1u);
    EXPECT_FALSE(logs.contains("MainGame::onEnter"));
    // A first start preloads the opening music and resets the badges.
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    bool preloaded = false;
    for (auto& c : rec->callsOf("preloadBackgroundMusic")) preloaded |= c.path == "Sounds/bgm_op.mp3";
    EXPECT_TRUE(preloaded);
}

TEST_F(Startup, ClearedSaveAtLevelOneGoesToTheMainGame) {
    // The recorded clear is what tells this save at level 1 from a fresh one.
    common::DataManager::getInstance()->addTotalGameClear();
    runScene(Loading::createScene());
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 10.0));
    EXPECT_FALSE(logs.contains("Opening:"));
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    for (auto& c : rec->callsOf("preloadBackgroundMusic")) EXPECT_NE(c.path, "Sounds/bgm_op.mp3");
}

// The recording bridge with every host call also written to the log, so the log holds one
// ordered account of the game's lines and its calls to the host.
class LoggingHostBridge : public Ext::RecordingHostBridge {
public:
    void showLocalNotification(const std::string& text, int delay, int id) override {
        // The base has to record the call first, because logLast describes the newest entry of its
        // list.
        RecordingHostBridge::showLocalNotification(text, delay, id);
        logLast();
    }
    void cancelLocalNotification(int id) override {
        RecordingHostBridge::cancelLocalNotification(id);
        logLast();
    }

private:
    void logLast() { engine::log("host: %s", Ext::describe(calls().back()).c_str()); }
};

// The configuration's answer comes from the HTTP client's thread: waits for it in real time,
// delivering main-thread posts as a frame does, without moving the game clock.
bool configurationAnswered() {
    // The steady clock runs in real time, so the limit of 15 seconds holds while the game's clock
    // stands still.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Both counts must reach zero: the answer passes from the client's thread to a post for the
    // main thread, so a finished request alone does not mean that the callback has run.
    while (engine::HttpClient::getInstance().pendingCount() > 0 ||
           engine::MainThreadQueue::getInstance().pending() > 0) {
        engine::MainThreadQueue::getInstance().drain();
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Leaves the processor to the client's thread between two checks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A launch with the process-wide configuration client pointed at url, put back afterwards.
struct ConfigService {
    // Clears the shared client, so no configuration of an earlier test remains. It must be
    // constructed before the launch, which is when the address is needed.
    explicit ConfigService(const std::string& url) {
        Ads::Nimbet::getInstance().clear();
        setenv("ORVANE_CONFIG_URL", url.c_str(), 1);
    }
    // Runs on a failed ASSERT too, since that returns from the test body.
    ~ConfigService() {
        unsetenv("ORVANE_CONFIG_URL");
        Ads::Nimbet::getInstance().clear();
    }
};

// Compares the steps of launch, the configuration's answer, background and foreground as separate
// lists, so a step that slips from one stage into another is noticed.
TEST_F(Startup, LaunchBackgroundAndForegroundRunTheirStepsInOrder) {
    auto bridge = std::make_unique<LoggingHostBridge>();
    // Installed before the app starts, so that the cancel call made during launch is in the log.
    Ext::HostBridge::install(std::move(bridge));
    engine::GLView::configure(true, 0.6f);
    struct ViewGone {
        // Destroys the view on each way out of the test. It is declared before the app, so it runs
        // after the app's destructor.
        ~ViewGone() { engine::GLView::destroy(); }
    } viewGone;
    // With the service gone the game starts on the defaults: the callback gets 601.
    std::string stoppedUrl;
    {
        // Started to obtain an address and stopped at the end of the block, so the later request
        // finds no listener there.
        devserver::DevServer gone(devserver::Options{});
        std::string error;
        ASSERT_NE(gone.start(error), 0) << error;
        stoppedUrl = gone.baseUrl();
    }
    ConfigService service(stoppedUrl);
    AppDelegate app;
    auto& director = engine::Director::getInstance();
    // A value the launch has to change; the later check for 1/60 would otherwise prove little.
    director.setAnimationInterval(1.0);
    // Picks the watched lines in log order and then empties the log, so each call returns the
    // steps since the one before.
    auto account = [&] {
        std::vector<std::string> steps;
        for (const std::string& line : logs.lines())
            for (const char* step : {"getWinSize:", "デヴァイスの幅:", "Nimbet",
                                     "loadNimbetCallBack:", "AdManager::", "host: ", "SimFunc::setLocalNotification"})
                if (line.rfind(step, 0) == 0) steps.push_back(line);
        logs.clear();
        return steps;
    };

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Launch does not wait for the configuration.
    EXPECT_EQ(account(), (std::vector<std::string>{
                             "getWinSize:[640.000000]x[1136.000000]",
                             "デヴァイスの幅:640.000000 デヴァイスの高さ:1136.000000",
                             "host: cancelLocalNotification(1)",
                         }));
    // The sound effects are preloaded by the configuration's callback, so not yet.
    auto* early = engine::Audio::recording();
    // The audio engine may not exist yet, which also means that no effect has been loaded.
    EXPECT_TRUE(!early || early->callsOf("preloadEffect").empty());
    ASSERT_TRUE(configurationAnswered());
    EXPECT_EQ(account(), (std::vector<std::string>{
                             "Nimbet load failure",
                             "loadNimbetCallBack:601",
                             "AdManager::initMovieAd videoOrder[video_1]",
                             "AdManager::getDeliveryAspId:video_1",
                             "AdManager::initMovieAd adViewMovieID[11]",
                         }));
    EXPECT_EQ(Ads::Nimbet::getInstance().getAdNetwork("5", 0), -99);
    ASSERT_NE(engine::GLView::get(), nullptr);
    EXPECT_EQ(engine::GLView::get()->getName(), "SimOrvaneEn");
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(common::DataManager::getInstance()->getDeviceDefaultHeight(), 1136.0f);
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_FALSE(rec->callsOf("preloadEffect").empty());
    frames(1);
    ASSERT_NE(running(), nullptr);
    bool splash = false;
    for (engine::Node* c : running()->getChildren()) splash |= dynamic_cast<SplashScene*>(c) != nullptr;
    EXPECT_TRUE(splash);

    // Away with three scratch lives: the reminder comes when the two missing ones are back.
    common::DataManager::getInstance()->setScratchLife(3);
    background();
    EXPECT_FALSE(director.isAnimationRunning());
    EXPECT_EQ(rec->callsOf("pauseBackgroundMusic").size(), 1u);
    // The old reminder is cancelled before the new one is set, both under id 1, so they do not
    // pile up.
    EXPECT_EQ(account(), (std::vector<std::string>{
                             "host: cancelLocalNotification(1)",
                             "host: showLocalNotification(\"Your Lucky Scratch-off is back!\", 1200, 1)",
                             "SimFunc::setLocalNotification",
                         }));
    foreground();
    EXPECT_TRUE(director.isAnimationRunning());
    EXPECT_EQ(rec->callsOf("resumeBackgroundMusic").size(), 1u);
    EXPECT_EQ(account(), (std::vector<std::string>{"host: cancelLocalNotification(1)"}));

    // With every life there, going away schedules nothing.
    common::DataManager::getInstance()->setScratchLife(5);
    background();
    foreground();
    // One cancel for the whole round trip, against two in the round trip with lives missing.
    EXPECT_EQ(account(), (std::vector<std::string>{"host: cancelLocalNotification(1)"}));
}

TEST_F(Startup, TheConfigurationFromTheServiceArrivesAfterLaunchAndIsKept) {
    // The space in the version has to reach the service escaped, as the %20 in the request's
    // target below shows.
    Ext::RecordingHostBridge::install()->setHostValues("1.0 beta", "u-1");
    engine::GLView::configure(true, 0.6f);
    struct ViewGone {
        ~ViewGone() { engine::GLView::destroy(); }
    } viewGone;
    devserver::Options options;
    // The server expects the credential this build carries; the check that the request was
    // accepted depends on it.
    options.credential = engine::buildSetting(engine::BuildSetting::ConfigCredential);
    devserver::DevServer server(options);
    std::string error;
    ASSERT_NE(server.start(error), 0) << error;
    ConfigService service(server.baseUrl());
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(configurationAnswered());

    std::vector<std::string> steps;
    for (const std::string& line : logs.lines())
        if (line.rfind("Nimbet", 0) == 0 || line.rfind("loadNimbetCallBack:", 0) == 0) steps.push_back(line);
    std::string parseError;
    // Parsing the body and dumping it again gives the same form as the logged text, whatever the
    // spacing of the original.
    const std::string dump = engine::Json::parse(devserver::DevServer::defaultConfigBody(), parseError).dump();
    EXPECT_EQ(steps, (std::vector<std::string>{"Nimbet ResponseCode200", "Nimbet:parse json\n" + dump,
                                               "Nimbet:新規バージョンを追加しました", "loadNimbetCallBack:200",
                                               "Nimbet load success"}));
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].accepted);
    EXPECT_EQ(seen[0].target, "/nimBet/Applications/getInfo?unique_id=u-1&platform_id=2&version_no=1.0%20beta");

    const Ads::Nimbet& config = Ads::Nimbet::getInstance();
    EXPECT_EQ(config.getAdNetwork("5", 0), 1);
    EXPECT_EQ(config.getFrequency("5", 0), 30);
    EXPECT_EQ(config.getAdNetwork("5", 1), 11);
    // Removes the lines of the launch, so the status line found next comes from the call in
    // between.
    logs.clear();
    EXPECT_FALSE(common::DataManager::isAppStatusInReview());
    EXPECT_TRUE(logs.contains("DataManager::isAppStatusInReview status[1]"));
}

}  // namespace
