// The real game killed right after each of its commits around the daily bonus of a returning
// player's launch: today's flag, the day count and the Mope Bell are left all three or none, and
// the next launch of the same day ends with exactly one grant.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "engine/io/UserDefault.h"
#include "tools/gamerun/GameChild.h"

namespace {

namespace fs = std::filesystem;

// 5 March 2024, 12:00 UTC: the same local day in any zone the test runs in for a minute.
constexpr const char* kEpoch = "1709640000";
constexpr int kMaxCommits = 200;

using gamerun::gameBinary;
using gamerun::runGame;

// The keys of the grant as one row each: today's flag (any day's, there is one), the day count
// and the Mope Bells held.
struct Grant {
    int flags = 0, days = 0, bells = 0;
};

Grant readGrant(const fs::path& store) {
    Grant g;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        auto query = [db](const char* sql) {
            sqlite3_stmt* st = nullptr;
            int out = 0;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                out = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            return out;
        };
        g.flags = query("SELECT COUNT(*) FROM data WHERE key LIKE 'sim\\_daily\\_bonus\\_%' ESCAPE '\\' AND value = 1");
        g.days = query("SELECT value FROM data WHERE key = 'sim_total_app_launch'");
        g.bells = query("SELECT value FROM data WHERE key = 'simExpAppear'");
    }
    sqlite3_close(db);
    return g;
}

class DailyBonusKill : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("orvane-daily-kill-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "seed");
        ASSERT_TRUE(fs::exists(gameBinary())) << gameBinary();
        // A returning player who has not had today's bonus.
        engine::UserDefault::openAt((root / "seed" / "UserDefault.sqlite").string());
        common::DataManager::getInstance()->setMainCharacterLevel(2);
        engine::UserDefault::reset();
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path freshData() {
        fs::path dir = root / "run";
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(root / "seed" / "UserDefault.sqlite", dir / "UserDefault.sqlite");
        return dir;
    }
    int play(const fs::path& data, int killAfter, const char* epoch = kEpoch) {
        std::vector<std::string> args{gameBinary().string(), "--headless", "--data-dir", data.string(),
                                      "--run-seconds",       "9",          "--seed",     "5",
                                      "--start-epoch",       epoch};
        if (killAfter > 0) {
            args.push_back("--kill-after-commits");
            args.push_back(std::to_string(killAfter));
        }
        return runGame(args);
    }
    fs::path root;
};

TEST_F(DailyBonusKill, TheGrantIsWholeOrAbsentAndTheNextLaunchGrantsOnce) {
    bool granted = false;
    int afterGrant = 0;
    for (int n = 1; n <= kMaxCommits && afterGrant < 3; ++n) {
        SCOPED_TRACE("killed after commit " + std::to_string(n));
        fs::path data = freshData();
        int status = play(data, n);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const Grant left = readGrant(data / "UserDefault.sqlite");
        const bool whole = left.flags == 1 && left.days == 1 && left.bells == 1;
        const bool none = left.flags == 0 && left.days == 0 && left.bells == 0;
        ASSERT_TRUE(whole || none) << "flag " << left.flags << ", days " << left.days << ", bells " << left.bells;
        granted = granted || whole;
        if (granted) ++afterGrant;
        // Around the grant: the same day's next launch leaves exactly one.
        if (whole || n % 8 == 0) {
            status = play(data, 0, "1709640600");
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            const Grant after = readGrant(data / "UserDefault.sqlite");
            EXPECT_EQ(after.flags, 1);
            EXPECT_EQ(after.days, 1);
            EXPECT_EQ(after.bells, 1);
        }
    }
    EXPECT_TRUE(granted) << "no kill fell after the grant";
}

}  // namespace
