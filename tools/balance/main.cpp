// orvane-balance: plays the real game to its endings with a player model and measures how long
// each takes (docs/balance.md). Each run is the game executable beside this one, headless with
// --autoplay, from a fresh store in its own data folder, one process per session: a session
// plays for its length and stops at the next calm moment, then the clock jumps by the time away
// and the next session starts the game again, as a player coming back would. Runs go in parallel.
// Linux only (/proc/self/exe, posix_spawn).
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "engine/base/BuildSettings.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"
#include "tools/balance/Balance.h"
#include "tools/gamerun/GameChild.h"
#include "tools/gamerun/LogErrors.h"

namespace fs = std::filesystem;

namespace {

// Monday 2026-0105 08:00 UTC: every run starts its calendar there, in UTC.
constexpr long long kStartEpoch = 1767600000;
// Game seconds between two state lines. Milestones are read from those lines, so this is also how
// finely their times are known.
constexpr double kStateEvery = 5;
// A session that has not come to a calm moment this long after its length is stuck.
constexpr double kSessionGrace = 600;
// The last level given a column in the summary; the runs themselves are not bounded by it.
constexpr int kMaxLevel = 7;

// Defaults of the command line. Zero has a meaning of its own in two places: jobs 0 picks the
// number of workers from the processor, and readCps 0 skips the reading time. An empty content
// means the built resource folder.
struct Options {
    std::string endings = "ABCD";
    int seeds = 5;
    double sessionMinutes = 15;
    double awayHours = 8;
    double reaction = 0.7;  // median seconds between two actions
    double spread = 0.4;
    double readCps = 15;
    double maxPlayHours = 30;
    int jobs = 0;
    fs::path out = "build/balance";
    std::string content;  // a whole resource folder instead of the built one
    bool plots = true;
};

// A null problem prints the help alone. The 2 returned is for bad arguments; --help ignores it and
// exits with 0.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "orvane-balance: %s\n", problem);
    std::fprintf(
        stderr,
        "usage: orvane-balance [--ending A|B|C|D|all] [--seeds N] [--session MINUTES] [--away HOURS]\n"
        "                      [--out DIR] [--reaction SECONDS] [--spread SIGMA] [--read CPS | --skip-reading]\n"
        "                      [--max-play-hours H] [--jobs N] [--content DIR] [--no-plots]\n");
    return 2;
}

// The text must be used up to its end, so "5x" fails, as do infinities, NaN and values outside low
// to high. out is overwritten even when the result is false.
bool number(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && std::isfinite(out) && out >= low && out <= high;
}

// Found through the running executable and not the current directory, so the game and the plot
// script are located from wherever the tool is started.
fs::path selfDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Serves the messages and also the stuck check in play, which compares this text between sessions.
// Adding or removing a field here changes what counts as progress.
std::string describe(const balance::State& s) {
    return "level " + std::to_string(s.level) + ", form \"" + s.form + "\", experience " + std::to_string(s.exp) + "/" +
           std::to_string(s.threshold) + ", " + std::to_string(s.items) + " items, scene " + s.scene;
}

// Each job carries its own copy of the route, and workers only read it.
struct Job {
    char ending;
    int seed;
    balance::Route route;
};

