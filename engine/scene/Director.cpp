/*
 * Keeps the running and the pending scene and advances them one frame per mainLoop call. Scene
 * requests only store a retained _nextScene; setNextScene carries out the switch after the updates
 * and before drawing, so the scene that asked is not torn down inside its own update. Flags set by
 * end, pause and startAnimation are likewise read at the next frame. The overlay lives outside
 * this scheme: setOverlay swaps it at once.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Scheduler& theScheduler() {
    static Scheduler s;
    return s;
}
ActionManager& theActionManager() {
    static ActionManager m;
    return m;
}
}  // namespace

Director& Director::getInstance() {
    static Director d;
    return d;
}

Director::Director() = default;

Scheduler& Director::getScheduler() { return theScheduler(); }
ActionManager& Director::getActionManager() { return theActionManager(); }

void Director::runWithScene(Scene* scene) {
    if (_runningScene || _nextScene) { log("Director::runWithScene: a scene is already running; replacing it"); }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    // Retained before the old request is released, so asking twice for the same scene cannot
    // destroy it. A new request also withdraws an end() that has not been acted on yet.
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
    _sendCleanupToScene = true;
    _ended = false;
}

void Director::replaceSceneFromTransition(Scene* scene) {
    replaceScene(scene);
    // Must follow replaceScene, which sets the flag to true.
    _sendCleanupToScene = false;
}

// A transition that is still pending counts too, so this is true from the request on.
bool Director::isInTransition() const {
    return (_runningScene && _runningScene->isTransition()) || (_nextScene && _nextScene->isTransition());
}

void Director::end() { _ended = true; }

// Needs a non-null _nextScene. From scene to scene, the old one exits and the new one enters. When
// a transition comes in, the old scene is not exited here; when a transition hands over, it exits
// but the new scene is not entered a second time.
void Director::setNextScene() {
    bool runningIsTransition = _runningScene && _runningScene->isTransition();
    bool newIsTransition = _nextScene->isTransition();
    // A touch in progress belongs to the scene that goes away.
    EventDispatcher::getInstance().cancelAllTouches();
    Scene* old = _runningScene;
    if (!newIsTransition && old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (_sendCleanupToScene) old->cleanup();
    }
    _runningScene = _nextScene;
    // Cleared before onEnter, so a replaceScene call made there is kept for the next frame.
    _nextScene = nullptr;
    if (!runningIsTransition) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
    // Drops the reference taken by replaceScene, after the new scene has entered.
    if (old) old->release();
    _sendCleanupToScene = true;
}

void Director::stopAnimation() { _animating = false; }

void Director::startAnimation() {
    _animating = true;
    // The first frame after a stop runs with a delta of 0, so the time spent stopped does not
    // reach timers and actions.
    _resetDelta = true;
}

void Director::pause() { _paused = true; }
void Director::resume() {
    _paused = false;
    _resetDelta = true;
}

void Director::setOverlay(Node* overlay) {
    if (overlay == _overlay) return;
    Node* old = _overlay;
    // The new overlay is stored and entered before the old one exits, so getOverlay() already
    // returns it in both sets of callbacks.
    _overlay = overlay;
    if (overlay) {
        overlay->retain();
        overlay->onEnter();
        overlay->onEnterTransitionDidFinish();
    }
    if (old) {
        // A touch the old overlay claimed must not reach the scene half-way.
        EventDispatcher::getInstance().cancelAllTouches();
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
}

void Director::mainLoop(double dt) {
    MainThreadQueue::getInstance().drain();
    if (_overlay) {
        RefPtr<Node> overlay(_overlay);  // it may take itself away in its update
        // Receives the delta as passed in, before the reset and pause handling below.
        overlay->update(static_cast<float>(dt));
    }
    // _ended stays set, so later frames stop here too until a new scene is requested or reset() is
    // called.
    if (_ended) {
        if (_runningScene) {
            _runningScene->onExitTransitionDidStart();
            _runningScene->onExit();
            _runningScene->cleanup();
            _runningScene->release();
            _runningScene = nullptr;
        }
        AutoreleasePool::getInstance().clear();
        return;
    }
    if (_animating) {
        if (_resetDelta) {
            dt = 0;
            _resetDelta = false;
        }
        _lastDelta = dt;
        if (!_paused) {
            _frameTime += dt;
            theActionManager().beginFrame();
            theScheduler().update(dt);
            theActionManager().update(static_cast<float>(dt));
        }
        // Also runs while paused. Being ahead of drawScene, it lets this frame show the new scene.
        if (_nextScene) setNextScene();
        // drawScene brackets the frame itself: one clear and one present per frame.
        if (_renderer && _runningScene) drawScene(*_renderer);
        ++_totalFrames;
    } else if (_overlay && _renderer && _runningScene) {
        drawScene(*_renderer);
    }
    // Cleared last, so objects autoreleased during the frame last until its end.
    AutoreleasePool::getInstance().clear();
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame();
    if (_runningScene) _runningScene->visit(renderer, AffineTransform::IDENTITY);
    if (_overlay) _overlay->visit(renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
}

void Director::setFrameSize(float widthPixels, float heightPixels) {
    // A zero width would make the scale below 0 and the division by it meaningless.
    if (widthPixels <= 0 || heightPixels <= 0) return;
    _frameSize = {widthPixels, heightPixels};
    setDesignResolutionSize(_designSize.width, _designSize.height);
}

// The given height is stored but does not enter _winSize. A 1280 x 1920 window with width 640 has
// scale 2, so the visible size is 640 x 960.
void Director::setDesignResolutionSize(float width, float height) {
    _designSize = {width, height};
    // Fixed width: the width is always the design width; the height follows the aspect ratio.
    float scale = _frameSize.width / width;
    _winSize = {width, _frameSize.height / scale};
}

void Director::reset() {
    setOverlay(nullptr);
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    // The pending scene only loses the reference replaceScene took; it gets no exit calls.
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    theActionManager().removeAllActions();
    theScheduler().unscheduleAll();
    EventDispatcher::getInstance().cancelAllTouches();
    AutoreleasePool::getInstance().clear();
    _ended = false;
    _animating = true;
    _paused = false;
    _resetDelta = false;
    _frameTime = 0;
    _totalFrames = 0;
    _lastDelta = 0;
}

}  // namespace engine
