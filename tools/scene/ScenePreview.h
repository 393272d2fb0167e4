// The scene previewer behind orvane-scene: one scene file drawn offscreen at a moment of a
// timeline, with the real resources, written as PNG.
//
// The game is not linked: a custom class (class = GeneralDialog) is drawn as its built-in kind
// (Layer), with every property the file gives it; members, selectors and callbacks that only
// the game takes are skipped (SceneReader's stand-in mode). Timeline sounds are recorded, not
// played. Time is virtual and stepped in frames of 1/60 s, so what it shows at --at S is what
// the game shows S seconds after the timeline starts (included files' autoplay timelines and
// chained timelines run along).
#pragma once

#include <string>

namespace tools_scene {

struct ScenePreviewOptions {
    std::string file;       // a path on disk, or a resource name ("ccbItems/X.ccbi")
    std::string timeline;   // "" = the autoplay timeline, if the file has one
    double at = 0;          // seconds after the timeline starts
    std::string out;        // the PNG to write
    std::string resources;  // resource root; "" = the build's resource tree
    float height = 1136;    // the visible height in design units (the width is always 640)
};

class ScenePreview {
public:
    // Reads the command line; false with the reason.
    static bool parse(int argc, char** argv, ScenePreviewOptions& options, std::string& error);
    static const char* usage();
    // Draws and writes the picture; 0, or 1 with the reason in error.
    static int run(const ScenePreviewOptions& options, std::string& error);
};

}  // namespace tools_scene
