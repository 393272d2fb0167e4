// The phone services the game asks of its host (local notifications, opening addresses,
// sharing, analytics, the version text and installation id), one method per host method of the same name. Three implementations:
// JniHostBridge (the Android host activity), DesktopHostBridge (the default) and
// RecordingHostBridge (tests). Calls never report a result and never throw; a call the host
// cannot serve does nothing and is logged. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Ext {

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Schedules text to show delay seconds from now under id (a later show with the same id
    // replaces it).
    virtual void showLocalNotification(const std::string& text, int delay, int id) = 0;
    virtual void cancelLocalNotification(int id) = 0;
    virtual void showOpenUrl(const std::string& url) = 0;
    virtual void trackEvent(const std::string& category, const std::string& action, const std::string& label) = 0;
    // app is the target app's package suffix ("twitter.android" ...), or none for the host's
    // own choice.
    virtual void showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                                     const std::string& image) = 0;
    virtual void showShareCharaDialogJava(const std::string& text, const std::optional<std::string>& app,
                                          const std::string& image) = 0;

    // The host's configuration class: the app's version text and the identifier of this
    // installation, "" when the host cannot tell (the default here).
    virtual std::string getVersionNo() { return {}; }
    virtual std::string getUniqueId() { return {}; }

    // Chosen at start-up: install() replaces the bridge in use (null puts back the default).
    // get() answers the installed one, creating the desktop bridge on first use if none was.
    static void install(std::unique_ptr<HostBridge> bridge);
    static HostBridge& get();
};

}  // namespace Ext
