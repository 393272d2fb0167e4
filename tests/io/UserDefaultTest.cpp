/*
 * Tests engine::UserDefault, a store of typed settings kept in one SQLite file and reached through
 * a shared instance. The fixture opens it on a file in a folder of its own; tests write through
 * the setters, open the path again and compare what comes back, sometimes reading the table
 * directly with sqlText(). The harder tests fork children that see a read-only mount or are killed
 * between or inside writes, and the parent judges what they report or leave on disk. Each fork
 * happens with the parent's store reset, because SQLite connections must not be carried into a
 * child.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "TempDir.h"
#include "ValuePrint.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

using engine::LogCapture;
using engine::UserDefault;
using engine::Value;
using testing_io::TempDir;

namespace {

// Raw look at the file, beside the store.
std::string sqlText(const std::string& path, const char* sql) {
    // Returns the first column of the first row, and an empty string for a failed open, a failed
    // statement, no row or a NULL. The close stands outside the check because a failed open can
    // still hand back a connection; closing or finalizing a null pointer does nothing in SQLite.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefault::openAt(path); }
    // Runs before the fixture's members are destroyed, so the store lets go of the file before dir
    // removes the folder.
    void TearDown() override { UserDefault::reset(); }
    static UserDefault& store() { return UserDefault::getInstance(); }
    void reopen() { UserDefault::openAt(path); }

    // dir must stay declared before path, whose initializer calls it; members are initialized in
    // order of declaration.
    TempDir dir;
    std::string path = dir.file("UserDefault.sqlite");
};

TEST_F(UserDefaultTest, TypedValuesSurviveReopeningWithTheirType) {
    EXPECT_EQ(store().getIntegerForKey("sim_main_character_level", 1), 1);
    EXPECT_EQ(store().getStringForKey("playing_bgm", "stop"), "stop");
    EXPECT_TRUE(store().getBoolForKey("sim_bgm_enable", true));
    EXPECT_EQ(sqlText(path, "SELECT count(*) FROM data"), "0");  // reading an absent key writes nothing

    store().setBoolForKey("b", true);
    store().setIntegerForKey("i", -2147483647 - 1);
    store().setFloatForKey("device_default_height", 1137.7778f);
    store().setDoubleForKey("d", 0.1);
    // Nine bytes: six for the two Japanese characters in UTF-8, then a zero byte, x and a line
    // feed. Without the length the string would end at the zero byte.
    store().setStringForKey("s", std::string("ねこ\0x\n", 9));
    store().setStringForKey("empty", "");
    reopen();
    EXPECT_EQ(store().getValueForKey("b"), Value(true));
    EXPECT_EQ(store().getValueForKey("i").getType(), Value::Type::INTEGER);
    EXPECT_EQ(store().getIntegerForKey("i"), -2147483647 - 1);
    EXPECT_EQ(store().getValueForKey("device_default_height").getType(), Value::Type::FLOAT);
    EXPECT_EQ(store().getFloatForKey("device_default_height"), 1137.7778f);
    EXPECT_EQ(store().getDoubleForKey("d"), 0.1);
    EXPECT_EQ(store().getStringForKey("s"), std::string("ねこ\0x\n", 9));
    EXPECT_EQ(store().getStringForKey("empty", "default"), "");

    store().setIntegerForKey("i", 5);  // overwrite, also changing nothing else
    store().deleteValueForKey("b");
    reopen();
    EXPECT_EQ(store().getIntegerForKey("i"), 5);
    EXPECT_TRUE(store().getValueForKey("b").isNull());
    EXPECT_TRUE(store().getBoolForKey("b", true));
    store().flush();
    EXPECT_EQ(sqlText(path, "PRAGMA journal_mode"), "wal");
}

// SQLite keeps 64-bit integers: the wide getter reads them whole, the 32-bit one saturates.
TEST_F(UserDefaultTest, WideIntegersReadWholeOrSaturated) {
    // 4102444800 is above INT_MAX, so the narrow getter gives 2147483647 instead of the low 32
    // bits; the int limits themselves and -7 pass unchanged.
    const struct {
        std::int64_t stored;
        int narrow;
    } cases[] = {{4102444800, INT_MAX},
                 {INT64_MAX, INT_MAX},
                 {-4102444800, INT_MIN},
                 {INT64_MIN, INT_MIN},
                 {INT_MAX, INT_MAX},
                 {INT_MIN, INT_MIN},
                 {-7, -7}};
    for (const auto& c : cases) {
        store().setInteger64ForKey("t", c.stored);
        reopen();
        EXPECT_EQ(store().getInteger64ForKey("t"), c.stored);
        EXPECT_EQ(store().getIntegerForKey("t"), c.narrow) << c.stored;
        EXPECT_EQ(store().getValueForKey("t"), Value(c.narrow));
        EXPECT_EQ(sqlText(path, "SELECT type FROM data WHERE key = 't'"), "int");
    }
    store().setStringForKey("t", "12.5");
    EXPECT_EQ(store().getInteger64ForKey("t", 3), 12);
    EXPECT_EQ(store().getInteger64ForKey("absent", -9), -9);
}

TEST_F(UserDefaultTest, ReadingAnotherTypeConvertsLikeValue) {
    store().setIntegerForKey("int", 12);
    store().setStringForKey("word", "abc");
    store().setStringForKey("num", "12.5");
    store().setStringForKey("false", "false");
    store().setDoubleForKey("real", 2.9);
    store().setBoolForKey("yes", true);
    EXPECT_EQ(store().getStringForKey("int"), "12");
    EXPECT_TRUE(store().getBoolForKey("int"));
    EXPECT_EQ(store().getDoubleForKey("int"), 12.0);
    // The key exists, so the default 7 is not used: abc has no number in it and gives 0.
    EXPECT_EQ(store().getIntegerForKey("word", 7), 0);
    EXPECT_TRUE(store().getBoolForKey("word"));
    EXPECT_EQ(store().getDoubleForKey("num"), 12.5);
    EXPECT_EQ(store().getIntegerForKey("num"), 12);
    EXPECT_FALSE(store().getBoolForKey("false", true));
    // Cut toward zero, not rounded: 2.9 gives 2.
    EXPECT_EQ(store().getIntegerForKey("real"), 2);
    EXPECT_EQ(store().getStringForKey("real"), "2.9");
    EXPECT_EQ(store().getIntegerForKey("yes"), 1);
    EXPECT_EQ(store().getStringForKey("yes"), "true");
}

// The bytes of a database made by sql in a scratch file (rollback journal, so it is one file).
std::string databaseBytes(const TempDir& dir, const char* sql) {
    std::string scratch = dir.file("scratch.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The connection is closed before its file is read. The file is then removed, so that the
    // CREATE TABLE of the next call meets an empty database instead of a table that already
    // exists.
    sqlite3_close(db);
    std::string bytes = dir.read("scratch.sqlite");
    std::filesystem::remove(scratch);
    return bytes;
}

TEST_F(UserDefaultTest, UnusableFilesAreMovedAsideAndTheGameStartsFromDefaults) {
    store().setIntegerForKey("kept", 1);
    // 400 values of 200 bytes make 80000 bytes, enough to spread the table over many pages. The
    // size check below makes sure there is something past byte 4096 to damage.
    for (int i = 0; i < 400; ++i) store().setStringForKey("filler" + std::to_string(i), std::string(200, 'x'));
    store().flush();
    // The store is closed before its file is read raw, since in write-ahead mode the latest
    // commits may still sit in the -wal file.
    UserDefault::reset();
    std::string real = dir.read("UserDefault.sqlite");
    ASSERT_GT(real.size(), 8192u);

    std::string damagedPage = real;  // a valid header, a trashed b-tree page
    // The first 4096 bytes, with the database header, stay as they were. From there each byte is
    // the low eight bits of i times 7: 0, 7, 14 and so on, starting at i = 4096.
    for (std::size_t i = 4096; i < damagedPage.size(); ++i) damagedPage[i] = static_cast<char>(i * 7);
    // A table named data of another shape would take every write as a new row and answer stale reads.
    const std::string cases[] = {
        "not a database, just text",
        damagedPage,
        databaseBytes(dir, "CREATE TABLE data(key TEXT NOT NULL, type TEXT NOT NULL, value);"
                           "INSERT INTO data VALUES('kept', 'int', 1)"),
        databaseBytes(dir, "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value, extra);"
                           "INSERT INTO data VALUES('kept', 'int', 1, 0)"),
        databaseBytes(dir,
                      "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value); INSERT INTO data VALUES('kept', 1)"),
        databaseBytes(dir, "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                           "CREATE TABLE accounts(name, balance); INSERT INTO data VALUES('kept', 'int', 1)"),
    };
    // Four of these are valid databases that even hold a row for kept. The last has the key, type
    // and value columns and a primary key, yet is refused too: it is declared WITHOUT ROWID and
    // stands beside an accounts table.
    for (const auto& bytes : cases) {
        // Clears what the round before left, moved-aside files included, so that asideCount counts
        // this round alone.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
        dir.write("UserDefault.sqlite", bytes);
        // Leftover log files of the bad database go with it: replayed into a fresh file they would damage it.
        dir.write("UserDefault.sqlite-wal", "the old write-ahead log");
        dir.write("UserDefault.sqlite-shm", "the old shared memory");
        LogCapture logs;
        reopen();
        EXPECT_TRUE(logs.contains("is unusable")) << (logs.lines().empty() ? "" : logs.lines()[0]);
        EXPECT_TRUE(logs.contains("starting from defaults"));
        EXPECT_EQ(store().getIntegerForKey("kept", 42), 42);
        // Two writes to one key must leave one row, counted below: in a table without a unique key
        // the second would be added beside the first.
        store().setIntegerForKey("fresh", 3);
        store().setIntegerForKey("fresh", 4);
        reopen();
        EXPECT_EQ(store().getIntegerForKey("fresh"), 4);
        EXPECT_EQ(sqlText(path, "SELECT count(*) FROM data"), "1");
        int asideCount = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            // The moved -wal and -shm files share the prefix, so they are skipped here and checked
            // through the name of the main file.
            if (name.rfind("UserDefault.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                ++asideCount;
                EXPECT_EQ(dir.read(name), bytes);
                EXPECT_EQ(dir.read(name + "-wal"), "the old write-ahead log");
                EXPECT_TRUE(std::filesystem::exists(dir.file(name + "-shm")));
            }
        }
        EXPECT_EQ(asideCount, 1);
    }
}

TEST_F(UserDefaultTest, AFolderThatCannotHoldTheFileKeepsSettingsInMemory) {
    // A regular file in place of the parent folder makes the path impossible to create, even for
    // root, whom permission bits would not stop.
    std::string blocker = dir.write("blocker", "a file where a folder should be");
    LogCapture logs;
    UserDefault::openAt(blocker + "/UserDefault.sqlite");
    EXPECT_TRUE(logs.contains("kept in memory"));
    store().setIntegerForKey("k", 9);
    EXPECT_EQ(store().getIntegerForKey("k"), 9);
    EXPECT_EQ(dir.read("blocker"), "a file where a folder should be");
}

// Runs body in a child that sees folder as a read-only mount: a real EROFS, which stops root as
// well, unlike permission bits. The child's report comes back as text; "skip" when this system
// allows no private mount (no mount namespace, even inside a user namespace).
std::string inReadOnlyFolder(const std::string& folder, const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // Ends the child with _exit, so nothing after a reply runs. A normal return would carry
        // the child on through the rest of the test, and its copy of the fixture would delete the
        // folder the parent still uses.
        auto reply = [&](const std::string& text) {
            if (::write(out[1], text.data(), text.size()) < 0) ::_exit(1);
            ::_exit(0);
        };
        if (::unshare(CLONE_NEWNS) != 0) {
            // Unprivileged: become root of a user namespace of our own first.
            uid_t uid = ::getuid();
            // Both ids are read before the new namespace exists; inside it they show as the
            // overflow id until the maps are written.
            gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) reply("skip");
            auto put = [](const char* file, const std::string& text) {
                int fd = ::open(file, O_WRONLY);
                // The kernel takes an id map in one write, so a partial write counts as failure
                // and is not resumed.
                bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                if (fd >= 0) ::close(fd);
                return ok;
            };
            // An unprivileged process may write gid_map only after setgroups is denied, so this
            // comes first.
            put("/proc/self/setgroups", "deny");
            // The three numbers are the first id inside, the first id outside and the count. For
            // uid 1000 the line is 0 1000 1, which makes that user root inside.
            if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                reply("skip");
        }
        // The order matters. Making the tree private first keeps the changes from spreading to
        // other namespaces; the bind turns the folder into a mount point; only then can a remount
        // make it read-only, since a plain bind ignores the read-only flag.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            reply("skip");
        engine::setLogToStderr(false);
        reply(body());
    }
    ::close(out[1]);
    std::string text;
    char buf[512];
    // Ends when the child exits: the parent has closed its own write end, and without that read
    // would wait forever. A report longer than 512 bytes arrives in pieces and is joined.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

// A read-only data folder: the saved progress is shown (with what its write-ahead log holds), the
// session plays on, the log says plainly that nothing is saved, and the files are never touched.
TEST_F(UserDefaultTest, AReadOnlyFolderShowsProgressAndSavesNothing) {
    store().setIntegerForKey("sim_main_character_level", 7);
    store().setStringForKey("sim_main_character_key", "4a");
    UserDefault::reset();  // a clean close: no -wal or -shm left
    TempDir live;          // a copy taken while a game had it open: its last writes are in the -wal
    UserDefault::openAt(live.file("UserDefault.sqlite"));
    store().setStringForKey("sim_main_character_key", "4a");
    store().setIntegerForKey("sim_main_character_level", 9);
    std::filesystem::create_directories(dir.file("copy"));
    // Copied while the live store is still open, since a clean close would leave no -wal to copy.
    // The size check below makes sure the copy really has a log to replay.
    for (std::string suffix : {"", "-wal", "-shm"})
        std::filesystem::copy_file(live.file("UserDefault.sqlite" + suffix),
                                   dir.file("copy/UserDefault.sqlite" + suffix));
    ASSERT_GT(std::filesystem::file_size(dir.file("copy/UserDefault.sqlite-wal")), 0u);
    UserDefault::reset();

    const struct {
        std::string folder;
        int level;
    } cases[] = {{dir.path(), 7}, {dir.file("copy"), 9}};
    for (const auto& c : cases) {
        std::map<std::string, std::string> before;
        // dir.read() puts the folder's path in front, so the name is made relative to it:
        // copy/UserDefault.sqlite in the second case. The copy folder itself is not a regular file
        // and is left out of the first.
        for (const auto& e : std::filesystem::directory_iterator(c.folder))
            if (e.is_regular_file()) before[e.path().string()] = dir.read(e.path().lexically_relative(dir.path()));
        std::string report = inReadOnlyFolder(c.folder, [&] {
            LogCapture logs;
            UserDefault::openAt(c.folder + "/UserDefault.sqlite");
            UserDefault& s = UserDefault::getInstance();
            std::string r = "level " + std::to_string(s.getIntegerForKey("sim_main_character_level")) + " key " +
                            s.getStringForKey("sim_main_character_key") + " save " + std::to_string(s.canSave()) +
                            " said " + std::to_string(logs.count("progress is shown but cannot be saved"));
            // Neither write can reach the disk, but the log tells of it once, as told 1 in the
            // expected report demands.
            s.setIntegerForKey("sim_main_character_level", 10);
            s.setIntegerForKey("sim_current_exp", 3);
            r += " session " + std::to_string(s.getIntegerForKey("sim_main_character_level")) + " told " +
                 std::to_string(logs.count("progress cannot be saved"));
            // Opening again drops what was in memory: the level is the one from the file, not 10.
            UserDefault::openAt(c.folder + "/UserDefault.sqlite");
            r += " reopened " + std::to_string(UserDefault::getInstance().getIntegerForKey("sim_main_character_level"));
            UserDefault::reset();
            return r;
        });
        if (report == "skip") GTEST_SKIP() << "no private read-only mount on this system";
        EXPECT_EQ(report, "level " + std::to_string(c.level) + " key 4a save 0 said 1 session 10 told 1 reopened " +
                              std::to_string(c.level))
            << c.folder;
        std::map<std::string, std::string> after;
        for (const auto& e : std::filesystem::directory_iterator(c.folder))
            if (e.is_regular_file()) after[e.path().string()] = dir.read(e.path().lexically_relative(dir.path()));
        EXPECT_EQ(after, before) << c.folder;
    }
}

// A child writes keys in a loop and reports each completed write on a pipe; it is killed with
// SIGKILL at random moments. Every reported write must be there afterwards, in a sound file.
TEST_F(UserDefaultTest, KilledWriterLosesNothingItReported) {
    UserDefault::reset();
    std::mt19937 random(20240305u);
    int next = 0;
    int rounds = 0;
    for (; rounds < 12; ++rounds) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            engine::setLogToStderr(false);
            UserDefault::openAt(path);
            for (int i = next;; ++i) {
                UserDefault& s = UserDefault::getInstance();
                s.setIntegerForKey("k" + std::to_string(i), i);
                s.setStringForKey("s" + std::to_string(i),
                                  std::string(static_cast<std::size_t>(100 + i % 900), 'a' + i % 26));
                s.setIntegerForKey("last", i);
                // Sent only after the three setters returned, so a number on the pipe promises all
                // keys up to it. An int is below the pipe's atomic write size, so the reader gets
                // it whole.
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
            }
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(5000, 80000)(random)));
        ::kill(child, SIGKILL);
        // Starts one below next, so a child killed before its first report adds no demand. The
        // last number read wins.
        int reported = next - 1, got;
        while (::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) reported = got;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture logs;
        UserDefault::openAt(path);
        // A file judged unusable is moved aside and replaced by a fresh one, so this stops the
        // test with the true cause before the key checks fail.
        ASSERT_FALSE(logs.contains("unusable")) << "round " << rounds;
        UserDefault& s = UserDefault::getInstance();
        for (int i = 0; i <= reported; ++i) {
            ASSERT_EQ(s.getIntegerForKey("k" + std::to_string(i), -1), i) << "round " << rounds;
            ASSERT_EQ(s.getStringForKey("s" + std::to_string(i)).size(), static_cast<std::size_t>(100 + i % 900));
        }
        // May be ahead of reported: the kill can fall between the commit and the write to the
        // pipe.
        EXPECT_GE(s.getIntegerForKey("last", -1), reported);
        UserDefault::reset();
        EXPECT_EQ(sqlText(path, "PRAGMA integrity_check"), "ok");
        // The next child goes on after the last reported number. Keys beyond it that were written
        // but not reported are simply written again with the same values.
        next = std::max(next, reported + 1);
    }
    EXPECT_GT(next, 0);  // the children did write between kills
}

// A child writes "a", then "b" and "c" in one batch (with a nested batch inside), then "d", and
// dies: inside the batch, or by killAfterCommits right after its n-th commit. What survives is
// a prefix of whole commits: never "b" without "c".
TEST_F(UserDefaultTest, ABatchIsKeptWholeOrNotAtAll) {
    UserDefault::reset();
    const struct {
        int killAfter;     // 0: killed inside the batch, after both its writes
        const char* kept;  // the keys present afterwards
    } cases[] = {{0, "a"}, {1, "a"}, {2, "abc"}, {3, "abcd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killAfter);
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::setLogToStderr(false);
            UserDefault::openAt(path);
            UserDefault& s = UserDefault::getInstance();
            // With a count of 0 the kill comes from inside the batch instead. Otherwise commit 1
            // is a, commit 2 is the outer batch and commit 3 is d.
            UserDefault::killAfterCommits(static_cast<std::uint64_t>(c.killAfter));
            s.setIntegerForKey("a", 1);
            s.batch([&] {
                s.setIntegerForKey("b", 2);
                s.batch([&] { s.setStringForKey("c", "3"); });
                // The end of the nested batch must not close the outer one. Exit code 3 shows up
                // in the parent as a child that was not killed, which fails the test.
                if (!s.inBatch()) ::_exit(3);
                if (c.killAfter == 0) ::kill(::getpid(), SIGKILL);
            });
            s.setIntegerForKey("d", 4);
            ::_exit(0);  // reached only when no kill came
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        UserDefault::openAt(path);
        std::string kept;
        // Joins the names of the surviving keys in write order, so abc means that d is missing.
        for (const char* key : {"a", "b", "c", "d"})
            if (!UserDefault::getInstance().getValueForKey(key).isNull()) kept += key;
        EXPECT_EQ(kept, c.kept);
        UserDefault::reset();
        EXPECT_EQ(sqlText(path, "PRAGMA integrity_check"), "ok");
    }
}

}  // namespace
