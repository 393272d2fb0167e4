/*
 * Runs the application from start-up to exit status, in a window or without one. runApplication
 * sets up the log, random seed, clock, view and platform, launches the application and hands over
 * to one of two loops. The headless loop replays scripted input and steps a virtual clock by a
 * fixed amount; the windowed loop translates SDL events and steps by measured time. Both add up
 * game time, against which --run-seconds and timed screenshots are checked, and take the
 * screenshots still owed when play ends. HeadlessDriver offers the same fixed step to callers that
 * advance the game themselves.
 */
#include "engine/platform/AppRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/SDLRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Finger ids start at 1 in the event loop, so the mouse cannot be mistaken for a finger.
constexpr int kMouseTouchId = 0;

// Both Enter keys share one code, as do both Ctrl keys. Keys not listed give Unknown, which the
// event loop drops.
KeyCode keyOf(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::Ctrl;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    default: return KeyCode::Unknown;
    }
}

// The clock moves first, so code run by mainLoop already reads the new frame's time. The windowed
// loop calls mainLoop directly, because its clock follows wall time.
void stepFrame(double dt) {
    Clock::getInstance().advance(dt);
    Director::getInstance().mainLoop(dt);
}

// Headless frames wait for pictures being decoded, so an asynchronous load completes on the
// next frame whatever the machine's speed, and a seeded run replays exactly.
void stepHeadlessFrame(double dt) {
    TextureCache::getInstance().waitForWorker();
    stepFrame(dt);
}

// Scripted input, replayed on the virtual clock.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<InputEvent> events) : _events(std::move(events)) {}

    // Call once before each frame. Running touches are moved on before new events are read, so a
    // tap that begins here is released at the next call and the game gets a frame with the finger
    // down.
    void beforeFrame(double gameTime, double dt, Application& app) {
        auto& ed = EventDispatcher::getInstance();
        if (_swipe) {
            _swipe->step += 1;
            // Progress is counted in steps rather than added up: with dt 1/60 and a duration of
            // 0.5 s, step 15 gives t = 0.5, halfway. The min keeps the last point from
            // overshooting the target.
            double t = std::min(1.0, _swipe->step * dt / _swipe->e.duration);
            Vec2 p = _swipe->e.from + (_swipe->e.to - _swipe->e.from) * static_cast<float>(t);
            if (t >= 1.0) {
                // The final move puts the finger on the exact end point before the release.
                ed.touchMoved(_swipe->id, p);
                ed.touchEnded(_swipe->id, p);
                _swipe.reset();
            } else {
                ed.touchMoved(_swipe->id, p);
            }
        }
        if (_tapUp) {
            ed.touchEnded(_tapUp->first, _tapUp->second);
            _tapUp.reset();
        }
        // Stops at the first event not yet due, so the list must be in time order for events to
        // fire on time. The small tolerance is there because gameTime is a sum of many dt and can
        // land a hair below the intended second.
        while (_next < _events.size() && _events[_next].at <= gameTime + 1e-9) {
            const InputEvent& e = _events[_next++];
            switch (e.kind) {
            case InputEvent::Kind::Tap:
                ed.touchBegan(++_ids, e.from);
                _tapUp = {{_ids, e.from}};
                break;
            case InputEvent::Kind::Swipe:
                ed.touchBegan(++_ids, e.from);
                _swipe = Swipe{e, _ids, 0};
                break;
            case InputEvent::Kind::Background: app.applicationDidEnterBackground(); break;
            case InputEvent::Kind::Foreground: app.applicationWillEnterForeground(); break;
            }
        }
    }

private:
    struct Swipe {
        InputEvent e;
        int id;
        int step;
    };
    std::vector<InputEvent> _events;
    std::size_t _next = 0;
    // Raised before use, so scripted touches are numbered from 1001.
    int _ids = 1000;
    std::optional<std::pair<int, Vec2>> _tapUp;
    std::optional<Swipe> _swipe;
};

