// A host bridge for the game's tests: records every call in order, with the host method's
// name and its arguments as the host would receive them (texts as strings, a missing target
// app as a null value, numbers as integers), and does nothing else.
// install() puts a fresh one in place and gives the pointer to read the record.
#pragma once

#include <string>
#include <vector>

#include "Classes/Platform/HostBridge.h"
#include "engine/base/Value.h"

namespace Ext {

class RecordingHostBridge : public HostBridge {
public:
    struct Call {
        std::string method;  // "showLocalNotification", "trackEvent", ...
        engine::ValueVector args;
        bool operator==(const Call&) const = default;
    };

    // Installs a fresh recording bridge as the host bridge; HostBridge owns it.
    static RecordingHostBridge* install();

    void showLocalNotification(const std::string& text, int delay, int id) override;
    void cancelLocalNotification(int id) override;
    void showOpenUrl(const std::string& url) override;
    void trackEvent(const std::string& category, const std::string& action, const std::string& label) override;
    void showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                             const std::string& image) override;
    void showShareCharaDialogJava(const std::string& text, const std::optional<std::string>& app,
                                  const std::string& image) override;

    // Recorded with no arguments; they answer what setHostValues gave ("" until then).
    std::string getVersionNo() override;
    std::string getUniqueId() override;
    void setHostValues(std::string versionNo, std::string uniqueId);

    const std::vector<Call>& calls() const { return _calls; }
    // The calls of one host method, in order.
    std::vector<Call> callsOf(const std::string& method) const;
    void clear() { _calls.clear(); }

private:
    std::vector<Call> _calls;
    std::string _versionNo, _uniqueId;
};

// Readable failure messages in tests: showLocalNotification("text", 600, 1).
std::string describe(const RecordingHostBridge::Call& call);

}  // namespace Ext
