// The desktop executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
    std::string inputScript;             // scripted taps and swipes (headless)
    std::optional<double> startEpoch;    // virtual clock start (headless), Unix seconds
    std::string talkKey;                 // a conversation to play alone; empty = the game
    int talkLine = 0;                    // its first line (1 ...); 0 = from the start
    int ending = 0;                      // an ending to see at once, 1 (A) to 4 (D); 0 = the game
    std::uint64_t killAfterCommits = 0;  // fault injection: SIGKILL after that many store commits
    bool pauseOnBlur = true;             // the window minimised or hidden is the background
    // A player model for --autoplay (each unset keeps the plain autoplay's behaviour).
    std::optional<double> autoplayReaction;                    // median seconds between two actions (log-normal)
    double autoplaySpread = 0.5;                               // the log-normal's sigma
    double autoplayRead = 0;                                   // reading speed, characters per second; 0 = tap through
    std::vector<std::pair<std::string, int>> autoplayAnswers;  // form key -> branch of its question
    std::optional<double> autoplaySession;                     // quit at the first calm moment after S game seconds
    bool autoplayUntilEnding = false;                          // quit once an ending has handed back to the main scene
    std::optional<double> stateEvery;                          // a "state" log line every S game seconds
    bool help = false;
};

// The latest --start-epoch: 9999-12-31 23:59:59 UTC.
constexpr double kMaxStartEpoch = 253402300799.0;

// Parses argv. Returns false with a message for a bad command line: an unknown option, a
// missing value (or one that is itself an option), a number that is not finite or outside its
// range, --resources naming no folder, --input naming no readable file, --data-dir naming a file,
// --line without --talk or not a whole number from 1, --ending not one of A, B, C, D or given with
// --talk.
bool parseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
std::string appUsage(const std::string& program);

}  // namespace engine
