// Scripted input for headless runs: one event per line, at a game time in seconds.
//
//   # comment
//   at 2.5 tap 320 400
//   at 3 swipe 100 300 500 300 0.25
//   at 10 background
//   at 35 foreground
//
// Coordinates are design units (origin bottom left). A tap presses and releases one frame later;
// a swipe moves in equal steps over its duration (default 0.2 s).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct InputEvent {
    enum class Kind { Tap, Swipe, Background, Foreground } kind = Kind::Tap;
    double at = 0;
    Vec2 from, to;
    double duration = 0.2;
};

// Returns false and sets error ("FILE:LINE: what") on the first bad line.
bool parseInputScript(const std::string& text, const std::string& sourceName, std::vector<InputEvent>& out,
                      std::string& error);

}  // namespace engine