// Reads the whole file and leaves the syntax to parseInputScript. Either failure is logged here;
// the caller only turns false into an exit status.
bool loadScript(const std::string& path, std::vector<InputEvent>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("input script: cannot read \"%s\"", path.c_str());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!parseInputScript(ss.str(), path, out, error)) {
        log("input script: %s", error.c_str());
        return false;
    }
    return true;
}

int runHeadless(Application& app, const AppOptions& o) {
    std::vector<InputEvent> events;
    if (!o.inputScript.empty() && !loadScript(o.inputScript, events)) return 2;
    ScriptPlayer player(std::move(events));
    auto& director = Director::getInstance();
    // The time scale stretches the step and leaves the number of frames per step alone: with an
    // interval of 1/60 s and a scale of 2, each frame advances the game by 1/30 s.
    double dt = director.getAnimationInterval() * o.timeScale;
    double gameTime = 0;
    std::vector<bool> taken(o.screenshots.size(), false);
    while (!director.isEnded()) {
        // Tested before the frame, so --run-seconds 0 plays none, and 1 second at a dt of 1/60
        // plays 60. The tolerance prevents an extra frame when the sum falls just short.
        if (o.runSeconds && gameTime + 1e-9 >= *o.runSeconds) break;
        player.beforeFrame(gameTime, dt, app);
        stepHeadlessFrame(dt);
        gameTime += dt;
        for (std::size_t i = 0; i < o.screenshots.size(); ++i) {
            // gameTime already includes the frame just played, so a screenshot at 0 shows the
            // first frame. Negative times are left for the loop after play.
            if (taken[i] || o.screenshots[i].at < 0 || o.screenshots[i].at > gameTime + 1e-9) continue;
            taken[i] = true;
            platformScreenshot(o.screenshots[i].file);
        }
    }
    // Takes the screenshots without a time, and also those whose time was not reached before the
    // run ended.
    for (std::size_t i = 0; i < o.screenshots.size(); ++i)
        if (!taken[i]) platformScreenshot(o.screenshots[i].file);
    return 0;
}

// The renderer's logical size letterboxes the frame, and SDL hands mouse positions over in it.
Vec2 toDesign(float px, float py) { return {px, Director::getInstance().getWinSize().height - py}; }

