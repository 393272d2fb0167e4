#include "engine/platform/PlatformServices.h"

#include "engine/audio/Audio.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/GLView.h"
#include "engine/render/Screenshot.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/Director.h"

#include <memory>

namespace engine {

bool platformSetUp(const AppOptions& o) {
    auto& files = FileUtils::getInstance();
    std::vector<std::string> roots{builtResourceDir()};
    if (!o.resourcesDir.empty()) roots.push_back(o.resourcesDir);
    files.setSearchPaths(roots);
    if (!o.dataDir.empty()) files.setWritablePath(o.dataDir);
    // Open the store in the chosen folder now, so a bad folder is reported before play.
    UserDefault::openAt(files.getWritablePath() + "UserDefault.sqlite");
    // Headless runs record what would be heard instead of opening a device.
    Audio::setHeadless(o.headless);
    return true;
}

namespace {
std::unique_ptr<WindowRenderer> gWindowRenderer;
}

void platformAfterLaunch(const AppOptions&) {
    GLView* view = GLView::get();
    if (!view || view->isHeadless() || !view->getWindow()) return;  // headless draws only screenshots
    gWindowRenderer = WindowRenderer::create(view->getWindow(), Director::getInstance().getDesignResolutionSize().width);
    Director::getInstance().setRenderer(gWindowRenderer.get());
}

void platformWindowResized() {}

bool platformScreenshot(const std::string& file) { return Screenshot::saveRunningScene(file); }

void platformTearDown() {
    Director::getInstance().setRenderer(nullptr);
    gWindowRenderer.reset();
    UserDefault::reset();
}

}  // namespace engine
