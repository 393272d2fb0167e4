/*
 * Turns argv into an AppOptions or one error message, and holds the usage text. parseAppOptions
 * walks the words once: switches set a flag, text options take the next word through a local
 * helper, and numeric options are looked up in a table that gives their range. Values are checked
 * as they are read, so the first bad one ends the parse with earlier fields already written to
 * out. The rules that tie --line and --ending to --talk wait until the loop is over, because those
 * options may come in any order, and the file system is looked at last.
 */
#include "engine/platform/AppOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// strtod also takes "nan", "inf" and hexadecimal floats; only finite numbers pass, and NaN
// must be refused here because it passes every range comparison below.
bool toFiniteDouble(const std::string& s, double& out) {
    // On an empty string strtod converts nothing and leaves end on the terminator, so without this
    // test the check below would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text: "5s" stops at the s. A number too large for a double,
    // such as 1e999, comes back as infinity and fails isfinite.
    return end && *end == '\0' && std::isfinite(out);
}

// from_chars takes no sign, space or prefix for an unsigned type, so "-1", "+1" and " 1" all fail,
// and a number above 2^64 - 1 gives an error instead of wrapping. The pointer test refuses
// leftovers such as "12x". In that last case out has already been written, so callers must look at
// the result first.
bool toU64(const std::string& s, std::uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A value such as "--autoplay" is a forgotten value, not a folder or file of that name.
bool looksLikeOption(const std::string& v) { return v.rfind("--", 0) == 0 || v == "-h"; }

// One numeric option and its accepted interval. The high end is always included; the low end
// depends on lowOpen.
struct NumberOption {
    const char* name;
    double low, high;
    bool lowOpen;  // low itself is refused
};

// The stated ranges (the usage text repeats them).
constexpr NumberOption kNumbers[] = {
    {"--window-scale", 0, 8, true},
    {"--run-seconds", 0, 1e9, false},
    {"--screenshot-at", 0, 1e9, false},
    {"--time-scale", 0, 10000, true},
    {"--start-epoch", 0, kMaxStartEpoch, false},
    {"--autoplay-reaction", 0, 3600, true},
    {"--autoplay-spread", 0, 5, false},
    {"--autoplay-read", 0, 1000, false},
    {"--autoplay-session", 0, 1e9, true},
    {"--state-every", 0, 1e9, true},
};

// Writes the interval in the notation of the usage text: --window-scale gives "(0, 8]" and
// --run-seconds "[0, 1000000000]". Fifteen digits are needed for the --start-epoch bound,
// 253402300799, which a plain %g would shorten to 2.53402e+11.
std::string rangeText(const NumberOption& n) {
    auto num = [](double d) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", d);
        return std::string(buf);
    };
    return std::string(n.lowOpen ? "(" : "[") + num(n.low) + ", " + num(n.high) + "]";
}

// stat follows symbolic links, so a link to a folder counts as one. A missing path gives false.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The paths that must already be there are checked now, so a typo is a clear error before play.
bool checkPaths(const AppOptions& o, std::string& error) {
    if (!o.resourcesDir.empty() && !isFolder(o.resourcesDir)) {
        error = "--resources: \"" + o.resourcesDir + "\" is not an existing folder";
        return false;
    }
    if (!o.inputScript.empty()) {
        struct stat st {};
        // The || stops at the first failure, so errno belongs to the call that failed: stat for a
        // missing file, access for one without read permission.
        if (::stat(o.inputScript.c_str(), &st) != 0 || ::access(o.inputScript.c_str(), R_OK) != 0) {
            error = "--input: cannot read \"" + o.inputScript + "\": " + std::strerror(errno);
            return false;
        }
        // A folder can pass both stat and access, so the kind is tested on its own. Pipes and
        // devices are refused here too.
        if (!S_ISREG(st.st_mode)) {
            error = "--input: \"" + o.inputScript + "\" is not a file";
            return false;
        }
    }
    struct stat st {};
    // A data folder that does not exist yet passes, because stat then fails and the condition is
    // false. What is refused is an existing path of another kind.
    if (!o.dataDir.empty() && ::stat(o.dataDir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        error = "--data-dir: \"" + o.dataDir + "\" is not a folder";
        return false;
    }
    return true;
}

}  // namespace

