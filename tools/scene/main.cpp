// orvane-scene FILE [--timeline NAME] [--at SECONDS] -o OUT.png: draws one scene file.
#include <cstdio>

#include "tools/scene/ScenePreview.h"

int main(int argc, char** argv) {
    tools_scene::ScenePreviewOptions options;
    std::string error;
    if (!tools_scene::ScenePreview::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "orvane-scene: %s\n%s\n", error.c_str(), tools_scene::ScenePreview::usage());
        return 1;
    }
    int status = tools_scene::ScenePreview::run(options, error);
    if (status != 0) std::fprintf(stderr, "orvane-scene: %s\n", error.c_str());
    return status;
}
