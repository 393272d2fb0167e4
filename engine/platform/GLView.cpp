/*
 * Holds the single view and, in a windowed run, its SDL window and remembered state. configure()
 * must come before createWithName(), which reads both settings, loads the saved state, fixes the
 * frame size and hands it to the Director. Later moves, resizes and fullscreen switches change
 * only the remembered state, which saveStateIfChanged() writes when it differs from the last saved
 * copy.
 */
#include "engine/platform/GLView.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
std::unique_ptr<GLView> gView;
bool gHeadless = true;
float gScale = 0.6f;
}  // namespace

GLView* GLView::get() { return gView.get(); }

void GLView::configure(bool headless, float windowScale) {
    gHeadless = headless;
    gScale = windowScale;
}

GLView* GLView::createWithName(const std::string& name) {
    if (gView) return gView.get();
    gView.reset(new GLView());
    gView->_name = name;
    gView->_headless = gHeadless;
    if (!gHeadless) {
        GLView& v = *gView;
        v._stateFolder = FileUtils::getInstance().getWritablePath();
        v._state = WindowState::load(v._stateFolder);
        if (!v._state.hasSize()) {
            // With no saved size the scale decides, rounded to whole points: 0.6 gives 384 x 682.
            v._state.width = static_cast<int>(640 * gScale + 0.5f);
            v._state.height = static_cast<int>(1136 * gScale + 0.5f);
        }
        // Copied after the default size is filled in, so a window left untouched writes no file.
        v._saved = v._state;
        int x = v._state.x ? *v._state.x : SDL_WINDOWPOS_CENTERED;
        int y = v._state.y ? *v._state.y : SDL_WINDOWPOS_CENTERED;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (v._state.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        v._window = SDL_CreateWindow(name.c_str(), x, y, v._state.width, v._state.height, flags);
        if (!v._window) {
            log("GLView: cannot open a window (%s); running without one", SDL_GetError());
            // The frame keeps its initial 640 x 1136, so the run goes on as a headless one.
            v._headless = true;
        } else {
            // The window may not get the size it asked for, so the frame follows the real one.
            int w = 0, h = 0;
            SDL_GetWindowSize(v._window, &w, &h);
            v._frameSize = frameForWindow(w, h);
        }
    }
    Director::getInstance().setFrameSize(gView->_frameSize.width, gView->_frameSize.height);
    return gView.get();
}

void GLView::destroy() {
    if (gView && gView->_window) {
        gView->saveStateIfChanged();
        SDL_DestroyWindow(gView->_window);
    }
    gView.reset();
}

void GLView::setFrameSize(float w, float h) {
    _frameSize = {w, h};
    Director::getInstance().setFrameSize(w, h);
}

void GLView::setDesignResolutionSize(float width, float height) {
    Director::getInstance().setDesignResolutionSize(width, height);
}

Size GLView::frameForWindow(int w, int h) {
    if (w <= 0 || h <= 0) return {640, 1136};
    float fw = static_cast<float>(w);
    // The height is clamped, never the width: 640 x 700 gives 640 x 852, and 400 x 800 gives 400 x
    // 710.
    float fh = std::clamp(static_cast<float>(h), fw * 852 / 640, fw * 1136 / 640);
    return {fw, fh};
}

void GLView::toggleFullscreen() {
    if (!_window) return;
    bool on = !_state.fullscreen;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("GLView: cannot %s fullscreen (%s)", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    _state.fullscreen = on;
    log("GLView: fullscreen %s", on ? "on" : "off");
}

void GLView::windowMoved(int x, int y) {
    // Fullscreen geometry must not replace the windowed position that the next start restores.
    if (!_window || _state.fullscreen || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN)) return;
    _state.x = x;
    _state.y = y;
}

void GLView::windowResized(int w, int h) {
    if (!_window || _state.fullscreen || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN)) return;
    // parse() refuses sides this small, so storing them would lose the size at the next start.
    if (w < WindowState::kMinSide || h < WindowState::kMinSide) return;
    _state.width = w;
    _state.height = h;
}

void GLView::saveStateIfChanged() {
    if (!_window || _state == _saved) return;
    // After a failed write _saved stays as it was, so the next call tries again.
    if (_state.save(_stateFolder)) _saved = _state;
}

}  // namespace engine