// The ranges and defaults are typed into the text, not built from kNumbers or AppOptions, so a
// changed limit or default has to be changed here as well.
std::string appUsage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--data-dir DIR] [--resources DIR] [--window-scale F]\n"
           "       [--autoplay] [--run-seconds S] [--screenshot FILE [--screenshot-at S]]...\n"
           "       [--time-scale F] [--log FILE] [--seed N] [--input FILE] [--start-epoch T]\n"
           "       [--talk KEY [--line N]] [--ending A|B|C|D] [--kill-after-commits N] [--no-pause-on-blur]\n"
           "       [--autoplay-reaction S] [--autoplay-spread F] [--autoplay-read CPS]\n"
           "       [--autoplay-answer FORM=BRANCH]... [--autoplay-session S] [--autoplay-until-ending]\n"
           "       [--state-every S]\n"
           "\n"
           "  --headless         no window: virtual clock, fixed 1/60 s frames as fast as the CPU allows\n"
           "  --data-dir DIR     where progress is kept (default $XDG_DATA_HOME/orvane)\n"
           "  --resources DIR    an extra existing resource folder, searched after the built one\n"
           "  --window-scale F   window size as a fraction of 640 x 1136, in (0, 8] (default 0.6)\n"
           "  --autoplay         the game plays itself with injected taps and swipes\n"
           "  --run-seconds S    quit after S seconds of game time, S in [0, 1e9]\n"
           "  --screenshot FILE  write a PNG of the frame at --screenshot-at S, S in [0, 1e9]\n"
           "                     (default: the last frame)\n"
           "  --time-scale F     game seconds per real second (or per headless frame step), in (0, 10000]\n"
           "  --log FILE         also write the log to FILE\n"
           "  --seed N           fix every random draw, N a whole number in [0, 2^64 - 1]\n"
           "  --input FILE       scripted input (headless): lines 'at S tap X Y',\n"
           "                     'at S swipe X1 Y1 X2 Y2 [SECONDS]', 'at S background', 'at S foreground'\n"
           "  --start-epoch T    headless clock start, Unix seconds in [0, 253402300799] (default: now)\n"
           "  --talk KEY         play the conversation KEY of text/commText.plist alone, then exit\n"
           "  --line N           with --talk: start at line N, a whole number from 1\n"
           "  --ending E         show ending E (A, B, C or D) at once, as the story list replays it,\n"
           "                     then go on into the game\n"
           "  --kill-after-commits N  fault injection for the kill-safety tests: the process kills\n"
           "                     itself (SIGKILL) right after its N-th settings commit, N from 1\n"
           "  --no-pause-on-blur the window minimised or hidden keeps the game running (for testers)\n"
           "  --autoplay-reaction S  with --autoplay: seconds between two actions drawn from a log-normal\n"
           "                     of median S, S in (0, 3600] (default: a steady 0.4)\n"
           "  --autoplay-spread F     that log-normal's sigma, F in [0, 5] (default 0.5)\n"
           "  --autoplay-read CPS     read each text at CPS characters per second before tapping on,\n"
           "                     CPS in [0, 1000] (default 0: tap through)\n"
           "  --autoplay-answer FORM=BRANCH  answer the evolution question of form FORM with the\n"
           "                     choice of branch BRANCH (repeatable; default: a seeded draw)\n"
           "  --autoplay-session S    quit at the first calm moment (no conversation, dialog or\n"
           "                     level-up) after S seconds of game time, S in (0, 1e9]\n"
           "  --autoplay-until-ending quit once an ending reached by clearing the game has handed\n"
           "                     back to the main scene\n"
           "  --state-every S    log a machine-readable 'state' line every S game seconds, S in (0, 1e9]\n"
           "  --help             this text\n"
           "\n"
           "A bad command line, or a --talk KEY or --line N the script file lacks, exits with status 2;\n"
           "a data folder that another game is using, with 1.\n";
}

