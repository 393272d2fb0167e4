/*
 * Runs command lines through engine::parseAppOptions and checks both the verdict and the fields it
 * fills. The parse helper puts a program name in front, so a test lists just the options. Two
 * tests read back long valid command lines; the third runs a table of options at the limits of
 * their ranges, which loops extend with bad numbers and forgotten values. The table also ties the
 * error text to the verdict: empty on success, filled on refusal.
 */
#include <gtest/gtest.h>

#include "engine/platform/AppOptions.h"
#include "io/TempDir.h"

using engine::AppOptions;

namespace {

// args is taken by value, so the inserted program name stays out of the caller's list. The
// pointers are only borrowed: the strings behind them must live until the call returns, as
// literals and the c_str() pointers of the table test do.
bool parse(std::vector<const char*> args, AppOptions& o, std::string& err) {
    args.insert(args.begin(), "orvane");
    return engine::parseAppOptions(static_cast<int>(args.size()), args.data(), o, err);
}

TEST(AppOptions, FullCommandLine) {
    AppOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--headless", "--autoplay", "--run-seconds", "90", "--screenshot", "a.png", "--screenshot-at",
                       "1.5", "--screenshot", "b.png", "--seed", "42", "--time-scale", "4", "--data-dir", "/tmp/x"},
                      o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_DOUBLE_EQ(*o.runSeconds, 90);
    // --screenshot-at belongs to the screenshot named before it: a.png gets 1.5, while b.png has
    // no time and keeps a negative one. ASSERT ends the test on a wrong count, before the indexes
    // below can run past the end.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 1.5);
    EXPECT_LT(o.screenshots[1].at, 0);  // the last frame
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_DOUBLE_EQ(o.timeScale, 4);
    EXPECT_EQ(o.dataDir, "/tmp/x");
}

TEST(AppOptions, PlayerModel) {
    AppOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--autoplay", "--autoplay-reaction", "0.7", "--autoplay-spread", "0.3", "--autoplay-read", "15",
                       "--autoplay-answer", "3=1", "--autoplay-answer", "5a=2", "--autoplay-session", "900",
                       "--autoplay-until-ending", "--state-every", "5"},
                      o, err))
        << err;
    EXPECT_DOUBLE_EQ(*o.autoplayReaction, 0.7);
    EXPECT_DOUBLE_EQ(o.autoplaySpread, 0.3);
    EXPECT_DOUBLE_EQ(o.autoplayRead, 15);
    // Repeating the option adds a pair instead of replacing the one before. "5a=2" splits at '='
    // into the string "5a" and the int 2, so the key need not be a number.
    const std::vector<std::pair<std::string, int>> answers = {{"3", 1}, {"5a", 2}};
    EXPECT_EQ(o.autoplayAnswers, answers);
    EXPECT_DOUBLE_EQ(*o.autoplaySession, 900);
    EXPECT_TRUE(o.autoplayUntilEnding);
    EXPECT_DOUBLE_EQ(*o.stateEvery, 5);
}

