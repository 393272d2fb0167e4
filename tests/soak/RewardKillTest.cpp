// What the item and quest dialogs store together survives a kill together: the real game, killed
// right after each of its commits in turn around a tap that pays, leaves a store with all of it
// or none. A cleared quest's experience-advent item and its mark; a bought item and its points.
// The run after a kill pays a quest reward once in all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/PointManager.h"
#include "engine/base/Clock.h"
#include "engine/io/UserDefault.h"
#include "tools/gamerun/GameChild.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuest = "APP_LAUNCH_3";  // an "ItemNo0" quest with count 1
constexpr const char* kReceived = "sim_quest_item_received_APP_LAUNCH_3";
constexpr const char* kHeld = "simExpAppear";
// Design units from the bottom left: the menu's quests button, then the second quest of the list.
constexpr const char* kQuestTaps = "at 8 tap 447 66\nat 10 tap 295 559\n";
// The menu's items button, the lantern's buy button, then the question's buy button.
constexpr const char* kBuyTaps = "at 8 tap 320 66\nat 10 tap 210 586\nat 12 tap 450 432\n";
constexpr int kLanternPrice = 5;
constexpr int kStartPoints = 10;
constexpr int kMaxCommits = 400;

using gamerun::gameBinary;
using gamerun::runGame;

// An integer of the store (0 when absent), read through a connection of its own.
int readInt(const fs::path& store, const char* key) {
    sqlite3* db = nullptr;
    int out = 0;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class RewardKill : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("orvane-reward-kill-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "seed");
        ASSERT_TRUE(fs::exists(gameBinary())) << gameBinary();
        // A returning player whose three-launch quest is cleared and not yet paid.
        engine::UserDefault::openAt((root / "seed" / "UserDefault.sqlite").string());
        auto* d = common::DataManager::getInstance();
        d->setMainCharacterLevel(2);
        for (int i = 0; i < 3; ++i) d->addTotalAppLaunch();
        d->setFirstItemExpAppear(true);  // the lantern's first, free buy is behind
        common::PointManager::setAddPoint(kStartPoints);
        // Today's bonus already taken: its dialog would cover the list and bring a Mope Bell.
        engine::Clock::getInstance().useVirtualTime(1709640000.0);
        d->setGrantDailyBonus(true);
        engine::Clock::getInstance().useWallTime();
        engine::UserDefault::reset();
        std::ofstream(root / "quest.txt") << kQuestTaps;
        std::ofstream(root / "buy.txt") << kBuyTaps;
    }
    void TearDown() override { fs::remove_all(root); }

    // A fresh copy of the seed store in its own folder.
    fs::path freshData(const std::string& name) {
        fs::path dir = root / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(root / "seed" / "UserDefault.sqlite", dir / "UserDefault.sqlite");
        return dir;
    }
    int play(const fs::path& data, int killAfter, const char* taps = "quest.txt") {
        std::vector<std::string> args{gameBinary().string(),  "--headless",    "--data-dir", data.string(), "--input",
                                      (root / taps).string(), "--run-seconds", "14",         "--seed",      "3",
                                      "--start-epoch",        "1709640000"};
        if (killAfter > 0) {
            args.push_back("--kill-after-commits");
            args.push_back(std::to_string(killAfter));
        }
        return runGame(args);
    }

    fs::path root;
};

TEST_F(RewardKill, TheRewardAndItsMarkAreKeptTogetherAndPaidOnce) {
    // Unkilled, the taps pay the reward once.
    {
        fs::path data = freshData("whole");
        int status = play(data, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_EQ(readInt(data / "UserDefault.sqlite", kReceived), 1) << "the taps did not reach " << kQuest;
        ASSERT_EQ(readInt(data / "UserDefault.sqlite", kHeld), 1);
    }
    // Killed after each commit in turn, until the kill falls after the payment.
    bool paidBeforeAKill = false;
    bool unpaidBeforeAKill = false;
    for (int n = 1; n <= kMaxCommits && !paidBeforeAKill; ++n) {
        fs::path data = freshData("killed");
        int status = play(data, n);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "commit " << n << ": " << status;
        const fs::path store = data / "UserDefault.sqlite";
        const int received = readInt(store, kReceived);
        const int held = readInt(store, kHeld);
        ASSERT_EQ(held, received) << "killed after commit " << n << ": the mark and the item went apart";
        (received ? paidBeforeAKill : unpaidBeforeAKill) = true;
        if (!received && n % 10 != 0) continue;
        // The next run taps again: the reward is paid once in all.
        status = play(data, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(readInt(store, kReceived), 1) << "after a kill at commit " << n;
        EXPECT_EQ(readInt(store, kHeld), 1) << "after a kill at commit " << n;
    }
    EXPECT_TRUE(unpaidBeforeAKill);
    EXPECT_TRUE(paidBeforeAKill) << "no kill fell after the payment within " << kMaxCommits << " commits";
}

TEST_F(RewardKill, ABoughtItemAndItsPriceAreKeptTogether) {
    {
        fs::path data = freshData("whole");
        int status = play(data, 0, "buy.txt");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_EQ(readInt(data / "UserDefault.sqlite", kHeld), 1) << "the taps did not buy the lantern";
        ASSERT_EQ(readInt(data / "UserDefault.sqlite", "sim_point"), kStartPoints - kLanternPrice);
    }
    bool bought = false;
    for (int n = 1; n <= kMaxCommits && !bought; ++n) {
        fs::path data = freshData("killed");
        int status = play(data, n, "buy.txt");
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "commit " << n << ": " << status;
        const int held = readInt(data / "UserDefault.sqlite", kHeld);
        const int points = readInt(data / "UserDefault.sqlite", "sim_point");
        ASSERT_EQ(points + held * kLanternPrice, kStartPoints)
            << "killed after commit " << n << ": " << held << " held with " << points << " points";
        bought = held == 1;
    }
    EXPECT_TRUE(bought) << "no kill fell after the buy within " << kMaxCommits << " commits";
}

}  // namespace
