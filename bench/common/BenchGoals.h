// Shared by the bench_* programs: runs the registered Google Benchmark cases and prints goal
// lines for bench/run to collect.
//
//   int main(int argc, char** argv) {
//       auto t = bench::runAll(argc, argv);             // median real time per case, in ns
//       bench::printGoal("x_vs_y", t["BM_X"] / t["BM_Y"], "<=", 1.5);
//   }
//
// With ORVANE_BENCH_QUICK=1 in the environment (bench/run --quick) each case runs briefly; with
// ORVANE_BENCH_SMOKE=1 (the ctest entries bench_*_smoke) each runs once, which only shows that it
// runs and prints its lines: the values mean nothing then.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline bool quick() {
    const char* q = std::getenv("ORVANE_BENCH_QUICK");
    return q && std::strcmp(q, "1") == 0;
}

inline bool smoke() {
    const char* q = std::getenv("ORVANE_BENCH_SMOKE");
    return q && std::strcmp(q, "1") == 0;
}

// The run flags for the mode (full, quick or smoke); they follow the command line's, so they win.
inline std::vector<std::string> runFlags() {
    std::vector<std::string> flags =
        smoke()   ? std::vector<std::string>{"--benchmark_min_time=0", "--benchmark_repetitions=1"}
        : quick() ? std::vector<std::string>{"--benchmark_min_time=0.05", "--benchmark_repetitions=3"}
                  : std::vector<std::string>{"--benchmark_min_time=0.5", "--benchmark_repetitions=5"};
    flags.push_back("--benchmark_report_aggregates_only=true");
    // Repetitions of the cases alternate, so a ratio is not skewed by a busy moment of the machine.
    flags.push_back("--benchmark_enable_random_interleaving=true");
    return flags;
}

class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.aggregate_name == "median" || (r.aggregate_name.empty() && !medians.count(r.run_name.str())))
                medians[r.run_name.str()] =
                    r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Median real time per iteration in nanoseconds, by case name.
inline std::map<std::string, double> runAll(int argc, char** argv) {
    std::vector<std::string> extra = runFlags();
    std::vector<char*> args(argv, argv + argc);
    for (auto& e : extra) args.push_back(e.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}

// Prints "goal NAME VALUE OP TARGET ok|miss" on stdout.
inline void printGoal(const std::string& name, double value, const char* op, double target) {
    bool ok = std::strcmp(op, "<=") == 0 ? value <= target : std::strcmp(op, ">=") == 0 ? value >= target : false;
    std::printf("goal %s %.2f %s %.2f %s\n", name.c_str(), value, op, target, ok ? "ok" : "miss");
    std::fflush(stdout);
}

}  // namespace bench
