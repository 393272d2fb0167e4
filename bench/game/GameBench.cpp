// The main game's costs:
// - the busiest field frame (16 prey, 60 items, the menu layer, a message dialog) drawn offscreen
//   at 640 x 1136 through the scene graph, against the same quads replayed as bare SDL calls
//   in the same run (goal field_frame_vs_raw);
// - the game logic of one frame on that field, without drawing (a measurement line);
// - headless game seconds per wall second: the game executable itself, run as
//   `orvane --headless --autoplay` from a fresh store for 600 s of game time (goal
//   headless_speed).
//
// Runs from the build folder: the built resource tree, and the orvane executable beside this one.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BareFrame.h"
#include "BusyField.h"
#include "Classes/MainGame.h"
#include "common/BenchGoals.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

extern char** environ;

namespace {

constexpr int kW = 640, kH = 1136;
constexpr double kHeadlessGameSeconds = 600;

struct FrameBench {
    BusyField field;
    std::unique_ptr<engine::OffscreenRenderer> target = engine::OffscreenRenderer::create(kW, kH, kW);
    BareFrame bare;
    long differingPixels = 0;

    FrameBench() {
        if (!target) std::exit(1);
        if (!field.isFull()) {
            std::fprintf(stderr, "bench_game: the field is not at its busiest (%d prey, %d items)\n",
                         field.game()->getEnemyCount(), field.game()->getExpItemCount());
            std::exit(1);
        }
        engine::Director& d = engine::Director::getInstance();
        bare.record(d.getRunningScene());
        bare.build(target->getSDLRenderer(), kW);
        // The replay must draw exactly the real frame, or the ratio compares different work.
        d.drawScene(*target);
        std::vector<Uint32> real = pixels();
        bare.draw(target->getSDLRenderer());
        SDL_RenderFlush(target->getSDLRenderer());
        std::vector<Uint32> replayed = pixels();
        for (std::size_t i = 0; i < real.size(); ++i) differingPixels += real[i] != replayed[i];
    }

    std::vector<Uint32> pixels() const {
        const SDL_Surface* s = target->getSurface();
        std::vector<Uint32> out;
        out.reserve(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            out.insert(out.end(), row, row + s->w);
        }
        return out;
    }
};

std::unique_ptr<FrameBench> gBench;
bool gHeadlessFailed = false;

FrameBench& bench() {
    if (!gBench) gBench = std::make_unique<FrameBench>();
    return *gBench;
}

// The Director's frame with the game paused: drawing only, as the game loop does it, so the
// field stands still while the two frame cases run.
void BM_FieldFrame(benchmark::State& state) {
    FrameBench& b = bench();
    engine::Director& d = engine::Director::getInstance();
    d.setRenderer(b.target.get());
    d.pause();
    for (auto _ : state) d.mainLoop(1.0 / 60);
    d.resume();
    d.setRenderer(nullptr);
    const engine::RenderStats& s = b.target->getStats();
    state.counters["copies"] = static_cast<double>(s.copies);
    state.counters["copiesEx"] = static_cast<double>(s.copiesEx);
    state.counters["geometry"] = static_cast<double>(s.geometry);
    state.counters["fills"] = static_cast<double>(s.fills);
    state.counters["culled"] = static_cast<double>(s.culled);
}

void BM_FieldFrameBareSDL(benchmark::State& state) {
    FrameBench& b = bench();
    SDL_Renderer* r = b.target->getSDLRenderer();
    for (auto _ : state) {
        b.bare.draw(r);
        SDL_RenderFlush(r);
    }
    state.counters["calls"] = static_cast<double>(b.bare.calls());
}

// One frame of logic on the busiest field (timers, actions, touches none); items that expire
// are replaced between timed frames so the field stays at its busiest.
void BM_FieldLogicFrame(benchmark::State& state) {
    FrameBench& b = bench();
    for (auto _ : state) {
        b.field.step();
        if (b.field.game()->getExpItemCount() < BusyField::kItems) {
            state.PauseTiming();
            b.field.topUpItems();
            state.ResumeTiming();
        }
    }
}

std::string executableDir() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// One run of the game executable, headless with autoplay, from a fresh store. The time is the
// run's alone: from starting the process to its exit.
void BM_HeadlessAutoplay(benchmark::State& state) {
    const std::string exe = executableDir() + "/orvane";
    const std::string seconds = std::to_string(static_cast<int>(kHeadlessGameSeconds));
    for (auto _ : state) {
        char tmpl[] = "/tmp/orvane-bench-headless-XXXXXX";
        if (!mkdtemp(tmpl)) {
            state.SkipWithError("no temporary folder");
            break;
        }
        const std::string dir = tmpl;
        const std::string logPath = dir + "/run.log";
        std::vector<std::string> args{exe, "--headless",    "--autoplay", "--run-seconds", seconds, "--seed",
                                      "5", "--start-epoch", "1709640000", "--data-dir",    dir};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The log goes to a file, as a terminal would take it.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);

        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = 0;
        int err = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        if (err == 0) waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        posix_spawn_file_actions_destroy(&actions);

        std::error_code ec;
        if (err != 0) {
            std::fprintf(stderr, "bench_game: cannot start %s: %s\n", exe.c_str(), std::strerror(err));
            std::filesystem::remove_all(dir, ec);
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The folder stays, with the store and the log, to see what went wrong.
            std::fprintf(stderr, "bench_game: the game run did not end normally; see %s\n", logPath.c_str());
        } else {
            std::filesystem::remove_all(dir, ec);
            continue;
        }
        gHeadlessFailed = true;
        state.SkipWithError("the game run failed");
        break;
    }
}

BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldFrameBareSDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldLogicFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessAutoplay)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The median of a case by its function name (options such as "/iterations:1" follow it).
double median(const std::map<std::string, double>& t, const std::string& name) {
    for (const auto& [key, value] : t)
        if (key == name || key.starts_with(name + "/") || key == name + "_median") return value;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> extra = bench::runFlags();
    std::vector<char*> args(argv, argv + argc);
    for (auto& e : extra) args.push_back(e.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());

    // In phases: the two frame cases interleave on a field that stands still; the logic case
    // then moves the field on; the game runs in its own process.
    bench::MedianCollector reporter;
    for (const char* phase : {"^BM_FieldFrame", "^BM_FieldLogicFrame", "^BM_HeadlessAutoplay"})
        benchmark::RunSpecifiedBenchmarks(&reporter, phase);
    benchmark::Shutdown();
    const auto& t = reporter.medians;

    if (gBench)
        std::printf("field frame: %zu quads recorded, %zu bare calls, %ld pixels differ from the real frame\n",
                    gBench->bare.recorded(), gBench->bare.calls(), gBench->differingPixels);
    double frame = median(t, "BM_FieldFrame"), raw = median(t, "BM_FieldFrameBareSDL");
    // A replay that draws something else measures nothing: no value, a miss.
    bool same = gBench && gBench->differingPixels == 0;
    bench::printGoal("field_frame_vs_raw", raw > 0 && same ? frame / raw : std::nan(""), "<=", 1.15);
    double logic = median(t, "BM_FieldLogicFrame");
    if (gBench)
        std::printf("field_logic_frame_us %.1f (%.2f%% of a frame at 60 per second; the field %s at its busiest)\n",
                    logic / 1e3, logic / (1e9 / 60.0) * 100.0, gBench->field.isFull() ? "stayed" : "did not stay");
    double run = median(t, "BM_HeadlessAutoplay");
    if (run > 0) std::printf("headless run: %.0f s of game time in %.2f s\n", kHeadlessGameSeconds, run / 1e9);
    bench::printGoal("headless_speed", run > 0 ? kHeadlessGameSeconds / (run / 1e9) : 0, ">=", 300);
    gBench.reset();
    return gHeadlessFailed ? 1 : 0;
}
