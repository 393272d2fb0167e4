/*
 * Carries out host requests on a desktop, with the log as the record of what was asked and helper
 * programs as an optional extra. A notification goes into the pending list, a poll on the
 * main-thread queue watches that list, and due entries are taken out, logged and perhaps shown.
 * Addresses are checked and rewritten before a browser is considered. Analytics and the
 * installation id go to files, and a failure there is logged without stopping the game. The
 * mutable data sits in one shared State, which queued polls refer to weakly.
 */
#include "Classes/Platform/DesktopHostBridge.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "Classes/Platform/HostCallbacks.h"
#include "Classes/Platform/ProcessLauncher.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/GLView.h"

namespace Ext {

// Held by shared_ptr so that a poll still in the queue can tell, through its weak_ptr, that the
// bridge has gone.
struct DesktopHostBridge::State {
    std::string dataDir;
    std::vector<PendingNotification> pending;
    bool polling = false;
    std::optional<bool> launchPrograms;  // unset: decided at each call
    // Outcome of the last append; it keeps a lasting failure from filling the log.
    bool analyticsFailed = false;
    std::string installationId;  // once read or made
};

namespace {

std::string lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F would be as signed char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    // Only s is lowered, so prefix must be given in lower case.
    return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

// An http or https address with a host and no spaces or control characters.
bool isWebAddress(const std::string& url) {
    std::size_t rest;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (rest >= url.size() || url[rest] == '/') return false;
    // As unsigned char, UTF-8 bytes above 0x7F pass; as signed char they would be negative and
    // count as control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

std::string describeApp(const std::optional<std::string>& app) { return app ? *app : "(any)"; }

}  // namespace

DesktopHostBridge::DesktopHostBridge(std::string dataDir) : _state(std::make_shared<State>()) {
    _state->dataDir = std::move(dataDir);
}

DesktopHostBridge::~DesktopHostBridge() = default;

void DesktopHostBridge::setLaunchPrograms(bool on) { _state->launchPrograms = on; }

bool DesktopHostBridge::launchesPrograms() const {
    // An explicit choice wins outright, even over a missing display or a headless view.
    if (_state->launchPrograms) return *_state->launchPrograms;
    // A headless run never opens browsers or pops notifications, even on a desktop.
    const engine::GLView* view = engine::GLView::get();
    // Having no view at all does not count as headless; the display alone then decides.
    return ProcessLauncher::hasDisplay() && !(view && view->isHeadless());
}

std::string DesktopHostBridge::analyticsPath() const {
    if (_state->dataDir.empty()) return engine::FileUtils::getInstance().getWritablePath() + "analytics.jsonl";
    return _state->dataDir + "/analytics.jsonl";
}

void DesktopHostBridge::showLocalNotification(const std::string& text, int delay, int id) {
    auto& pending = _state->pending;
    // Dropping the old entry first keeps at most one per id, which replacing and cancelling rely
    // on.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const auto& n) { return n.id == id; }),
                  pending.end());
    // A delay of 30 at clock 100 falls due at 130. A negative delay is due at once, though the
    // entry keeps the number as it was given.
    pending.push_back({id, text, delay, engine::Clock::getInstance().now() + std::max(delay, 0)});
    engine::log("LocalNotification: id %d in %d s: %s", id, delay, text.c_str());
    schedulePoll();
}

void DesktopHostBridge::cancelLocalNotification(int id) {
    auto& pending = _state->pending;
    // An unknown id removes nothing. A poll already queued is left alone: it finds the list empty
    // and ends itself.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const auto& n) { return n.id == id; }),
                  pending.end());
    engine::log("LocalNotification: cancel id %d", id);
}

std::vector<DesktopHostBridge::PendingNotification> DesktopHostBridge::pendingNotifications() const {
    return _state->pending;
}

int DesktopHostBridge::deliverDue() {
    const double now = engine::Clock::getInstance().now();
    std::vector<PendingNotification> due;
    auto& pending = _state->pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->dueAt <= now) {
            // Due entries leave the pending list before anything is shown, so none is delivered
            // twice; they keep the order in which they were added.
            due.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    // Empty when programs may not be started or notify-send is not found; the entries are then
    // only logged but still count as delivered.
    const std::string notifySend = launchesPrograms() ? ProcessLauncher::findProgram("notify-send") : "";
    for (const auto& n : due) {
        engine::log("LocalNotification: id %d due: %s", n.id, n.text.c_str());
        // The "--" ends the options, so a text that begins with a dash is shown rather than
        // parsed.
        if (!notifySend.empty()) ProcessLauncher::spawnDetached(notifySend, {"--app-name=SimOrvaneEn", "--", n.text});
    }
    return static_cast<int>(due.size());
}

