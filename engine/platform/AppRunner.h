// Runs an Application: the SDL window loop on the desktop, or the headless driver.
//
// Headless: a virtual clock that starts at --start-epoch (or now) and advances 1/60 s x
// --time-scale each frame, as fast as the CPU allows; each frame first waits for pictures
// being decoded, so asynchronous loads land on a fixed frame; scripted input from --input; screenshots
// rendered offscreen only on the frames that ask for them; stops after --run-seconds of game
// time or when the Director ends.
//
// Window: wall time, frames paced to the animation interval, the left mouse button and touch
// fingers as touches, keys as engine keys (F11 and Alt+Enter toggle fullscreen and F12 saves a
// screenshot; the game never hears those). The window minimised or hidden is the background
// (once, unless --no-pause-on-blur), shown again the foreground, each with a log line; focus
// lost only cancels touches and held keys. A frame delta is capped at 0.25 s so a stall does not
// replay; the game's own catch-up reads the clock.
#pragma once

#include "engine/platform/AppOptions.h"

namespace engine {

class Application;

// Returns the process exit status (0 after a normal quit or --run-seconds).
int runApplication(Application& app, const AppOptions& options);

// The headless frame loop for the soak suite and the benchmarks, which drive a whole run; scenario
// tests tap and swipe through tests/support/SceneDriver.h.
class HeadlessDriver {
public:
    explicit HeadlessDriver(double timeScale = 1.0) : _dt(timeScale / 60.0) {}
    // One frame: clock + Director.
    void step();
    void run(double gameSeconds);
    double gameTime() const { return _gameTime; }
    double frameStep() const { return _dt; }

private:
    double _dt;
    double _gameTime = 0;
};

}  // namespace engine
