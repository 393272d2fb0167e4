// What counts as an error in the game's log during a long run.
//
// An error line reports a failure: something missing, unreadable, refused, damaged or failed
// (a file, a picture, a sprite frame, a sound, a store write, a scene file member ...), or a
// flow that should never happen (a second scene run over the first), or a stand-in for a
// feature still to come ("... is not available yet": the game has none left). Lines the game
// writes on purpose are not errors: the remote configuration's failure path ("Nimbet load failure", with the HTTP client's line naming
// the request), which every launch without the service takes, and the cross-promotion download's
// failure path (its request failing, "TeamAds load failure"), which every offline launch takes:
// the game then goes on with its shipped list.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace gamerun {

inline bool isErrorLine(std::string_view line) {
    if (line == "Nimbet load failure") return false;
    if (line == "TeamAds load failure") return false;
    if (line.rfind("HttpClient: request \"TeamAds\" failed: ", 0) == 0) return false;
    if (line.rfind("HttpClient: request \"Nimbet\" failed: ", 0) == 0) return false;
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::string_view kFailures[] = {
        "cannot",           "could not",         "can't",
        "failed",           "failure",           "error",
        "corrupt",          "unusable",          "missing",
        "not found",        "refused",           "invalid",
        "unknown",          "unsupported",       "not registered",
        "no sprite frame",  "no sprite sheet",   "no picture",
        "no font",          "no body picture",   "no plate",
        "no timeline",      "no member",         "no animation",
        "no free channel",  "no dialog",         "no running scene",
        "no main game",     "no menu layer",     "not shown",
        "already attached", "already running",   "did not",
        "lies outside",     "does not take",     "is not a ",
        "out of memory",    "not available yet",
    };
    return std::any_of(std::begin(kFailures), std::end(kFailures),
                       [&](std::string_view f) { return lower.find(f) != std::string::npos; });
}

}  // namespace gamerun
