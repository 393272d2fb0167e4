#include "engine/platform/PlatformServices.h"

#include "engine/base/Log.h"

namespace engine {

bool platformSetUp(const AppOptions&) { return true; }

void platformAfterLaunch(const AppOptions&) {}

void platformWindowResized() {}

bool platformScreenshot(const std::string& file) {
    log("screenshot \"%s\": the offscreen renderer is not linked yet", file.c_str());
    return false;
}

void platformTearDown() {}

}  // namespace engine
