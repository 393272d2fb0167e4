// The Director runs one scene at a time and drives the frame: main-thread posts, timers and
// actions, scene changes, drawing, and the autorelease pool.
//
// Frame order (mainLoop): drain the MainThreadQueue; update the overlay, if any; if the frame
// loop runs and the game is not paused, advance the scheduler (node updates, timers, then
// actions); switch to a pending scene; draw the running scene (and the overlay over it) when a
// renderer is set; drain the autorelease pool. With an overlay the frame is drawn also while the
// loop is stopped.
//
// Design resolution: 640 x 1136 with the fixed-width policy: the visible width is always 640
// design units and the height follows the window's aspect ratio.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director& getInstance();

    // ---- scenes ----
    // The first scene; it enters at the next frame.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the end of the current frame's update (or the next frame).
    // The old scene exits and is cleaned up; the new one enters, then finishes its transition.
    void replaceScene(Scene* scene);
    // Used by a finishing transition: the incoming scene has already entered.
    void replaceSceneFromTransition(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // True while a transition scene runs (touches are not delivered then).
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    bool isInTransition() const;
    // Ends the run: the running scene exits and is released at the next frame.
    void end();
    bool isEnded() const { return _ended; }

    // ---- frame loop ----
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // Stops / starts the frame loop: no updates and no drawing while stopped, but main-thread
    // posts still run. Starting again resets the frame delta to 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimationRunning() const { return _animating; }
    // Pause keeps drawing but freezes timers and actions.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // One frame. dt is the time since the previous frame (the headless driver passes exactly
    // the animation interval; the window loop the measured time, capped).
    void mainLoop(double dt);
    std::uint64_t getTotalFrames() const { return _totalFrames; }
    // Frame time: the sum of the deltas the scheduler has run (seconds).
    double getFrameTime() const { return _frameTime; }
    float getDeltaTime() const { return static_cast<float>(_lastDelta); }

    // ---- view ----
    // Sets the window's size in pixels and recomputes the design size (fixed width).
    void setFrameSize(float widthPixels, float heightPixels);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height);
    // The visible design area: 640 wide, height by the window's aspect.
    Size getWinSize() const { return _winSize; }
    Size getVisibleSize() const { return _winSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getDesignResolutionSize() const { return _designSize; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float f) { _contentScaleFactor = f; }
    // Pixels per design unit.
    float getFrameZoom() const { return _frameSize.width / _winSize.width; }

    // ---- overlay ----
    // A node drawn over the running scene that takes every touch and key instead of it (no
    // listener of the scene hears them, fixed-priority ones included), and whose update(dt)
    // runs every frame, also while the game is paused and its frame loop stopped: a host's
    // full-screen view over the game, such as a video. Setting one enters it (and retains it);
    // null or another overlay makes the old one exit and clean up.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return _overlay; }

    // The drawing target (null draws nothing). Not owned.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // Draws the running scene into renderer now (screenshots).
    void drawScene(Renderer& renderer);

    Scheduler& getScheduler();
    ActionManager& getActionManager();

    // Back to a clean state: scenes released, timers and actions dropped, pools drained (tests).
    void reset();

private:
    Director();
    void setNextScene();

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _sendCleanupToScene = true;
    bool _ended = false;
    bool _animating = true;
    bool _paused = false;
    bool _resetDelta = false;
    double _animationInterval = 1.0 / 60.0;
    double _lastDelta = 0;
    double _frameTime = 0;
    std::uint64_t _totalFrames = 0;
    Size _frameSize{640, 1136};
    Size _designSize{640, 1136};
    Size _winSize{640, 1136};
    float _contentScaleFactor = 1;
    Renderer* _renderer = nullptr;
    Node* _overlay = nullptr;
};

}  // namespace engine
