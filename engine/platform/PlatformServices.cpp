#include "engine/platform/PlatformServices.h"

#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace engine {

bool platformSetUp(const AppOptions& o) {
    auto& files = FileUtils::getInstance();
    std::vector<std::string> roots{builtResourceDir()};
    if (!o.resourcesDir.empty()) roots.push_back(o.resourcesDir);
    files.setSearchPaths(roots);
    if (!o.dataDir.empty()) files.setWritablePath(o.dataDir);
    // Open the store in the chosen folder now, so a bad folder is reported before play.
    UserDefault::openAt(files.getWritablePath() + "UserDefault.sqlite");
    return true;
}

void platformAfterLaunch(const AppOptions&) {}

void platformWindowResized() {}

bool platformScreenshot(const std::string& file) {
    log("screenshot \"%s\": the offscreen renderer is not linked yet", file.c_str());
    return false;
}

void platformTearDown() { UserDefault::reset(); }

}  // namespace engine
