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

    // What the process exits with when launch fails (1 unless the game says otherwise: 2 for a
    // command line the content cannot serve).
    void setExitStatus(int status) { _exitStatus = status; }
    int getExitStatus() const { return _exitStatus; }

private:
    AppOptions _options;
    int _exitStatus = 1;
};

}  // namespace engine