// Every option with a value, at the edges of its range and just past them; NaN and the
// infinities pass every comparison, so each number option is tried with them too.
TEST(AppOptions, EveryOptionTakesOnlyValuesInItsRange) {
    // Path options are checked against the disk, so real entries are needed. --input refuses a
    // folder or a missing file, --resources wants a folder that exists, and --data-dir accepts a
    // path that is not there yet but refuses a plain file.
    testing_io::TempDir dir;
    const std::string script = dir.write("taps.txt", "at 1 tap 10 10\n");
    const std::string file = dir.write("plain", "x");
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // 18446744073709551615 is 2^64 - 1, the largest 64-bit seed; one more must be refused, not
    // wrap to 0. 2147483648 is one past a signed 32-bit number and must still pass as an epoch.
    // --line needs --talk, in either order, and --ending cannot be joined with --talk.
    std::vector<Case> cases = {
        {{"--window-scale", "0.01"}, true},
        {{"--window-scale", "8"}, true},
        {{"--window-scale", "0"}, false},
        {{"--window-scale", "8.001"}, false},
        {{"--window-scale", "-1"}, false},
        {{"--run-seconds", "0"}, true},
        {{"--run-seconds", "1e9"}, true},
        {{"--run-seconds", "-1"}, false},
        {{"--run-seconds", "1.1e9"}, false},
        {{"--screenshot", "a.png", "--screenshot-at", "0"}, true},
        {{"--screenshot", "a.png", "--screenshot-at", "1e9"}, true},
        {{"--screenshot", "a.png", "--screenshot-at", "-0.5"}, false},
        {{"--screenshot", "a.png", "--screenshot-at", "2e9"}, false},
        {{"--time-scale", "0.001"}, true},
        {{"--time-scale", "10000"}, true},
        {{"--time-scale", "0"}, false},
        {{"--time-scale", "10001"}, false},
        {{"--start-epoch", "0"}, true},
        {{"--start-epoch", "2147483648"}, true},
        {{"--start-epoch", "253402300799"}, true},
        {{"--start-epoch", "-1"}, false},
        {{"--start-epoch", "253402300800"}, false},
        {{"--start-epoch", "1e300"}, false},
        {{"--start-epoch", "-1e300"}, false},
        {{"--seed", "0"}, true},
        {{"--seed", "18446744073709551615"}, true},
        {{"--seed", "18446744073709551616"}, false},
        {{"--seed", "-4"}, false},
        {{"--seed", "12x"}, false},
        {{"--seed", "1.5"}, false},
        {{"--input", script}, true},
        {{"--input", dir.path()}, false},
        {{"--input", dir.file("missing.txt")}, false},
        {{"--resources", dir.path()}, true},
        {{"--resources", dir.file("missing")}, false},
        {{"--resources", file}, false},
        {{"--data-dir", dir.file("new")}, true},
        {{"--data-dir", file}, false},
        {{"--log", dir.file("log.txt")}, true},
        {{"--talk", "tutorial_text_1"}, true},
        {{"--talk", "tutorial_text_1", "--line", "3"}, true},
        {{"--line", "3", "--talk", "gameclear_7a"}, true},
        {{"--talk", ""}, false},
        {{"--line", "3"}, false},
        {{"--talk", "a", "--line", "0"}, false},
        {{"--talk", "a", "--line", "-2"}, false},
        {{"--talk", "a", "--line", "2.5"}, false},
        {{"--talk", "a", "--line", "nan"}, false},
        {{"--talk", "a", "--line", "1000001"}, false},
        {{"--kill-after-commits", "1"}, true},
        {{"--kill-after-commits", "0"}, false},
        {{"--kill-after-commits", "-3"}, false},
        {{"--kill-after-commits", "2x"}, false},
        {{"--ending", "A"}, true},
        {{"--ending", "D"}, true},
        {{"--ending", "E"}, false},
        {{"--ending", "a"}, false},
        {{"--ending", "AB"}, false},
        {{"--ending", "1"}, false},
        {{"--ending", ""}, false},
        {{"--ending", "B", "--talk", "gameclear_7b"}, false},
        {{"--autoplay-reaction", "0.01"}, true},
        {{"--autoplay-reaction", "3600"}, true},
        {{"--autoplay-reaction", "0"}, false},
        {{"--autoplay-reaction", "3601"}, false},
        {{"--autoplay-spread", "0"}, true},
        {{"--autoplay-spread", "5.1"}, false},
        {{"--autoplay-read", "0"}, true},
        {{"--autoplay-read", "1000"}, true},
        {{"--autoplay-read", "-1"}, false},
        {{"--autoplay-session", "0"}, false},
        {{"--autoplay-session", "900"}, true},
        {{"--state-every", "0"}, false},
        {{"--state-every", "5"}, true},
        {{"--autoplay-answer", "5a=2"}, true},
        {{"--autoplay-answer", "5a"}, false},
        {{"--autoplay-answer", "=2"}, false},
        {{"--autoplay-answer", "5a="}, false},
        {{"--autoplay-answer", "5a=-1"}, false},
        {{"--autoplay-answer", "5a=x"}, false},
    };
    // 9 options times 10 texts give 90 more refusals. 1e400 is too large for a double, and of "0x"
    // a strtod-like reader takes just the 0, so the leftover x has to count as an error.
    for (const char* number :
         {"--window-scale", "--run-seconds", "--time-scale", "--start-epoch", "--autoplay-reaction",
          "--autoplay-spread", "--autoplay-read", "--autoplay-session", "--state-every"})
        for (const char* hostile : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "abc", "", "1e400", "0x"})
            cases.push_back({{number, hostile}, false});
    // This option needs a screenshot in front of it. Without one the line would be refused for
    // that reason, and the number would go untested.
    for (const char* hostile : {"nan", "inf", "-inf"})
        cases.push_back({{"--screenshot", "a.png", "--screenshot-at", hostile}, false});
    // A value that is another option is a forgotten value, never a folder or file of that name.
    for (const char* option :
         {"--data-dir", "--resources", "--log", "--input", "--screenshot", "--seed", "--run-seconds", "--window-scale",
          "--time-scale", "--start-epoch", "--talk", "--ending", "--autoplay-answer", "--autoplay-session"}) {
        // Two ways to forget a value: another option follows, or the command line ends.
        cases.push_back({{option, "--autoplay"}, false});
        cases.push_back({{option}, false});
    }
    // One dash is enough: -h is not taken as a folder name either.
    cases.push_back({{"--data-dir", "-h"}, false});
    cases.push_back({{"--screenshot-at", "3"}, false});
    // A second time for the same picture is refused rather than replacing the first.
    cases.push_back({{"--screenshot", "a.png", "--screenshot-at", "1", "--screenshot-at", "2"}, false});
    cases.push_back({{"--frobnicate"}, false});

    for (const auto& c : cases) {
        std::vector<const char*> argv;
        std::string shown;
        for (const auto& a : c.args) {
            argv.push_back(a.c_str());
            shown += " " + a;
        }
        // Fresh options and error text for each row, so nothing carries over from the row before.
        AppOptions o;
        std::string err;
        EXPECT_EQ(parse(argv, o, err), c.ok) << shown << ": " << err;
        EXPECT_EQ(err.empty(), c.ok) << shown;
        if (!c.ok) continue;
        if (c.args[0] == "--data-dir") { EXPECT_EQ(o.dataDir, c.args[1]); }
        if (c.args.size() == 4 && (c.args[0] == "--talk" || c.args[0] == "--line")) {
            EXPECT_EQ(o.talkKey, c.args[0] == "--talk" ? c.args[1] : c.args[3]);
            EXPECT_EQ(o.talkLine, 3);
        }
        // Endings count from 1: "A" gives 1 and "D" gives 4.
        if (c.args[0] == "--ending") { EXPECT_EQ(o.ending, c.args[1][0] - 'A' + 1); }
        // The accepted epochs are whole numbers below 2^53, which a double holds exactly, so plain
        // equality is enough.
        if (c.args[0] == "--start-epoch") { EXPECT_EQ(*o.startEpoch, std::stod(c.args[1])); }
    }
}

}  // namespace