// Each pass drains the SDL events, plays one frame and then sleeps for the rest of the interval. A
// quit event ends the outer loop only, so the events behind it and one last frame are still
// processed.
int runWindowed(Application& app, const AppOptions& o) {
    auto& director = Director::getInstance();
    GLView* view = GLView::get();
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool background = false, shown = false;
    auto awayFrom = clock::now(), lastSave = clock::now();
    double gameTime = 0;
    std::vector<bool> taken(o.screenshots.size(), false);
    auto& ed = EventDispatcher::getInstance();
    bool quit = false;
    while (!quit && !director.isEnded()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a finger as a mouse with the id SDL_TOUCH_MOUSEID. Those
                // copies are skipped here and below, since the finger events already deliver the
                // touch.
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    ed.touchBegan(kMouseTouchId,
                                  toDesign(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts as a touch move only while the left button is held; plain hovering
                // is not passed on.
                if ((ev.motion.state & SDL_BUTTON_LMASK) && ev.motion.which != SDL_TOUCH_MOUSEID)
                    ed.touchMoved(kMouseTouchId,
                                  toDesign(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                    ed.touchEnded(kMouseTouchId,
                                  toDesign(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                break;
            case SDL_MOUSEWHEEL: {
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The wheel's pointer is in window points: map it through the letterbox.
                float lx = static_cast<float>(ev.wheel.mouseX), ly = static_cast<float>(ev.wheel.mouseY);
                if (auto* r = dynamic_cast<SDLRenderer*>(director.getRenderer()))
                    SDL_RenderWindowToLogical(r->getSDLRenderer(), ev.wheel.mouseX, ev.wheel.mouseY, &lx, &ly);
                // With a flipped (natural) scroll direction SDL reports the opposite sign, so it
                // is turned back: y = 1 flipped becomes -1 notch.
                float notches =
                    static_cast<float>(ev.wheel.y) * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
                ed.mouseScrolled(toDesign(lx, ly), notches);
                break;
            }
            case SDL_KEYDOWN: {
                SDL_Keycode sym = ev.key.keysym.sym;
                bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                // The window's own keys: the game never hears them.
                if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
                    // Key repeat is ignored, so holding the key down switches full screen once
                    // instead of flickering.
                    if (!ev.key.repeat && view) view->toggleFullscreen();
                    break;
                }
                if (sym == SDLK_F12) {
                    if (!ev.key.repeat) platformUserScreenshot();
                    break;
                }
                KeyCode key = keyOf(sym);
                if (key != KeyCode::Unknown) ed.keyPressed(key, ev.key.repeat != 0);
                break;
            }
            case SDL_KEYUP: {
                KeyCode key = keyOf(ev.key.keysym.sym);
                if (key != KeyCode::Unknown) ed.keyReleased(key);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Size f = director.getWinSize();
                // Finger positions come as fractions from 0 to 1, so they are scaled to the design
                // size first: x 0.5 at a width of 640 is 320.
                Vec2 p = toDesign(ev.tfinger.x * f.width, ev.tfinger.y * f.height);
                // The mask keeps 30 bits, so the id fits an int whatever the size of SDL's 64-bit
                // finger id, and adding 1 keeps it clear of the mouse's 0.
                int id = 1 + static_cast<int>(ev.tfinger.fingerId & 0x3fffffff);
                if (ev.type == SDL_FINGERDOWN) ed.touchBegan(id, p);
                else if (ev.type == SDL_FINGERMOTION) ed.touchMoved(id, p);
                else ed.touchEnded(id, p);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press or a held key would never see its release.
                    ed.cancelAllTouches();
                    ed.releaseAllKeys();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // The window is reported hidden around its first showing: only a window that is
                    // still hidden when the event is read counts.
                    if (!background && shown && o.pauseOnBlur && view && view->getWindow() &&
                        (SDL_GetWindowFlags(view->getWindow()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) {
                        background = true;
                        awayFrom = clock::now();
                        // Touches and keys are let go before the application is told, so the game
                        // does not enter the background with a press still open.
                        ed.cancelAllTouches();
                        ed.releaseAllKeys();
                        log("window lost: the game goes to the background at frame %llu",
                            static_cast<unsigned long long>(director.getTotalFrames()));
                        app.applicationDidEnterBackground();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    shown = true;
                    // Several of these events can arrive for one return of the window; the flag
                    // makes sure the foreground call is made once per absence.
                    if (background) {
                        background = false;
                        log("window back: the game returns to the foreground after %.1f s away, at frame %llu",
                            std::chrono::duration<double>(clock::now() - awayFrom).count(),
                            static_cast<unsigned long long>(director.getTotalFrames()));
                        app.applicationWillEnterForeground();
                    }
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    if (view) view->windowMoved(ev.window.data1, ev.window.data2);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (view) view->windowResized(ev.window.data1, ev.window.data2);
                    platformWindowResized();
                    break;
                default: break;
                }
                break;
            default: break;
            }
        }
        auto now = clock::now();
        // Checked at most once a second, so dragging or resizing the window does not cause a save
        // on every frame.
        if (view && now - lastSave >= std::chrono::seconds(1)) {
            view->saveStateIfChanged();
            lastSave = now;
        }
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall counts for at most 0.25 s of real time, and the cap comes before the scale: a 3
        // s stall at scale 2 advances the game by 0.5 s. The rest is dropped, as last has already
        // moved to now.
        dt = std::min(dt, 0.25) * o.timeScale;
        director.mainLoop(dt);
        gameTime += dt;
        for (std::size_t i = 0; i < o.screenshots.size(); ++i) {
            if (taken[i] || o.screenshots[i].at < 0 || o.screenshots[i].at > gameTime) continue;
            taken[i] = true;
            platformScreenshot(o.screenshots[i].file);
        }
        // Comes after the screenshots, so one timed exactly at the end of the run is still taken
        // in its own frame.
        if (o.runSeconds && gameTime >= *o.runSeconds) break;
        // In the background only main-thread posts run: wait for the window instead of spinning.
        if (background) {
            // With a null event SDL leaves what arrived in the queue, so the poll loop above still
            // sees it. The 100 ms limit keeps the frames, and with them the main-thread posts,
            // running while nothing happens.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        auto spent = std::chrono::duration<double>(clock::now() - now).count();
        // Only the time not used by this frame is slept: 5 ms of work in a 16.7 ms interval leaves
        // 11.7 ms. A frame over its budget goes straight on to the next.
        double wait = director.getAnimationInterval() - spent;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    for (std::size_t i = 0; i < o.screenshots.size(); ++i)
        if (!taken[i]) platformScreenshot(o.screenshots[i].file);
    return 0;
}

}  // namespace

void HeadlessDriver::step() {
    stepHeadlessFrame(_dt);
    _gameTime += _dt;
}

void HeadlessDriver::run(double gameSeconds) {
    // Rounds to a whole number of steps, because a quotient can fall just short: 0.3 / 0.1 is
    // slightly below 3 in doubles, and cutting it off would lose a step. Less than half a step
    // plays nothing.
    int n = static_cast<int>(std::lround(gameSeconds / _dt));
    for (int i = 0; i < n; ++i) step();
}

// Returns the exit status: 1 when the platform set-up fails, the application's own status when
// launching fails, otherwise that of the loop. The seed and the clock are set before the
// application launches, so what it draws or reads at launch already follows the options.
int runApplication(Application& app, const AppOptions& o) {
    if (!o.logFile.empty()) setLogFile(o.logFile);
    UserDefault::killAfterCommits(o.killAfterCommits);
    Random::getInstance().seed(
        o.seed ? *o.seed : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (o.headless) {
        // Without --start-epoch the virtual clock starts at the present time, cut down to a whole
        // second.
        double start = o.startEpoch ? *o.startEpoch : std::floor(Clock::getInstance().now());
        Clock::getInstance().useVirtualTime(start);
    } else {
        Clock::getInstance().useWallTime();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log("cannot start SDL video (%s); running headless", SDL_GetError());
            // Starts over with a headless copy of the options, so the clock, the view and the
            // final SDL_Quit checks all follow the new mode.
            AppOptions h = o;
            h.headless = true;
            return runApplication(app, h);
        }
    }
    GLView::configure(o.headless, o.windowScale);
    app.setOptions(o);
    if (!platformSetUp(o)) {
        platformTearDown();
        GLView::destroy();
        if (!o.headless) SDL_Quit();
        return 1;
    }
    if (!app.applicationDidFinishLaunching()) {
        log("the application did not finish launching");
        Director::getInstance().reset();
        platformTearDown();
        GLView::destroy();
        if (!o.headless) SDL_Quit();
        return app.getExitStatus();
    }
    platformAfterLaunch(o);
    GLView* view = GLView::get();
    // The view decides, not the option: if there is none, or it is headless, the headless loop
    // runs even when a window was asked for.
    int status = (view && !view->isHeadless()) ? runWindowed(app, o) : runHeadless(app, o);
    // Taken down in reverse: the director lets go first, while the platform services and the view
    // still exist, and SDL goes last because the view was set up on top of it.
    Director::getInstance().reset();
    platformTearDown();
    GLView::destroy();
    if (!o.headless) SDL_Quit();
    return status;
}

}  // namespace engine
