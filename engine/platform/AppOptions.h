// The desktop executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    std::string file;
    double at = 0;  // game seconds since start
};

struct AppOptions {
    bool headless = false;
    std::string dataDir;       // writable folder; empty = XDG default
    std::string resourcesDir;  // extra resource root searched after the build's tree
    float windowScale = 0.6f;
    bool autoplay = false;
    std::optional<double> runSeconds;  // game seconds, then quit
    std::vector<ScreenshotRequest> screenshots;
    double timeScale = 1.0;
    std::string logFile;
    std::optional<std::uint64_t> seed;
    std::string inputScript;  // scripted taps and swipes (headless)
    std::optional<double> startEpoch;  // virtual clock start (headless), Unix seconds
    bool help = false;
};

// Parses argv. Returns false with a message for a bad command line.
bool parseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
std::string appUsage(const std::string& program);

}  // namespace engine