// Plays one ending and seed, session after session, until it returns: reached, or with failure
// filled in. Each round starts the game, waits for it, reads its log for states and for the
// closing line, then moves the clock on. Several calls run at once, so it writes only to its own
// run folder and its own result.
balance::RunResult play(const Job& job, const Options& o, const fs::path& game) {
    balance::RunResult r;
    r.ending = job.ending;
    r.seed = job.seed;
    const fs::path dir = o.out / "runs" / (std::string(1, job.ending) + "-seed" + std::to_string(job.seed));
    // Clears what an earlier invocation left, so the first session starts without a store; the
    // later sessions share the data folder and continue from it.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream csv(dir / "state.csv");
    csv << balance::csvHeader() << "\n";
    std::vector<std::string> env = {"TZ=UTC"};
    // The child gets the same resource folder from which main read the form table, so route and
    // game agree.
    if (!o.content.empty()) env.push_back("ORVANE_RESOURCE_DIR=" + o.content);

    const double session = o.sessionMinutes * 60;
    long long epoch = kStartEpoch;
    balance::State last;
    bool haveState = false;
    // Lives across sessions, as do endingSeen and last, so a level reached in an earlier session
    // is not recorded again when the next one starts.
    int lastLevel = 1;
    bool endingSeen = false;
    std::string progressBefore;
    int idleSessions = 0;
    for (int n = 1;; ++n) {
        const fs::path log = dir / ("session-" + std::to_string(n) + ".log");
        // Every session gets its own seed, the job's seed times 100000 plus the session number:
        // seed 3, session 12 gives 300012. Sessions thus differ from each other but repeat exactly
        // in a later invocation. The run time is the session length plus the grace, 900 + 600 =
        // 1500 seconds by default, which ends a game that finds no calm moment.
        std::vector<std::string> args = {game.string(),
                                         "--headless",
                                         "--autoplay",
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--log",
                                         log.string(),
                                         "--seed",
                                         std::to_string(static_cast<unsigned long long>(job.seed) * 100000ULL + n),
                                         "--start-epoch",
                                         std::to_string(epoch),
                                         "--run-seconds",
                                         fixed(session + kSessionGrace, 0),
                                         "--state-every",
                                         fixed(kStateEvery, 1),
                                         "--autoplay-session",
                                         fixed(session, 1),
                                         "--autoplay-until-ending",
                                         "--autoplay-reaction",
                                         fixed(o.reaction, 3),
                                         "--autoplay-spread",
                                         fixed(o.spread, 3),
                                         "--autoplay-read",
                                         fixed(o.readCps, 3)};
        // One pair of arguments for each question on the route. Without a route there are none,
        // and the answers are left to the game.
        for (const auto& [form, branch] : job.route.answers) {
            args.push_back("--autoplay-answer");
            args.push_back(form + "=" + std::to_string(branch));
        }
        const int status = gamerun::runGame(args, env);
        // Set before any check, so a failed run also counts the session in which it failed.
        r.sessions = n;
        std::ifstream in(log);
        std::string line;
        // Stays negative unless a closing line is found, which is how a session that ran into its
        // time limit is recognised.
        double length = -1;
        bool back = false;
        std::string error;
        while (std::getline(in, line)) {
            if (auto s = balance::parseState(line)) {
                last = *s;
                haveState = true;
                // The state counts from the start of this process, so the play time of the earlier
                // sessions is added. r.playSeconds itself grows only after the log has been read.
                const double playAt = r.playSeconds + s->t;
                // Calendar time comes from the game's clock and so includes the hours away: a
                // clock 9 hours past the start gives 0.375 days.
                const double days = static_cast<double>(s->now - kStartEpoch) / 86400.0;
                csv << balance::csvRow(*s, n, days, playAt) << "\n";
                // Fills in levels passed between two state lines. Going from 2 to 4 records 3 and
                // 4 with the same time, so no level is missing from the milestones.
                for (int l = lastLevel + 1; l <= s->level; ++l) r.milestones.push_back({l, playAt, days});
                // The maximum keeps a lower level in a later line from recording the same
                // milestones twice.
                lastLevel = std::max(lastLevel, s->level);
                // The scene can show in many state lines; only the first one sets the time of the
                // ending.
                if (s->scene == "ending" && !endingSeen) {
                    endingSeen = true;
                    r.milestones.push_back({0, playAt, days});
                }
                continue;
            }
            double at = 0;
            // sscanf returns 1 only when the text before the number matches and the number is
            // read. Both closing lines give the session's length, and the second also tells that
            // the ending has been played through.
            if (std::sscanf(line.c_str(), "Autoplay: session over at %lf s", &at) == 1) length = at;
            else if (std::sscanf(line.c_str(), "Autoplay: back in the main scene after the ending at %lf s", &at) ==
                     1) {
                length = at;
                back = true;
            } else if (error.empty() && gamerun::isErrorLine(line)) {
                error = line;
            }
        }
        // The rows are on disk after each session, so a long run can be followed while it is still
        // going.
        csv.flush();
        const std::string where = haveState ? describe(last) : std::string("before the first state line");
        const std::string when = " in session " + std::to_string(n) + " (" + log.string() + ")";
        // The checks go from cause to effect. A crash also leaves no closing line, so testing the
        // length first would report it as stuck.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            r.failure = "the game ended with wait status " + std::to_string(status) + when + " at " + where;
            return r;
        }
        if (!error.empty()) {
            r.failure = "error line \"" + error + "\"" + when + " at " + where;
            return r;
        }
        if (length < 0) {
            r.failure = "stuck: no calm moment within " + fixed(kSessionGrace, 0) +
                        " s after the session's length (a level-up, conversation or dialog that never ends)" + when +
                        " at " + where;
            // Without a closing line the true length is unknown, so the session is counted at its
            // full time limit.
            r.playSeconds += session + kSessionGrace;
            return r;
        }
        r.playSeconds += length;
        r.sessionEnds.push_back(r.playSeconds);
        if (back) {
            // Reaching the ending needs both the closing line and a state line from the ending
            // scene. That guarantees a milestone with level 0 for each reached run, on which main
            // relies when it prints the result.
            if (!endingSeen) {
                r.failure = "back in the main scene after an ending, but no ending scene was seen" + when;
                return r;
            }
            r.reached = true;
            return r;
        }
        const std::string progress = where;
        // Counts sessions in a row that end in the same state as the one before. With three equal
        // ends the count goes 0, 1, 2 and the run fails at the third. The first session is
        // compared with an empty text and so counts as progress.
        idleSessions = progress == progressBefore ? idleSessions + 1 : 0;
        progressBefore = progress;
        if (idleSessions >= 2) {
            r.failure = "stuck: no progress in three sessions" + when + " at " + where;
            return r;
        }
        // Tested only between sessions, so a run can pass the limit by up to one session before it
        // stops.
        if (r.playSeconds > o.maxPlayHours * 3600) {
            r.failure = "no ending after " + fixed(o.maxPlayHours, 1) + " hours of play" + when + " at " + where;
            return r;
        }
        // The next session starts after the time played plus the time away. A session of 900
        // seconds and 8 hours away move the clock by 29700 seconds.
        epoch += static_cast<long long>(std::llround(length + o.awayHours * 3600));
    }
}

}  // namespace

