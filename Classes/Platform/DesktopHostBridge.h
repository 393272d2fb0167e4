// The host bridge of the desktop game.
//
// - Local notifications are kept in-process with their id and due time on the engine clock; a
//   later show with the same id replaces the pending one, cancel drops it. When one falls due it
//   is logged and, when notify-send exists and a display is there, shown as a desktop
//   notification. Due times are checked once a frame through the main-thread queue while any
//   notification is pending.
// - Addresses: http and https addresses are opened with xdg-open (when it exists and a display
//   is there); a store address ("market://details?id=PKG") becomes its web form (the store
//   host setting followed by PKG); any other address is refused and logged.
// - A share writes its text, target app and image path to the log. Returning from a
//   picture-book share (showShareCharaDialogJava) is reported at the next frame, as the phone's
//   host does when the player comes back from the share screen.
// - Analytics events are appended as JSON lines to "analytics.jsonl" in the data folder.
// - The version text is the build's version; the installation id is 32 random hex digits kept in
//   "installation_id" in the data folder, made on first use (for this run only, and logged, when
//   the folder cannot be written).
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/HostBridge.h"

namespace Ext {

class DesktopHostBridge : public HostBridge {
public:
    struct PendingNotification {
        int id;
        std::string text;
        int delay;
        double dueAt;  // engine clock seconds
    };

    // dataDir is the folder of the analytics file; empty means the engine's writable folder
    // (FileUtils::getWritablePath, read at each event so --data-dir applies).
    explicit DesktopHostBridge(std::string dataDir = {});
    ~DesktopHostBridge() override;

    void showLocalNotification(const std::string& text, int delay, int id) override;
    void cancelLocalNotification(int id) override;
    void showOpenUrl(const std::string& url) override;
    void trackEvent(const std::string& category, const std::string& action, const std::string& label) override;
    void showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                             const std::string& image) override;
    void showShareCharaDialogJava(const std::string& text, const std::optional<std::string>& app,
                                  const std::string& image) override;

    std::string getVersionNo() override;
    std::string getUniqueId() override;

    std::vector<PendingNotification> pendingNotifications() const;
    // Delivers every pending notification whose time has come; answers how many.
    int deliverDue();
    // Whether helper programs (notify-send, xdg-open) are started. By default only when a
    // display is there and the run is not headless; setLaunchPrograms decides instead.
    void setLaunchPrograms(bool on);
    bool launchesPrograms() const;
    std::string analyticsPath() const;
    std::string installationIdPath() const;

    // The address xdg-open gets for url, or "" when url is refused (http, https and store
    // addresses only).
    static std::string webAddress(const std::string& url);

private:
    struct State;
    void schedulePoll();
    std::shared_ptr<State> _state;
};

}  // namespace Ext
