// The desktop executable: parses the command line and runs the game.
#include <cstdio>
#include <string>

#include "Classes/AppDelegate.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/AppRunner.h"

// Returns 2 for a bad command line, with the error and the usage on stderr, 0 after printing the
// help, and otherwise the result of the game's run.
int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::parseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), engine::appUsage("orvane").c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::appUsage("orvane").c_str(), stdout);
        return 0;
    }
    AppDelegate app;
    return engine::runApplication(app, options);
}
