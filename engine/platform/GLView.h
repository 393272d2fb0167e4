// The game's view of the screen: a window on the desktop, or a headless frame of 640 x 1136
// pixels. The runner decides which createWithName() makes (headless or not) before launch.
//
// Window policy: the window opens as it was left (WindowState in the data folder), else at the
// configured scale, centred. The game's frame is fixed at launch from the window's shape, its
// height kept between the tablet's and the phone's (852 to 1136 design units for 640 across);
// a later resize or fullscreen letterboxes that frame, centred and never stretched. The
// windowed size, position and fullscreen flag are saved when they change (at most once a
// second, through saveStateIfChanged) and when the view goes.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/WindowState.h"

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

    // Desktop window only (no-ops headless).
    void toggleFullscreen();
    bool isFullscreen() const { return _state.fullscreen; }
    // A move or resize the window reported: kept as the windowed state unless fullscreen.
    void windowMoved(int x, int y);
    void windowResized(int w, int h);
    void saveStateIfChanged();
    const WindowState& getState() const { return _state; }
    // The game frame for a window of w x h: 640 across at most 1136 and at least 852 high.
    static Size frameForWindow(int w, int h);

private:
    GLView() = default;
    std::string _name;
    bool _headless = true;
    Size _frameSize{640, 1136};
    SDL_Window* _window = nullptr;
    WindowState _state;
    WindowState _saved;
    std::string _stateFolder;
};

}  // namespace engine
