// A day of autoplay on the virtual clock, in process, launched the way the headless executable
// launches the game: the footprint (the process's resident memory and the engine's live counts)
// must stay level, the field loop must keep going, and the log must hold no error line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "Classes/Autoplay.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/MainGame.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/GLView.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "tools/gamerun/LogErrors.h"

namespace {

constexpr int kHours = 24;
// 5 March 2024, 12:00 UTC.
constexpr double kEpoch = 1709640000.0;

// The engine's live counts, each the largest seen over an hour of per-second samples.
enum Count { Prey, Items, TakenItems, Nodes, Timers, Actions, Listeners, Observers, Textures, Frames, kCounts };
constexpr const char* kCountNames[kCounts] = {"prey",    "items",     "taken items", "scene nodes", "timers",
                                              "actions", "listeners", "observers",   "textures",    "sprite frames"};

struct Hour {
    std::array<std::size_t, kCounts> peak{};
    long rssKb = 0;
    int itemsCollected = 0;
};

constexpr double kRssSlopeKbPerHour = 64;

double rssSlopeKbPerHour(const std::vector<Hour>& hours) {
    std::vector<double> slopes;
    // Hour by hour: one step (a cache filling mid-run) is one change of many, a leak is in each.
    for (std::size_t a = 2; a + 1 < hours.size(); ++a)
        slopes.push_back(static_cast<double>(hours[a + 1].rssKb - hours[a].rssKb));
    if (slopes.empty()) return 0;
    std::nth_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(slopes.size() / 2), slopes.end());
    return slopes[slopes.size() / 2];
}

std::size_t countNodes(const engine::Node* n) {
    std::size_t c = 1;
    for (const engine::Node* child : n->getChildren()) c += countNodes(child);
    return c;
}

long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::array<std::size_t, kCounts> sample() {
    std::array<std::size_t, kCounts> c{};
    auto& director = engine::Director::getInstance();
    if (MainGame* game = MainGame::getRunning()) {
        for (const engine::Node* n : game->getChildren()) {
            if (n->getTag() == MainGameContract::kTagEnemy) ++c[Prey];
            else if (n->getTag() == MainGameContract::kTagExpItem) ++c[Items];
            else if (n->getTag() == MainGameContract::kTagExpItemTaken) ++c[TakenItems];
        }
    }
    if (engine::Scene* scene = director.getRunningScene()) c[Nodes] = countNodes(scene);
    c[Timers] = director.getScheduler().timerCount();
    c[Actions] = director.getActionManager().getNumberOfRunningActions();
    c[Listeners] = engine::EventDispatcher::getInstance().listenerCount();
    for (const char* name : Notify::kAll) c[Observers] += engine::NotificationCenter::getInstance().observerCount(name);
    c[Textures] = engine::Texture2D::liveCount();
    c[Frames] = engine::SpriteFrameCache::getInstance().size();
    return c;
}

// The store's folder: memory-backed when the machine has one (this run measures memory and the
// log, not the disk), else the temporary folder.
std::filesystem::path scratchFolder() {
    std::error_code ec;
    std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        dir = scratchFolder() / ("orvane-soak-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        options.headless = true;
        options.autoplay = true;
        options.dataDir = dir.string();
        options.seed = 11;
        options.startEpoch = kEpoch;
        // As runApplication does for --headless --autoplay --seed 11 --start-epoch kEpoch.
        engine::Random::getInstance().seed(*options.seed);
        engine::Clock::getInstance().useVirtualTime(*options.startEpoch);
        engine::GLView::configure(true, options.windowScale);
        app.setOptions(options);
        ASSERT_TRUE(engine::platformSetUp(options));
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        engine::platformAfterLaunch(options);
    }

    void TearDown() override {
        Autoplay::getInstance().stop();
        engine::Director::getInstance().reset();
        engine::platformTearDown();
        engine::GLView::destroy();
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::NotificationCenter::getInstance().clear();
        engine::TextureCache::getInstance().waitForWorker();
        engine::MainThreadQueue::getInstance().clear();
        engine::AutoreleasePool::getInstance().clear();
        std::filesystem::remove_all(dir);
        engine::setLogToStderr(true);
    }

    std::filesystem::path dir;
    engine::AppOptions options;
    AppDelegate app;
};

