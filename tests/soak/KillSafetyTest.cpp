// The headless game killed with SIGKILL at seeded moments, run after run on one data folder.
//
// While a run plays, the test reads the store beside it (a second SQLite connection, as WAL
// allows) and keeps the last committed counters it saw. After each kill a copy of the store as
// the dead process left it (database and write-ahead log) must pass PRAGMA integrity_check and
// hold at least what was seen committed; the next run must start from at least those values
// (the game itself reopens the original and recovers its log); and within a run no counter ever
// goes down. The counters are the totals, the level, each prey kind's defeats and the point
// balance (kWatched).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/PointManager.h"
#include "engine/io/UserDefault.h"
#include "tools/gamerun/GameChild.h"
#include "tools/gamerun/LogErrors.h"

namespace {

namespace fs = std::filesystem;
using Counters = std::map<std::string, int>;

constexpr int kKilledRuns = 10;
constexpr double kEpoch = 1709640000.0;
// Each run starts three hours after the previous one started: more than any run plays, so the
// field fills at entry.
constexpr double kRunSpacing = 3 * 3600;

using gamerun::gameBinary;

// What is read of the store, none of which may go back: the totals the game only ever adds to,
// the defeats of each prey kind, the level (1 when absent) and the point balance. The balance
// starts at kStartPoints and only grows in these runs (autoplay buys nothing), so a kill that
// loses or tears its row shows as a balance gone back.
constexpr const char* kWatched[] = {"sim\\_total\\_%", "tapCountKey\\_%", "sim\\_main\\_character\\_level",
                                    "sim\\_point"};
constexpr int kStartPoints = 120;
constexpr const char* kTapCountPrefix = "tapCountKey_";

int defaultOf(const std::string& key) { return key == "sim_main_character_level" ? 1 : 0; }

std::string watchedQuery() {
    std::string sql = "SELECT key, value FROM data WHERE";
    const char* joint = " ";
    for (const char* pattern : kWatched) {
        sql += joint + std::string("key LIKE '") + pattern + "' ESCAPE '\\'";
        joint = " OR ";
    }
    return sql;
}

// Counters from the store at path, or nothing when it cannot be read yet (absent, being created,
// busy). With integrity set, also runs PRAGMA integrity_check and stores its answer there.
std::optional<Counters> readCounters(const fs::path& path, std::string* integrity = nullptr) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 200);
    std::optional<Counters> out;
    sqlite3_stmt* st = nullptr;
    if (integrity) {
        *integrity = "(no answer)";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            *integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (sqlite3_prepare_v2(db, watchedQuery().c_str(), -1, &st, nullptr) == SQLITE_OK) {
        Counters c;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            c[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        if (rc == SQLITE_DONE) out = std::move(c);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Every counter of earlier is at least as high in later; the keys that went back, described.
std::string wentBack(const Counters& earlier, const Counters& later) {
    std::string out;
    for (const auto& [key, value] : earlier) {
        auto it = later.find(key);
        int after = it == later.end() ? defaultOf(key) : it->second;
        if (after < value) out += " " + key + " " + std::to_string(value) + " -> " + std::to_string(after);
    }
    return out;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game as a child process; killed when the handle goes without a verdict.
class GameProcess {
public:
    explicit GameProcess(const std::vector<std::string>& args) : _pid(gamerun::spawnQuiet(args)) {}
    ~GameProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return _pid > 0; }
    // SIGKILL, then the wait status.
    int kill() {
        ::kill(_pid, SIGKILL);
        return wait();
    }
    int wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
        return status;
    }
    // True, with the wait status, once the process has ended by itself.
    bool ended(int& status) {
        if (::waitpid(_pid, &status, WNOHANG) != _pid) return false;
        _pid = -1;
        return true;
    }

private:
    pid_t _pid = -1;
};

class KillSafety : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("orvane-kill-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "logs");
        store = root / "data" / "UserDefault.sqlite";
        ASSERT_TRUE(fs::exists(gameBinary())) << gameBinary();
        // A balance to keep, written through the game's own store before the first run.
        engine::UserDefault::openAt(store.string());
        common::PointManager::setAddPoint(kStartPoints);
        engine::UserDefault::reset();
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<std::string> gameArgs(int run, double runSeconds) const {
        std::ostringstream epoch;
        epoch.precision(12);
        epoch << kEpoch + run * kRunSpacing;
        return {gameBinary().string(),
                "--headless",
                "--autoplay",
                "--seed",
                std::to_string(100 + run),
                "--data-dir",
                (root / "data").string(),
                "--log",
                logOf(run).string(),
                "--run-seconds",
                std::to_string(runSeconds),
                "--start-epoch",
                epoch.str()};
    }
    fs::path logOf(int run) const { return root / "logs" / ("run-" + std::to_string(run) + ".log"); }

    // The store as a killed process left it, copied aside so that the game, not this test, is the
    // first to reopen the original. Checked for integrity; its counters.
    Counters inspectLeftStore(int run) {
        fs::path copy = root / ("left-" + std::to_string(run));
        fs::create_directories(copy);
        for (const char* suffix : {"", "-wal"}) {
            fs::path from = store.string() + suffix;
            if (fs::exists(from)) fs::copy_file(from, copy / ("UserDefault.sqlite" + std::string(suffix)));
        }
        std::string integrity;
        auto counters = readCounters(copy / "UserDefault.sqlite", &integrity);
        EXPECT_EQ(integrity, "ok") << "run " << run;
        EXPECT_TRUE(counters.has_value()) << "run " << run << ": the store left behind cannot be read";
        return counters.value_or(Counters{});
    }

    void expectNoErrorLines(int run) {
        std::istringstream in(readFile(logOf(run)));
        std::string line;
        int shown = 0;
        while (std::getline(in, line))
            if (gamerun::isErrorLine(line) && shown++ < 5) ADD_FAILURE() << "run " << run << " logged: " << line;
    }

    fs::path root, store;
};

TEST_F(KillSafety, KilledRunsLeaveAWholeStoreAndNoCounterGoesBack) {
    // Kill moments, seeded and counted in the game's own progress, so they do not depend on the
    // machine's speed: a quarter at start-up (up to 20 ms after the launch, while the splash, the
    // loading scene and the hand-over write their first keys), the rest in play (up to 20 ms
    // after the run has collected a drawn number of items).
    std::mt19937 rng(20240305);
    std::bernoulli_distribution duringStartUp(0.25);
    std::uniform_real_distribution<double> killDelay(0.0, 0.02);
    std::uniform_int_distribution<int> itemsBeforeKill(1, 400);
    auto items = [](const Counters& c) { return c.count("sim_total_exp_item") ? c.at("sim_total_exp_item") : 0; };
    Counters left = readCounters(store).value_or(Counters{});  // what the previous run left behind
    ASSERT_EQ(left[common::DataManager::kPointKey], kStartPoints);
    for (int run = 0; run <= kKilledRuns; ++run) {
        const bool last = run == kKilledRuns;  // a last run ends by itself, on the same folder
        const bool startUp = !last && duringStartUp(rng);
        const double delay = killDelay(rng);
        const int target = items(left) + (startUp || last ? 0 : itemsBeforeKill(rng));
        SCOPED_TRACE("run " + std::to_string(run));
        GameProcess game(gameArgs(run, last ? 120.0 : 86400.0));
        ASSERT_TRUE(game.started());

        const auto spawned = std::chrono::steady_clock::now();
        const auto giveUp = spawned + std::chrono::seconds(30);
        std::optional<std::chrono::steady_clock::time_point> killAt;
        bool launched = false;
        std::optional<Counters> seen;
        int status = -1, reads = 0;
        while (true) {
            // The game has opened (and recovered) the store once it logs its launch.
            if (!launched) launched = readFile(logOf(run)).find("getWinSize:") != std::string::npos;
            if (launched) {
                if (auto read = readCounters(store)) {
                    std::string back = wentBack(seen ? *seen : left, *read);
                    EXPECT_EQ(back, "") << (seen ? "went down during the run:"
                                                 : "the run started below what the last one left:");
                    seen = std::move(read);
                    ++reads;
                }
            }
            const auto t = std::chrono::steady_clock::now();
            if (last) {
                if (game.ended(status)) break;
            } else if (!killAt && launched && (startUp || (seen && items(*seen) >= target))) {
                killAt = t + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(delay));
            }
            if (killAt && t >= *killAt) break;
            if (t >= giveUp) {
                ADD_FAILURE() << "the run did not reach " << target << " collected items in 30 s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(killAt ? 500 : 5000));
        }
        const double ranFor = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
        if (last) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        } else {
            status = game.kill();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the run ended before its kill: " << status;
        }

        Counters after = inspectLeftStore(run);
        EXPECT_EQ(wentBack(seen.value_or(left), after), "") << "committed values lost by the kill";
        EXPECT_EQ(wentBack(left, after), "");
        std::printf("run %2d: %-7s after %.3f s (%s), %3d reads beside it, items collected in total %d\n", run,
                    last ? "ended" : "killed", ranFor,
                    last      ? "its end"
                    : startUp ? "start-up"
                              : "in play",
                    reads, items(after));
        left = after;
        expectNoErrorLines(run);
    }
    // No store was ever found damaged and moved aside.
    for (const auto& entry : fs::directory_iterator(root / "data"))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    EXPECT_GT(items(left), 0);
    // The balance and the defeats were watched all along, not absent.
    EXPECT_GE(left[common::DataManager::kPointKey], kStartPoints);
    int defeats = 0;
    for (const auto& [key, value] : left)
        if (key.rfind(kTapCountPrefix, 0) == 0) defeats += value;
    EXPECT_GT(defeats, 0);
}

// The game killed right after each of its store commits in turn, from a store one item short of
// the first level-up: every store left behind holds either the old form with its experience and
// item count moving together, or the new form at level 2 counted from an empty bar. Never a form
// with the other's level, nor experience without its item.
TEST_F(KillSafety, AKillAtAnyCommitOfALevelUpLeavesTheOldOrTheNewForm) {
    constexpr int kItemsBefore = 5;
    engine::UserDefault::openAt(store.string());
    auto* data = common::DataManager::getInstance();
    data->setMainCharacterKey(engine::Value("1"));
    data->setMainCharacterLevel(1);
    data->setExp(57);  // the first level's bar is 60
    for (int i = 0; i < kItemsBefore; ++i) data->addTotalExpItem();
    engine::UserDefault::reset();
    const fs::path seeded = root / "seeded.sqlite";
    fs::copy_file(store, seeded);

    struct Left {
        std::string key;
        int level = 0, exp = 0, items = 0;
    };
    auto readLeft = [&]() {
        engine::UserDefault::openAt(store.string());
        auto* d = common::DataManager::getInstance();
        Left l{d->getMainCharacterKey().asString(), d->getMainCharacterLevel(), d->getCurrentExp(),
               d->getTotalExpItem()};
        engine::UserDefault::reset();
        return l;
    };
    bool sawFullBar = false, sawNewForm = false;
    // One run killed after its n-th commit; checks what it left and answers the items collected.
    auto killedAfter = [&](int commits) {
        SCOPED_TRACE("killed after commit " + std::to_string(commits));
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
        fs::copy_file(seeded, store);
        std::vector<std::string> args = gameArgs(0, 600.0);
        args.push_back("--kill-after-commits");
        args.push_back(std::to_string(commits));
        GameProcess game(args);
        EXPECT_TRUE(game.started());
        const int status = game.wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        const Left l = readLeft();
        const int collected = l.items - kItemsBefore;
        if (l.key == "1" && l.level == 1) {
            EXPECT_EQ(l.exp, 57 + 3 * collected);
            EXPECT_LE(collected, 1);
            sawFullBar = sawFullBar || l.exp == 60;
        } else if (l.key == "2" && l.level == 2) {
            EXPECT_GE(collected, 1);
            EXPECT_EQ(l.exp, 3 * (collected - 1));  // the item that filled the bar gave no surplus
            sawNewForm = true;
        } else {
            ADD_FAILURE() << "form \"" << l.key << "\" at level " << l.level << " with " << l.exp << " experience";
        }
        return collected;
    };
    // A seeded run replays its commits exactly, so the first commit with the item is found by
    // halving; every commit around it (the item, the level-up and what follows) is then a kill.
    int low = 1, high = 16;
    while (killedAfter(high) < 1 && !HasFailure() && high < 4096) {
        low = high + 1;
        high *= 2;
    }
    ASSERT_LT(high, 4096) << "the run collected no item";
    while (low < high && !HasFailure()) {
        const int mid = (low + high) / 2;
        if (killedAfter(mid) >= 1) high = mid;
        else low = mid + 1;
    }
    for (int commits = std::max(1, low - 2); commits <= low + 8 && !HasFailure(); ++commits) killedAfter(commits);
    EXPECT_TRUE(sawFullBar) << "no kill fell between the item and the level-up";
    EXPECT_TRUE(sawNewForm) << "no run reached the level-up";
}

}  // namespace
