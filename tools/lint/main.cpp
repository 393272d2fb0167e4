// orvane-lint [--resources DIR] [--assets DIR]... [--manifest FILE]
// Checks every data file, conversation script and scene file of DIR (default: the source tree's
// Resources/) against each other, and against the pictures, sprite sheets, font and sounds of the
// built resource tree (or the --assets folders); names the asset manifest (default: the source tree's
// art/manifest.txt) marks "later" or "optional" are not reported missing. Prints one line per
// problem and a summary; exit status 0 when there is no error, 1 when there is one, 2 for a bad
// command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/BuildSettings.h"
#include "tools/lint/ContentLinter.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: orvane-lint [--resources DIR] [--assets DIR]... [--manifest FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources = engine::sourceDir() + "/Resources";
    std::vector<std::string> assets;
    std::string manifest = engine::sourceDir() + "/art/manifest.txt";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--resources" || arg == "--assets" || arg == "--manifest") && i + 1 < argc) {
            std::string& target = arg == "--resources"  ? resources
                                  : arg == "--manifest" ? manifest
                                                        : assets.emplace_back();
            target = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else {
            return usage();
        }
    }
    if (assets.empty()) assets.push_back(engine::builtResourceDir());

    lint::Report report;
    lint::ContentLinter(resources, assets, manifest).run(report);
    for (const std::string& line : report.lines()) std::printf("%s\n", line.c_str());
    std::printf("%s\n", report.summary().c_str());
    return report.errorCount() > 0 ? 1 : 0;
}