TEST_F(Soak, ADayOfAutoplayKeepsALevelFootprintAndALogWithoutErrors) {
    // Time scale 1: a frame costs little next to what happens in it (summons, collections, store
    // writes, content reads), so coarser frames would save almost nothing and change the timing.
    engine::HeadlessDriver driver(1.0);
    engine::LogCapture logs;
    std::vector<Hour> hours(kHours);
    std::vector<std::string> errors;
    std::size_t lines = 0;
    std::set<std::string> formsReached;
    auto* data = common::DataManager::getInstance();
    for (int h = 0; h < kHours; ++h) {
        Hour& hour = hours[static_cast<std::size_t>(h)];
        const int collectedBefore = data->getTotalExpItem();
        for (int s = 0; s < 3600; ++s) {
            driver.run(1.0);
            auto counts = sample();
            for (int k = 0; k < kCounts; ++k) hour.peak[k] = std::max(hour.peak[k], counts[k]);
        }
        hour.rssKb = residentKb();
        hour.itemsCollected = data->getTotalExpItem() - collectedBefore;
        // The capture is read and emptied every hour, so it stays small itself.
        for (const std::string& line : logs.lines()) {
            ++lines;
            if (gamerun::isErrorLine(line) && errors.size() < 20)
                errors.push_back("hour " + std::to_string(h + 1) + ": " + line);
            if (line.rfind("スチル図鑑開放[", 0) == 0) formsReached.insert(line);
        }
        logs.clear();
    }

    std::printf("hour  rss KB  collected");
    for (const char* name : kCountNames) std::printf("  %s", name);
    std::printf("\n");
    for (int h = 0; h < kHours; ++h) {
        const Hour& hour = hours[static_cast<std::size_t>(h)];
        std::printf("%4d  %6ld  %9d", h + 1, hour.rssKb, hour.itemsCollected);
        for (int k = 0; k < kCounts; ++k)
            std::printf("  %*zu", static_cast<int>(std::string(kCountNames[k]).size()), hour.peak[k]);
        std::printf("\n");
    }
    std::printf("%zu log lines, resident memory %+.0f KB a game hour\n", lines, rssSlopeKbPerHour(hours));

    EXPECT_TRUE(errors.empty()) << "first error lines:\n"
                                << [&] {
                                       std::string all;
                                       for (auto& e : errors) all += "  " + e + "\n";
                                       return all;
                                   }();

    // The raising loop went round: the questions were answered both ways (forms of both branches)
    // and the game was cleared and restarted.
    EXPECT_GE(formsReached.size(), 8u);
    for (const char* form : {"スチル図鑑開放[4a]", "スチル図鑑開放[4b]"}) EXPECT_TRUE(formsReached.count(form)) << form;
    EXPECT_GE(data->getTotalGameClear(), 1);

    // The field loop kept going all day: items were collected in every hour.
    for (int h = 0; h < kHours; ++h)
        EXPECT_GT(hours[static_cast<std::size_t>(h)].itemsCollected, 0) << "hour " << h + 1;

    // Level, not growing: the second half of the day never goes beyond the first half's peaks
    // (with a little room for an unlucky moment). A pile-up of one timer, action, node or item
    // per wave would add over a thousand.
    auto peakOver = [&](int from, int to, auto value) {
        decltype(value(hours[0])) best{};
        for (int h = from; h < to; ++h) best = std::max(best, value(hours[static_cast<std::size_t>(h)]));
        return best;
    };
    // A pile-up stays once it is there, so the second half is judged by its second-highest hour:
    // a single busy moment (a daily bonus stacked over the restart question as a new field opens
    // after an ending) is not growth.
    auto secondPeak = [&](int from, int to, auto value) {
        std::vector<std::size_t> peaks;
        for (int h = from; h < to; ++h) peaks.push_back(value(hours[static_cast<std::size_t>(h)]));
        std::sort(peaks.rbegin(), peaks.rend());
        return peaks.size() > 1 ? peaks[1] : peaks[0];
    };
    for (int k = 0; k < kCounts; ++k) {
        auto of = [k](const Hour& hr) { return hr.peak[k]; };
        std::size_t first = peakOver(0, kHours / 2, of), second = secondPeak(kHours / 2, kHours, of);
        EXPECT_LE(second, first + first / 10 + 4) << kCountNames[k];
    }
    // Memory: resident memory may grow by steps (an arena, a cache filling) but not steadily. The
    // slope is the median of the hour-to-hour changes after the warm-up, so one step, even in
    // the middle of the day, does not count and a steady leak does: a hundred bytes per collected item (about 3000 an
    // hour) grows it by some 300 KB a game hour.
    EXPECT_LE(rssSlopeKbPerHour(hours), kRssSlopeKbPerHour) << "resident memory grows steadily";
    // Overlapping waves may bring one wave more than the limit of 16 onto the field, no more.
    EXPECT_LE(peakOver(0, kHours, [](const Hour& hr) { return hr.peak[Prey]; }), 33u);
}

