// The balance tool's cost: wall seconds per played game hour (goal balance_game_hour_wall_s),
// over one whole run of `orvane-balance --ending all --seeds 5` with its default player model,
// plots included: every process start, session and away jump of twenty playthroughs, in
// parallel as the tool runs them. Quick mode plays one seed per ending; smoke mode one short
// playthrough of ending A, which only shows that it runs.
//
// Runs from the build folder: the tool and the game beside this program.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/BenchGoals.h"

namespace {

double gPlayedHours = 0, gWallSeconds = 0;
bool gFailed = false;

std::string toolArgs() {
    if (bench::smoke()) return "--ending A --seeds 1 --session 10 --skip-reading --no-plots";
    if (bench::quick()) return "--ending all --seeds 1";
    return "--ending all --seeds 5";
}

void BM_BalanceAllEndings(benchmark::State& state) {
    const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvane-balance";
    for (auto _ : state) {
        char tmpl[] = "/tmp/orvane-bench-balance-XXXXXX";
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("no temporary folder");
            break;
        }
        const std::string command = tool.string() + " " + toolArgs() + " --out " + tmpl + " 2>&1";
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = ::popen(command.c_str(), "r");
        char line[4096];
        double hours = 0;
        while (pipe && std::fgets(line, sizeof line, pipe)) {
            double h = 0;
            int runs = 0;
            if (std::sscanf(line, "balance: %d runs, %lf played game hours", &runs, &h) == 2) hours = h;
        }
        const int status = pipe ? ::pclose(pipe) : -1;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        if (status != 0 || hours <= 0) {
            std::fprintf(stderr, "bench_balance: the balance run failed (status %d); see %s\n", status, tmpl);
            gFailed = true;
            state.SkipWithError("the balance run failed");
            break;
        }
        std::error_code ec;
        std::filesystem::remove_all(tmpl, ec);
        gPlayedHours = hours;
        gWallSeconds = wall;
        state.counters["game_hours"] = hours;
    }
}

// One run is the measurement: repeating twenty playthroughs adds minutes and no insight.
BENCHMARK(BM_BalanceAllEndings)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    bench::runAll(argc, argv);
    std::printf("balance run: %.2f played game hours in %.1f wall seconds\n", gPlayedHours, gWallSeconds);
    bench::printGoal("balance_game_hour_wall_s",
                     !gFailed && gPlayedHours > 0 ? gWallSeconds / gPlayedHours : std::nan(""), "<=", 2.0);
    return gFailed ? 1 : 0;
}
