// What the platform layer calls on the game: launch, background, foreground.
#pragma once

#include "engine/platform/AppOptions.h"

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application being run, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The command line of this run (set by the runner before launch).
    const AppOptions& getOptions() const { return _options; }
    void setOptions(const AppOptions& o) { _options = o; }

private:
    AppOptions _options;
};

}  // namespace engine
