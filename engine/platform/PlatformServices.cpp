/*
 * Brings up and takes down the services around a run. platformSetUp() settles the folders, takes
 * the data folder's lock and only then opens the store; platformAfterLaunch() needs the view made
 * during launch and gives the Director a window renderer. Screenshots go through the running
 * scene, not the window. platformTearDown() undoes this in the reverse order: renderer, store,
 * lock.
 */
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

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

namespace engine {

namespace {
// Held from platformSetUp() to platformTearDown(), so it must outlive the store it protects.
FolderLock gDataLock;
}

bool platformSetUp(const AppOptions& o) {
    auto& files = FileUtils::getInstance();
    std::vector<std::string> roots{builtResourceDir()};
    if (!o.resourcesDir.empty()) roots.push_back(o.resourcesDir);
    files.setSearchPaths(roots);
    // Must precede getWritablePath() below, since the lock and the store both use the folder it
    // returns.
    if (!o.dataDir.empty()) files.setWritablePath(o.dataDir);
    std::string folder = files.getWritablePath(), why;
    // Locking comes before the store is opened, so a second game stops here without opening the
    // first one's store.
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
        // Being unable to lock is not taken as a sign of another game, so the run continues with a
        // warning.
        log("cannot lock the data folder \"%s\" (%s); a second game on it would go unnoticed", folder.c_str(),
            why.c_str());
        break;
    }
    // Open the store in the chosen folder now, so a bad folder is reported before play.
    UserDefault::openAt(files.getWritablePath() + "UserDefault.sqlite");
    // An unwritable store does not stop the run; platformSetUp() still returns true.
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
    // This also covers a windowed run whose window could not be opened, as the view then reports
    // itself headless.
    if (!view || view->isHeadless() || !view->getWindow()) return;  // headless draws only screenshots
    gWindowRenderer =
        WindowRenderer::create(view->getWindow(), Director::getInstance().getDesignResolutionSize().width);
    // Without a renderer the Director is left as it was and the run continues.
    if (!gWindowRenderer) return;
    // The game's frame, letterboxed into whatever the window becomes.
    Size win = Director::getInstance().getWinSize();
    // SDL scales and centres this logical size in the window, with bars where the shapes differ.
    // Adding 0.5 rounds to the nearest whole unit, so a height of 1066.67 becomes 1067.
    SDL_RenderSetLogicalSize(gWindowRenderer->getSDLRenderer(), static_cast<int>(win.width + 0.5f),
                             static_cast<int>(win.height + 0.5f));
    Director::getInstance().setRenderer(gWindowRenderer.get());
}

// Nothing to do: SDL refits the logical size when the window changes.
void platformWindowResized() {}

bool platformScreenshot(const std::string& file) { return Screenshot::saveRunningScene(file); }

namespace {

std::string withSlash(std::string dir) {
    // An empty folder stays empty, as adding a slash would turn it into the root directory.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isFolder(const std::string& dir) {
    std::error_code ec;
    // The error code overload reports a missing or unreadable path as false instead of throwing.
    return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; "" when it is not there.
std::string picturesFromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string file;
    // A set XDG_CONFIG_HOME wins outright; the one under HOME is not tried if its file is missing.
    if (config && *config) file = std::string(config) + "/user-dirs.dirs";
    else if (home && *home) file = std::string(home) + "/.config/user-dirs.dirs";
    else return "";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // The key must start the line, so commented-out entries are passed over, and the first
        // match is the answer.
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // Only a leading $HOME is expanded; 5 is its length. With HOME=/h, "$HOME/Pictures"
        // becomes "/h/Pictures".
        if (v.rfind("$HOME", 0) == 0) v = std::string(home ? home : "") + v.substr(5);
        return v;
    }
    return "";
}

}  // namespace

std::string screenshotFolder(const std::string& dataFolder) {
    const char* env = std::getenv("XDG_PICTURES_DIR");
    // A set variable hides user-dirs.dirs even when its folder does not exist; the data folder is
    // then used.
    std::string dir = env && *env ? std::string(env) : picturesFromUserDirs();
    return isFolder(dir) ? withSlash(dir) : withSlash(dataFolder);
}

std::string platformUserScreenshot() {
    std::string folder = screenshotFolder(FileUtils::getInstance().getWritablePath());
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string path = folder + "orvane-" + stamp + ".png";
    std::error_code ec;
    // Counts up until a name is free, so no earlier picture is overwritten. If the check itself
    // fails, exists() gives false and the loop ends.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder + "orvane-" + stamp + "-" + std::to_string(n) + ".png";
    if (!platformScreenshot(path)) return "";
    log("screenshot saved to \"%s\"", path.c_str());
    return path;
}

void platformTearDown() {
    // The Director must drop its pointer before the renderer behind it is destroyed.
    Director::getInstance().setRenderer(nullptr);
    gWindowRenderer.reset();
    UserDefault::reset();
    // Released last, so another game cannot take the folder while this one's store is still open.
    gDataLock.release();
}

}  // namespace engine
