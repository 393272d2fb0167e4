#include "engine/platform/GLView.h"

#include <SDL.h>

#include <memory>

#include "engine/base/Log.h"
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
        int w = static_cast<int>(640 * gScale + 0.5f), h = static_cast<int>(1136 * gScale + 0.5f);
        gView->_window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!gView->_window) {
            log("GLView: cannot open a window (%s); running without one", SDL_GetError());
            gView->_headless = true;
        } else {
            SDL_GetWindowSize(gView->_window, &w, &h);
            gView->_frameSize = {static_cast<float>(w), static_cast<float>(h)};
        }
    }
    Director::getInstance().setFrameSize(gView->_frameSize.width, gView->_frameSize.height);
    return gView.get();
}

void GLView::destroy() {
    if (gView && gView->_window) SDL_DestroyWindow(gView->_window);
    gView.reset();
}

void GLView::setFrameSize(float w, float h) {
    _frameSize = {w, h};
    Director::getInstance().setFrameSize(w, h);
}

void GLView::setDesignResolutionSize(float width, float height) {
    Director::getInstance().setDesignResolutionSize(width, height);
}

}  // namespace engine