// The soak's notion of an error, on lines the engine and the game really write.
TEST(SoakErrorLines, FailuresAreErrorsAndTheGamesOwnStepsAreNot) {
    struct Case {
        const char* line;
        bool error;
    };
    const Case cases[] = {
        {"UserDefault: \"/d/UserDefault.sqlite\" is unusable (file is not a database); moved it to "
         "\"/d/UserDefault.sqlite.corrupt-20240305-120000\" and starting from defaults",
         true},
        {"UserDefault: cannot write \"sim_total_exp_item\": database is locked", true},
        {"SpriteFrameCache: no sprite frame \"exp_item00.png\"", true},
        {"Sprite: missing picture \"ccbResources/spacer.png\"; drawing a placeholder", true},
        {"TextureCache: no picture \"ccbResources/TextBox/Characters/yua/yua.png\"", true},
        {"ccbItems/MainGame.ccbi:12: no sprite frame \"wall.png\" (is its sheet listed with sheet = ...?)", true},
        {"Director::runWithScene: a scene is already running; replacing it", true},
        {"ccbItems/MainGame.ccbi: the root is not a MainGame (is it \"class = MainGame\"?); no MainGame", true},
        {"ccbItems/Loading.ccbi: could not be read; no Loading", true},
        {"Nimbet load failure", false},
        {"HttpClient: request \"Nimbet\" failed: Failed to connect to 127.0.0.1 port 18443 after 0 ms: Couldn't "
         "connect to server",
         false},
        {"TeamAds load failure", false},
        {"HttpClient: request \"TeamAds\" failed: Failed to connect to 127.0.0.1 port 18443 after 0 ms: Couldn't "
         "connect to server",
         false},
        {"HttpClient: request \"other\" failed: HTTP 404", true},
        {"ZipReader: \"/d/TeamAdsEn.zip\": corrupt archive: Not a zip archive", true},
        {"MainGame: ending 1 (\"gameclear_7a\") is not available yet", true},
        {"MenuLayer::onScratch: the scratch card is not available yet; no life is spent", true},
        {"__callBackClose:: non _handler", false},
        {"召喚上限:16, 今のエモノ数:3, 召喚回数:13", false},
        {"ダイアログ表示中なので経験値アイテムはゲットできない", false},
    };
    for (const Case& c : cases) EXPECT_EQ(gamerun::isErrorLine(c.line), c.error) << c.line;
}

}  // namespace