// Works in stages: read the options, find a route for each ending, play the runs on a pool of
// threads, check their stores, then write the reports and draw the plots. The status is 0 when all
// runs reached their ending and the plots, if asked for, were drawn; 1 for a failure and 2 for a
// bad command line.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps over the argument it returns; null means the option was the last word on the line.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        double d = 0;
        if (a == "--ending") {
            const char* v = value();
            if (!v) return usage("--ending needs a value");
            std::string e = v;
            if (e == "all") o.endings = "ABCD";
            else if (e.size() == 1 && e[0] >= 'A' && e[0] <= 'D') o.endings = e;
            else return usage("--ending: not one of A, B, C, D, all");
        } else if (a == "--seeds" || a == "--jobs") {
            const char* v = value();
            // Both are counts, so fractions such as 2.5 are refused along with values outside the
            // range.
            if (!v || !number(v, 1, 1000, d) || d != std::floor(d)) return usage("--seeds and --jobs take 1 to 1000");
            (a == "--seeds" ? o.seeds : o.jobs) = static_cast<int>(d);
        } else if (a == "--session" || a == "--away" || a == "--reaction" || a == "--spread" || a == "--read" ||
                   a == "--max-play-hours") {
            const char* v = value();
            // The upper bound for time away is a year in hours, 8760. Zero is allowed where it
            // makes sense: no time away, no spread in the reactions, or no reading time. A
            // session, reaction or play limit of zero is refused.
            const double high = a == "--away" ? 24 * 365 : a == "--spread" ? 5 : a == "--read" ? 1000 : 1e6;
            const bool zeroOk = a == "--away" || a == "--spread" || a == "--read";
            if (!v || !number(v, 0, high, d) || (!zeroOk && d == 0))
                return usage((a + ": not a number in its range").c_str());
            if (a == "--session") o.sessionMinutes = d;
            else if (a == "--away") o.awayHours = d;
            else if (a == "--reaction") o.reaction = d;
            else if (a == "--spread") o.spread = d;
            else if (a == "--read") o.readCps = d;
            else o.maxPlayHours = d;
        } else if (a == "--skip-reading") {
            o.readCps = 0;
        } else if (a == "--out" || a == "--content") {
            const char* v = value();
            if (!v) return usage((a + " needs a folder").c_str());
            if (a == "--out") o.out = v;
            else o.content = fs::absolute(v).string();
        } else if (a == "--no-plots") {
            o.plots = false;
        } else if (a == "-h" || a == "--help") {
            usage(nullptr);
            return 0;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    // Checked before anything is played, so a wrong folder shows at once and not as a failure of
    // every run.
    if (!o.content.empty() && !fs::is_directory(o.content)) return usage("--content: not a folder");
    const fs::path game = selfDir() / "orvane";
    if (!fs::exists(game)) {
        std::fprintf(stderr, "orvane-balance: no game executable at %s\n", game.c_str());
        return 1;
    }
    // The same choice the child makes through its environment; both sides have to read one form
    // table.
    const std::string resources = o.content.empty() ? engine::builtResourceDir() : o.content;
    std::ifstream table(resources + "/gameInfo/AllCharacters.plist");
    std::stringstream text;
    text << table.rdbuf();
    const std::vector<balance::Form> forms =
        balance::readForms(engine::PropertyList::readMap(text.str(), "gameInfo/AllCharacters.plist"));

    std::vector<Job> jobs;
    for (char e : o.endings) {
        balance::Route route = balance::findRoute(forms, balance::endingKeyOf(e));
        // A missing route does not stop the ending from being tried. It is played without prepared
        // answers, and the result shows whether the game gets there.
        if (!route.problem.empty())
            std::printf("ending %c: no way there in the form table: %s (played all the same)\n", e,
                        route.problem.c_str());
        else {
            std::string answers, path;
            for (const std::string& f : route.forms) path += (path.empty() ? "" : " > ") + f;
            for (const auto& [form, branch] : route.answers)
                answers += (answers.empty() ? "" : ", ") + form + "=" + std::to_string(branch);
            std::printf("ending %c: forms %s; answers %s\n", e, path.c_str(), answers.c_str());
        }
        // Jobs are ordered by ending and then by seed starting at 1. results uses the same index,
        // so the reports keep this order whichever run finishes first.
        for (int s = 1; s <= o.seeds; ++s) jobs.push_back({e, s, route});
    }
    fs::create_directories(o.out);
    // hardware_concurrency may return 0 when the number is unknown, which the clamp turns into 1
    // worker. The automatic choice stops at 8; --jobs can go beyond it.
    const int workers = o.jobs > 0 ? o.jobs : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    // Sized before the threads start, so each worker writes to its own element and the vector
    // never moves. No lock is needed for the results.
    std::vector<balance::RunResult> results(jobs.size());
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    // No more threads than jobs, as the rest would find nothing to do.
    for (int w = 0; w < std::min<int>(workers, static_cast<int>(jobs.size())); ++w)
        pool.emplace_back([&] {
            // The atomic increment hands each index to one worker. A free worker takes the next
            // job, so long and short runs even out.
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                const auto t0 = std::chrono::steady_clock::now();
                results[i] = play(jobs[i], o, game);
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                const balance::RunResult& r = results[i];
                // Held only for printing, after the run is over, so it keeps lines whole without
                // holding up other games.
                std::lock_guard<std::mutex> lock(printing);
                if (r.reached) {
                    // The search is dereferenced without a check because play sets reached only
                    // after recording the level 0 milestone.
                    const balance::Milestone& end = *std::find_if(r.milestones.begin(), r.milestones.end(),
                                                                  [](const auto& m) { return m.level == 0; });
                    std::printf("ending %c seed %d: reached after %.2f h of play, day %.1f, %d sessions (%.1f s)\n",
                                r.ending, r.seed, end.playSeconds / 3600, end.days, r.sessions, wall);
                } else {
                    std::printf("ending %c seed %d: FAILED: %s\n", r.ending, r.seed, r.failure.c_str());
                }
                // Shows each result as it comes, even when the output goes to a pipe or a file and
                // is buffered.
                std::fflush(stdout);
            }
        });
    // From here on only this thread is left, and results can be read without care for the workers.
    for (std::thread& t : pool) t.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The ending's key must be marked seen in the store, and no other.
    for (balance::RunResult& r : results) {
        if (!r.reached) continue;
        const fs::path store = o.out / "runs" / (std::string(1, r.ending) + "-seed" + std::to_string(r.seed)) / "data" /
                               "UserDefault.sqlite";
        // The store is opened and reset through static calls shared by the whole process, so the
        // runs are checked one after another and only once the pool has finished.
        engine::UserDefault::openAt(store.string());
        for (char e : std::string("ABCD")) {
            const bool seen = common::DataManager::getInstance()->isOpenEnding(balance::endingKeyOf(e));
            // Fails both ways: when the run's own ending is unmarked and when another one is
            // marked. For a run to B, the marks for A, B, C and D must be no, yes, no, no.
            if (seen != (e == r.ending)) {
                // Taking reached back before the reports are written keeps this run out of both
                // CSV files and makes the exit status 1.
                r.reached = false;
                r.failure = "the store marks ending " + std::string(1, e) + (seen ? " seen" : " unseen");
                std::printf("ending %c seed %d: FAILED: %s\n", r.ending, r.seed, r.failure.c_str());
            }
        }
        // Lets go of this run's store before the next one is opened.
        engine::UserDefault::reset();
    }

    std::ofstream milestones(o.out / "milestones.csv");
    milestones << "ending,seed,level,play_seconds,calendar_days\n";
    double played = 0;
    for (const balance::RunResult& r : results) {
        // Failed runs are added too, because this total measures the speed of the simulation and
        // they cost time as well.
        played += r.playSeconds;
        // Only complete runs go into the CSV, while the summary also uses the milestones of failed
        // ones, so their counts can differ.
        if (!r.reached) continue;
        for (const balance::Milestone& m : r.milestones)
            milestones << r.ending << "," << r.seed << "," << (m.level ? std::to_string(m.level) : "ending") << ","
                       << fixed(m.playSeconds, 1) << "," << fixed(m.days, 4) << "\n";
    }
    // Closed by hand here and below because the plot script is another process and must find the
    // files complete.
    milestones.close();
    std::ofstream sessionEnds(o.out / "sessions.csv");
    sessionEnds << "ending,seed,session,end_play_seconds\n";
    for (const balance::RunResult& r : results)
        for (std::size_t k = 0; r.reached && k < r.sessionEnds.size(); ++k)
            sessionEnds << r.ending << "," << r.seed << "," << k + 1 << "," << fixed(r.sessionEnds[k], 1) << "\n";
    sessionEnds.close();
    const std::string summary = balance::summaryMarkdown(results, kMaxLevel);
    // The temporary stream closes at the end of the statement, so the file is finished at once.
    std::ofstream(o.out / "summary.md") << summary;
    std::printf("\n%s", summary.c_str());
    char model[256];
    // The temporary strings behind c_str() live until the whole call ends, which is long enough
    // for snprintf to copy them.
    std::snprintf(model, sizeof model,
                  "player model: sessions of %g min, %g h away, reaction %g s (sigma %g), reading %s; %d seeds",
                  o.sessionMinutes, o.awayHours, o.reaction, o.spread,
                  o.readCps > 0 ? (fixed(o.readCps, 0) + " characters/s").c_str() : "skipped", o.seeds);
    std::ofstream(o.out / "model.txt") << model << "\n";
    std::printf("%s\n", model);
    // wall is the time of the whole pool, so the last figure already includes the gain from
    // running in parallel. It is given as 0 when nothing was played.
    std::printf("balance: %zu runs, %.2f played game hours in %.1f wall seconds on %d workers (%.2f wall s per game "
                "hour)\n",
                results.size(), played / 3600, wall, workers, played > 0 ? wall / (played / 3600) : 0.0);

    int status = 0;
    // Repeats the failures at the end, where they are not lost among the progress lines of a long
    // run.
    for (const balance::RunResult& r : results)
        if (!r.reached) {
            std::printf("FAILED: ending %c seed %d: %s\n", r.ending, r.seed, r.failure.c_str());
            status = 1;
        }
    // The plots are drawn only when every run succeeded; after a failure the CSV files lack runs.
    if (o.plots && status == 0) {
        // Debian's interpreter, which the python3-matplotlib package serves, before any other on PATH.
        const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        // The script lies beside this executable and gets the output folder as its only argument.
        // The quotes keep paths with spaces in one piece for the shell.
        const std::string command =
            python + " '" + (selfDir() / "orvane-balance-plot.py").string() + "' '" + o.out.string() + "'";
        // Failed plots change only the exit status; the CSV files and the summary are already
        // written.
        if (std::system(command.c_str()) != 0) {
            std::printf("FAILED: the plots (%s)\n", command.c_str());
            status = 1;
        }
    }
    return status;
}
