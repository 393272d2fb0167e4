// The one way the scenario suites drive a headless scene on the virtual clock; a fixture derives
// from it beside ::testing::Test and calls it from its tests. It drives as the headless run does.
//
// Time. A frame is kFrame (1/60 s): it waits for pictures being decoded (so an asynchronous load
// lands on the next frame whatever the machine's speed), advances the virtual clock by kFrame, then
// runs the Director's main loop with that delta. frames(n) runs n of them; seconds(s) runs s of
// game time rounded to whole frames (framesIn); runUntil stops as soon as its condition holds.
// The driver moves the clock only there and in away(s); a test may still set or move it itself
// (a clock set back, a stalled frame). `frame` counts the frames run through the driver.
//
// Touches, in design units (world space), by finger 1 unless an id is given. tap(at) puts a finger down and lifts it at the same
// point with no frame in between or after, so a tap takes no game time: what the touch did itself
// (a handler, a post) shows at once, what it scheduled shows only after frames(). swipe(from, to,
// steps) puts the finger down, then per step runs one frame and moves it an equal part of the way,
// and lifts it at `to`; no frame runs after the lift either.
//
// Keys, as the window hands them to the engine: press(key) and release(key), key(k) both with no
// frame between; hold(k, s) presses, runs s of frames and releases.
//
// Background. background() is what the window does when it loses focus: every touch is cancelled,
// then the running Application (if there is one) hears applicationDidEnterBackground; foreground()
// tells it of the return. Frames still run in between, as the desktop loop's do. away(s) is a trip
// away with no frame at all: background, the clock jumps s seconds, foreground.
//
// Logs. `logs` holds every line logged while the fixture lives.
//
// The driver owns no engine state: the fixture resets the engine (EngineReset.h), starts the
// virtual clock where its tests need it and builds its scene. Main thread only.
#pragma once

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace testsupport {

// The first node of class T below root, depth first; null when there is none.
template <class T>
T* findIn(engine::Node* root) {
    for (engine::Node* child : root->getChildren()) {
        if (auto* hit = dynamic_cast<T*>(child)) return hit;
        if (T* found = findIn<T>(child)) return found;
    }
    return nullptr;
}

class SceneDriver {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Whole frames in s seconds of game time, rounded to the nearest.
    static int framesIn(double s) { return static_cast<int>(s / kFrame + 0.5); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            engine::TextureCache::getInstance().waitForWorker();
            engine::Clock::getInstance().advance(kFrame);
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    void seconds(double s) { frames(framesIn(s)); }
    // Frames until pred holds, for at most maxSeconds; true when it held. pred is asked before
    // each frame, so no frame runs when it already holds.
    template <class Pred>
    bool runUntil(Pred pred, double maxSeconds) {
        for (int i = framesIn(maxSeconds); i > 0; --i) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }

    // The first scene: it enters on the one frame this runs.
    void runScene(engine::Scene* s) {
        engine::Director::getInstance().runWithScene(s);
        frames(1);
    }
    static engine::Scene* running() { return engine::Director::getInstance().getRunningScene(); }

    static engine::EventDispatcher& touches() { return engine::EventDispatcher::getInstance(); }
    void tap(engine::Vec2 at, int id = 1) {
        touches().touchBegan(id, at);
        touches().touchEnded(id, at);
    }
    // At the node's anchor point.
    void tap(const engine::Node* node, int id = 1) { tap(node->convertToWorldSpaceAR(engine::Vec2::ZERO), id); }
    void swipe(engine::Vec2 from, engine::Vec2 to, int steps = 5, int id = 1) {
        touches().touchBegan(id, from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touches().touchMoved(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        touches().touchEnded(id, to);
    }

    static bool press(engine::KeyCode k) { return touches().keyPressed(k); }
    static void release(engine::KeyCode k) { touches().keyReleased(k); }
    static bool key(engine::KeyCode k) {
        bool consumed = press(k);
        release(k);
        return consumed;
    }
    void hold(engine::KeyCode k, double s) {
        press(k);
        seconds(s);
        release(k);
    }

    static void background() {
        touches().cancelAllTouches();
        if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
    }
    static void foreground() {
        if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
    }
    static void away(double s) {
        background();
        engine::Clock::getInstance().advance(s);
        foreground();
    }

    engine::LogCapture logs;
    int frame = 0;  // the number of the frame running or last run
};

}  // namespace testsupport
