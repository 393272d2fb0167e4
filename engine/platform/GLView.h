// The game's view of the screen: a window on the desktop, or a headless frame of 640 x 1136
// pixels. The runner decides which createWithName() makes (headless or not) before launch.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace engine {

class GLView {
public:
    // Null until the application created one.
    static GLView* get();
    // Creates the view once (later calls return the existing one). In a windowed run this opens
    // the SDL window titled name at the configured scale of 640 x 1136; headless, a virtual
    // frame of 640 x 1136.
    static GLView* createWithName(const std::string& name);
    // Runner configuration, before launch.
    static void configure(bool headless, float windowScale);
    static void destroy();

    const std::string& getName() const { return _name; }
    bool isHeadless() const { return _headless; }
    Size getFrameSize() const { return _frameSize; }
    void setFrameSize(float w, float h);
    // Fixed width: the design width is always `width`; the height follows the aspect ratio.
    void setDesignResolutionSize(float width, float height);
    SDL_Window* getWindow() const { return _window; }

private:
    GLView() = default;
    std::string _name;
    bool _headless = true;
    Size _frameSize{640, 1136};
    SDL_Window* _window = nullptr;
};

}  // namespace engine
