#include "engine/platform/PlatformServices.h"

#include "engine/audio/Audio.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/FolderLock.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/GLView.h"
#include "engine/render/Screenshot.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <memory>

namespace engine {

namespace {
FolderLock gDataLock;
}

bool platformSetUp(const AppOptions& o) {
    auto& files = FileUtils::getInstance();
    std::vector<std::string> roots{builtResourceDir()};
    if (!o.resourcesDir.empty()) roots.push_back(o.resourcesDir);
    files.setSearchPaths(roots);
    if (!o.dataDir.empty()) files.setWritablePath(o.dataDir);
    std::string folder = files.getWritablePath(), why;
    switch (gDataLock.acquire(folder, why)) {
    case FolderLock::Result::Locked: break;
    case FolderLock::Result::Busy: {
        std::string message = "Another Orvane game is already using the data folder \"" + folder +
                              "\". Close it first, or give this one another --data-dir.";
        log("%s", message.c_str());
        if (!o.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Orvane", message.c_str(), nullptr);
        return false;
    }
    case FolderLock::Result::Unavailable:
        log("cannot lock the data folder \"%s\" (%s); a second game on it would go unnoticed", folder.c_str(),
            why.c_str());
        break;
    }
    // Open the store in the chosen folder now, so a bad folder is reported before play.
    UserDefault::openAt(files.getWritablePath() + "UserDefault.sqlite");
    if (!UserDefault::getInstance().canSave() && !o.headless) {
        std::string message = "Your progress cannot be saved in the data folder \"" + folder +
                              "\" (see the log). What you do in this session is lost when the game closes.";
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Orvane", message.c_str(), nullptr);
    }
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
    gDataLock.release();
}

}  // namespace engine
