// orvane-assets: builds the resource tree from Resources/ and art/ (run by the build).
// Exit status 0, or 1 with one line per source at fault.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/assets/AssetBuilder.h"

namespace {
// Status 2 sets a bad command line apart from a build that failed with 1.
int usage() {
    std::fprintf(stderr, "usage: orvane-assets --source DIR --out DIR [--state FILE] [--jobs N] [--verbose]\n"
                         "  --source  the folder holding Resources/ and art/\n"
                         "  --out     the resource tree to write\n"
                         "  --state   the stamp file of the last run (default: OUT/../assets-state.txt)\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    assets::BuildOptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and steps over it. At the end of the line it yields null, which
        // makes the option's condition false, so the chain falls through to usage.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--source" && (v = value())) opt.sourceDir = v;
        else if (a == "--out" && (v = value())) opt.outDir = v;
        else if (a == "--state" && (v = value())) opt.stateFile = v;
        else if (a == "--jobs" && (v = value())) opt.jobs = static_cast<unsigned>(std::atoi(v));
        else if (a == "--verbose") opt.verbose = true;
        else return usage();
    }
    if (opt.sourceDir.empty() || opt.outDir.empty()) return usage();
    // Relative folders are resolved against the current directory, and "." and ".." are folded
    // away by text alone, without looking at the disk.
    opt.sourceDir = std::filesystem::absolute(opt.sourceDir).lexically_normal();
    opt.outDir = std::filesystem::absolute(opt.outDir).lexically_normal();
    // The stamp file goes beside the output tree, not inside it: /w/build/res gives
    // /w/build/assets-state.txt.
    if (opt.stateFile.empty()) opt.stateFile = opt.outDir.parent_path() / "assets-state.txt";

    // A steady clock keeps the reported duration right even if the system time is changed during
    // the build.
    auto start = std::chrono::steady_clock::now();
    assets::BuildReport report = assets::AssetBuilder(opt).run();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& w : report.warnings) std::fprintf(stderr, "orvane-assets: warning: %s\n", w.c_str());
    for (const std::string& e : report.errors) std::fprintf(stderr, "orvane-assets: error: %s\n", e.c_str());
    std::fprintf(stderr, "orvane-assets: %d built, %d up to date, %d removed, %zu errors (%.2f s)\n", report.built,
                 report.upToDate, report.removed, report.errors.size(), secs);
    // Warnings are printed but leave the exit status at 0; one error is enough for 1.
    return report.errors.empty() ? 0 : 1;
}
