/*
 * Stores each host call as a method name with its argument values, in one list that tests read
 * through calls() or callsOf(). The version and id queries are recorded too, then answered from
 * the values set beforehand.
 */
#include "Classes/Platform/RecordingHostBridge.h"

#include <memory>

namespace Ext {

RecordingHostBridge* RecordingHostBridge::install() {
    auto bridge = std::make_unique<RecordingHostBridge>();
    // The pointer is taken before the move hands ownership to HostBridge; it stays valid until
    // another bridge is installed.
    RecordingHostBridge* recorder = bridge.get();
    HostBridge::install(std::move(bridge));
    return recorder;
}

namespace {
// A null value keeps a missing app distinct from an app given as empty text.
engine::Value optionalText(const std::optional<std::string>& text) {
    return text ? engine::Value(*text) : engine::Value();
}
}  // namespace

void RecordingHostBridge::showLocalNotification(const std::string& text, int delay, int id) {
    _calls.push_back({"showLocalNotification", {text, delay, id}});
}

void RecordingHostBridge::cancelLocalNotification(int id) { _calls.push_back({"cancelLocalNotification", {id}}); }

void RecordingHostBridge::showOpenUrl(const std::string& url) { _calls.push_back({"showOpenUrl", {url}}); }

void RecordingHostBridge::trackEvent(const std::string& category, const std::string& action, const std::string& label) {
    _calls.push_back({"trackEvent", {category, action, label}});
}

void RecordingHostBridge::showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                                              const std::string& image) {
    _calls.push_back({"showShareDialogJava", {text, optionalText(app), image}});
}

void RecordingHostBridge::showShareCharaDialogJava(const std::string& text, const std::optional<std::string>& app,
                                                   const std::string& image) {
    _calls.push_back({"showShareCharaDialogJava", {text, optionalText(app), image}});
}

// Returns copies, so the result stays usable after clear() or further calls.
std::vector<RecordingHostBridge::Call> RecordingHostBridge::callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& c : _calls)
        if (c.method == method) out.push_back(c);
    return out;
}

// Only strings are quoted, so the text "1" and the number 1 look different. A share without an app
// reads showShareDialogJava("hi", null, "a.png"), and a call without arguments reads
// getVersionNo().
std::string describe(const RecordingHostBridge::Call& call) {
    std::string out = call.method + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i) out += ", ";
        const engine::Value& a = call.args[i];
        if (a.isNull()) out += "null";
        else if (a.getType() == engine::Value::Type::STRING) out += "\"" + a.asString() + "\"";
        else out += a.asString();
    }
    return out + ")";
}

std::string RecordingHostBridge::getVersionNo() {
    _calls.push_back({"getVersionNo", {}});
    return _versionNo;
}

std::string RecordingHostBridge::getUniqueId() {
    _calls.push_back({"getUniqueId", {}});
    return _uniqueId;
}

// Replaces both answers together and is not recorded, being a call from the test rather than from
// the game.
void RecordingHostBridge::setHostValues(std::string versionNo, std::string uniqueId) {
    _versionNo = std::move(versionNo);
    _uniqueId = std::move(uniqueId);
}

}  // namespace Ext