void DesktopHostBridge::schedulePoll() {
    // One poll chain serves the whole list; without this flag each new notification would add
    // another chain.
    if (_state->polling) return;
    _state->polling = true;
    // Re-posts itself once a frame while anything is pending; a destroyed bridge ends it.
    struct Poll {
        std::weak_ptr<State> state;
        DesktopHostBridge* bridge;
        void operator()() const {
            // Locking comes before any use of the raw bridge pointer, which is valid only while
            // the state is alive.
            auto s = state.lock();
            if (!s) return;
            bridge->deliverDue();
            // Clearing the flag lets the next notification start a new chain; otherwise polling
            // would never resume.
            if (s->pending.empty()) s->polling = false;
            else engine::MainThreadQueue::getInstance().post(*this);
        }
    };
    engine::MainThreadQueue::getInstance().post(Poll{_state, this});
}

std::string DesktopHostBridge::webAddress(const std::string& url) {
    if (isWebAddress(url)) return url;
    const std::string store = "market://details?id=";
    if (startsWithNoCase(url, store) && url.size() > store.size()) {
        std::string web = engine::buildSetting(engine::BuildSetting::StoreHost) + url.substr(store.size());
        if (isWebAddress(web)) return web;
    }
    return {};
}

void DesktopHostBridge::showOpenUrl(const std::string& url) {
    const std::string web = webAddress(url);
    if (web.empty()) {
        engine::log("OpenUrl: refused \"%s\" (only http and https addresses are opened)", url.c_str());
        return;
    }
    // Logged before the launch check, so a headless run still shows which address was asked for.
    engine::log("OpenUrl: %s", web.c_str());
    if (!launchesPrograms()) return;
    const std::string xdgOpen = ProcessLauncher::findProgram("xdg-open");
    if (xdgOpen.empty()) {
        engine::log("OpenUrl: xdg-open not found, address not opened");
        return;
    }
    ProcessLauncher::spawnDetached(xdgOpen, {web});
}

void DesktopHostBridge::trackEvent(const std::string& category, const std::string& action, const std::string& label) {
    nlohmann::json event = {{"time", static_cast<std::int64_t>(engine::Clock::getInstance().now())},
                            {"category", category},
                            {"action", action},
                            {"label", label}};
    // Invalid UTF-8 in a text is replaced rather than refused, so no event is lost.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string path = analyticsPath();
    std::error_code ec;
    // The error code is not looked at: if the folder cannot be made, opening the file fails and is
    // reported below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // fclose stands first in the expression so the file is closed even after a short write; its
    // result counts because buffered data may fail only then.
    if (f) ok = (std::fclose(f) == 0) && ok;
    // Only the first of a row of failures is logged, and a success rearms the message: fail, fail,
    // success, fail logs twice.
    if (!ok && !_state->analyticsFailed) engine::log("GoogleAnalytics: cannot append to \"%s\"", path.c_str());
    _state->analyticsFailed = !ok;
}

void DesktopHostBridge::showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                                            const std::string& image) {
    engine::log("AppShare: share to %s, image \"%s\": %s", describeApp(app).c_str(), image.c_str(), text.c_str());
}

void DesktopHostBridge::showShareCharaDialogJava(const std::string& text, const std::optional<std::string>& app,
                                                 const std::string& image) {
    engine::log("AppShare: character share to %s, image \"%s\": %s", describeApp(app).c_str(), image.c_str(),
                text.c_str());
    // Posted rather than called, so the caller finishes before the report arrives. The lambda
    // captures nothing and so does not depend on this bridge.
    engine::MainThreadQueue::getInstance().post([] { HostCallbacks::postShareNotification(); });
}

std::string DesktopHostBridge::getVersionNo() { return engine::appVersion(); }

std::string DesktopHostBridge::installationIdPath() const {
    // The writable path is used as it stands and must end with a separator; dataDir gets its slash
    // here.
    const std::string dir =
        _state->dataDir.empty() ? engine::FileUtils::getInstance().getWritablePath() : _state->dataDir + "/";
    return dir + "installation_id";
}

std::string DesktopHostBridge::getUniqueId() {
    // The id comes from memory, then from the file, and only then from new random draws.
    if (!_state->installationId.empty()) return _state->installationId;
    // A file that is cut short, edited or in upper case fails this test, and a new id replaces it.
    auto isId = [](const std::string& s) {
        return s.size() == 32 &&
               std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    };
    const std::string path = installationIdPath();
    std::string id;
    // Reading with >> stops at white space, so the newline written after the id is not part of it.
    if (std::ifstream in(path); in >> id && isId(id)) return _state->installationId = id;
    // Not the game's seeded draws: an id must differ between installations.
    std::random_device device;
    id.clear();
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminator. Zero padding keeps the width, 0x1f becoming
        // "0000001f", so four draws give exactly the 32 characters isId expects.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    // Written whole under another name first, so a kill never leaves half an id.
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    {
        // The inner scope closes the stream before the rename. A failed open or write also shows
        // up in the flush test, as the stream stays in its failed state.
        std::ofstream out(tmp, std::ios::trunc);
        out << id << "\n";
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        engine::log("DesktopHostBridge: cannot store the installation id in \"%s\"; it holds for this run only",
                    path.c_str());
    }
    // Kept in memory whether or not it was stored, so later calls on this bridge get the same id.
    return _state->installationId = id;
}

}  // namespace Ext
