// The application object: what the platform calls at launch, in the background and back.
#pragma once

#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The completion of the remote ad-configuration request: runs once, whatever its outcome.
    static void loadNimbetCallBack(int status);
};
