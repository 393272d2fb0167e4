// Builds the resource tree: a copy of the hand-written Resources/ plus everything made from art/
// (pictures, sprite sheets, the bitmap font, sounds). Incremental: a job runs only when the hash of
// its inputs differs from the last run's or an output is missing; outputs that no source makes any
// more are removed. Deterministic: the same sources give the same bytes.
//
// Sources under art/:
//   pictures/PATH.png.svg, pictures/PATH.jpg.svg   one picture, PATH in the resource tree
//   pictures/DIR/NAME.sheet/*.svg                  the sheet DIR/NAME.plist + DIR/NAME.png; a file
//                                                  FRAME.png.svg is one frame, any other .svg holds
//                                                  frames as elements whose id is the frame name
//   pictures/DIR/NAME.sheet.svg                    a sheet from one multi-frame document
//   font/font.txt                                  the bitmap font (see FontJob in the .cpp)
//   sounds/NAME.sound                              Sounds/NAME.mp3 (see SoundRecipe.h)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assets {

struct BuildOptions {
    std::filesystem::path sourceDir;  // holds Resources/ and art/
    std::filesystem::path outDir;     // the resource tree written
    std::filesystem::path stateFile;  // the stamps of the last run
    unsigned jobs = 0;                // worker threads; 0 for one per core
    bool verbose = false;             // print every output built
};

struct BuildReport {
    int upToDate = 0;                       // jobs skipped
    int built = 0;                          // jobs run successfully
    int removed = 0;                        // stale outputs deleted
    std::vector<std::string> builtOutputs;  // relative to outDir
    std::vector<std::string> errors;        // "SOURCE: what is wrong", one per fault
    std::vector<std::string> warnings;      // files under art/ that are no source (skipped)
};

class AssetBuilder {
public:
    explicit AssetBuilder(BuildOptions options) : _opt(std::move(options)) {}
    BuildReport run();

private:
    BuildOptions _opt;
};

}  // namespace assets
