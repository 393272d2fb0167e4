// What the state store costs the game: every setter commits and flushes before it returns, and
// the busiest moment (a swipe over a heap of items) makes two writes per item collected.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "Classes/Common/DataManager.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace {

struct Store {
    std::filesystem::path dir;
    Store() {
        engine::setLogToStderr(false);
        dir = std::filesystem::temp_directory_path() / ("orvane-bench-state-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::UserDefault::openAt((dir / "UserDefault.sqlite").string());
    }
    ~Store() {
        engine::UserDefault::reset();
        std::filesystem::remove_all(dir);
    }
};

// One collected experience item: the experience and the counter.
void BM_CollectItemWrites(benchmark::State& state) {
    Store store;
    auto* dm = common::DataManager::getInstance();
    int exp = 0;
    for (auto _ : state) {
        dm->setExp(++exp);
        dm->addTotalExpItem();
    }
}
BENCHMARK(BM_CollectItemWrites)->Unit(benchmark::kMicrosecond);

// The same two writes committed without the flush that DataManager adds after each, for
// comparison: the flush folds the write-ahead log into the database.
void BM_CollectItemWritesWithoutFlush(benchmark::State& state) {
    Store store;
    auto& ud = engine::UserDefault::getInstance();
    int exp = 0;
    for (auto _ : state) {
        ud.setIntegerForKey("sim_current_exp", ++exp);
        ud.setIntegerForKey("sim_total_exp_item", exp);
    }
}
BENCHMARK(BM_CollectItemWritesWithoutFlush)->Unit(benchmark::kMicrosecond);

void BM_FamilyFlagRead(benchmark::State& state) {
    Store store;
    auto* dm = common::DataManager::getInstance();
    dm->setHaveEnemy("rare_a", true);
    for (auto _ : state) benchmark::DoNotOptimize(dm->haveEnemy("rare_a"));
}
BENCHMARK(BM_FamilyFlagRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