// Stops at the first error; out then holds a half-read command line and is not to be used. A
// repeated option replaces its earlier value, except --screenshot and --autoplay-answer, which
// append. --help does not cut the parse short: a bad word after it still fails.
bool parseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    auto need = [&](int& i, std::string& value) {
        // On success i is left on the value, so the loop's own ++i moves to the next option.
        // "--log --autoplay" fails and the message names --autoplay, while a value with a single
        // dash, such as "-x", is taken.
        if (i + 1 >= argc || looksLikeOption(argv[i + 1])) {
            error = std::string(argv[i]) + " needs a value" +
                    (i + 1 < argc ? std::string(" (got the option ") + argv[i + 1] + ")" : std::string());
            return false;
        }
        value = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        const NumberOption* number = nullptr;
        // The lookup comes before the chain so that one branch can read and check all the numeric
        // options; number stays null for the others.
        for (const auto& n : kNumbers)
            if (a == n.name) number = &n;
        if (a == "--headless") out.headless = true;
        else if (a == "--autoplay") out.autoplay = true;
        else if (a == "--no-pause-on-blur") out.pauseOnBlur = false;
        else if (a == "--autoplay-until-ending") out.autoplayUntilEnding = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--data-dir") {
            if (!need(i, out.dataDir)) return false;
        } else if (a == "--resources") {
            if (!need(i, out.resourcesDir)) return false;
        } else if (a == "--log") {
            if (!need(i, out.logFile)) return false;
        } else if (a == "--input") {
            if (!need(i, out.inputScript)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, v)) return false;
            // A time of -1 means that none was given. The run loops skip negative times and take
            // such a screenshot after the last frame.
            out.screenshots.push_back({v, -1});
        } else if (number) {
            // Negative numbers are values here, and are refused by the range below.
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            double d = 0;
            if (!toFiniteDouble(v, d)) {
                error = a + ": not a finite number: " + v;
                return false;
            }
            // With an open low end the bound itself fails: --time-scale 0 is refused, while
            // --run-seconds 0 passes. The high bound passes in both cases, so --time-scale 10000
            // is accepted.
            if ((number->lowOpen ? d <= number->low : d < number->low) || d > number->high) {
                error = a + " must be in " + rangeText(*number) + ": " + v;
                return false;
            }
            if (a == "--window-scale") {
                out.windowScale = static_cast<float>(d);
            } else if (a == "--run-seconds") {
                out.runSeconds = d;
            } else if (a == "--screenshot-at") {
                // The time belongs to the latest --screenshot, and a time already set (0 or more)
                // blocks a second one. In "--screenshot a --screenshot b --screenshot-at 3", b is
                // taken at 3 s and a at the last frame.
                if (out.screenshots.empty() || out.screenshots.back().at >= 0) {
                    error = "--screenshot-at must follow a --screenshot";
                    return false;
                }
                out.screenshots.back().at = d;
            } else if (a == "--time-scale") {
                out.timeScale = d;
            } else if (a == "--autoplay-reaction") {
                out.autoplayReaction = d;
            } else if (a == "--autoplay-spread") {
                out.autoplaySpread = d;
            } else if (a == "--autoplay-read") {
                out.autoplayRead = d;
            } else if (a == "--autoplay-session") {
                out.autoplaySession = d;
            } else if (a == "--state-every") {
                out.stateEvery = d;
            } else {
                // What is left here is --start-epoch. A new row in kNumbers needs its own branch
                // above, or its value would land in startEpoch.
                out.startEpoch = d;
            }
        } else if (a == "--talk") {
            if (!need(i, out.talkKey)) return false;
            // The helper accepts an empty word, but an empty talkKey stands for the ordinary game,
            // so it has to be refused here.
            if (out.talkKey.empty()) {
                error = "--talk needs a conversation key";
                return false;
            }
        } else if (a == "--line") {
            if (!need(i, v)) return false;
            std::uint64_t n = 0;
            // The upper limit keeps the cast to int below in range, and 0 is refused because
            // talkLine uses it for "not given".
            if (!toU64(v, n) || n < 1 || n > 1000000) {
                error = "--line: not a whole number in [1, 1000000]: " + v;
                return false;
            }
            out.talkLine = static_cast<int>(n);
        } else if (a == "--ending") {
            if (!need(i, v)) return false;
            // The length is tested first, so v[0] is read only when there is exactly one
            // character. "AB" and the lower-case "a" are both refused.
            if (v.size() != 1 || v[0] < 'A' || v[0] > 'D') {
                error = "--ending: not one of A, B, C, D: " + v;
                return false;
            }
            // A becomes 1 and D becomes 4, which leaves 0 free for "no ending asked for".
            out.ending = v[0] - 'A' + 1;
        } else if (a == "--autoplay-answer") {
            if (!need(i, v)) return false;
            const auto eq = v.find('=');
            std::uint64_t branch = 0;
            // Splits at the first '=': "f=2" gives the pair ("f", 2). "=2" fails for its empty
            // form, "f=" for its empty number, and "a=b=2" because "b=2" is not a number. Branch 0
            // is accepted.
            if (eq == std::string::npos || eq == 0 || !toU64(v.substr(eq + 1), branch) || branch > 1000000) {
                error = "--autoplay-answer: not FORM=BRANCH with a whole number BRANCH: " + v;
                return false;
            }
            out.autoplayAnswers.emplace_back(v.substr(0, eq), static_cast<int>(branch));
        } else if (a == "--kill-after-commits") {
            if (!need(i, v)) return false;
            // 0 is the field's "off" value, so it is refused when given explicitly.
            if (!toU64(v, out.killAfterCommits) || out.killAfterCommits < 1) {
                error = "--kill-after-commits: not a whole number from 1: " + v;
                return false;
            }
        } else if (a == "--seed") {
            if (!need(i, v)) return false;
            // Parsed into a local, so the optional is set only by a good number. Seed 0 is valid
            // and differs from no seed, which makes the runner draw one from the system clock.
            std::uint64_t s = 0;
            if (!toU64(v, s)) {
                error = "--seed: not a whole number in [0, 2^64 - 1]: " + v;
                return false;
            }
            out.seed = s;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    // A --line that was given is at least 1, so a value above 0 shows that the option was used.
    if (out.talkLine > 0 && out.talkKey.empty()) {
        error = "--line needs --talk KEY";
        return false;
    }
    if (out.ending > 0 && !out.talkKey.empty()) {
        error = "--ending and --talk each play a scene alone; give one";
        return false;
    }
    return checkPaths(out, error);
}

}  // namespace engine
