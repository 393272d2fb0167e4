/*
 * Each bridge call appends one entry to a shared record, and the two readiness questions then
 * answer from flags the test sets. callsOf filters that record and describe renders one entry as
 * text.
 */
#include "Classes/Ads/RecordingAdNetworkBridge.h"

namespace Ads {

void RecordingAdNetworkBridge::admobInitialize() { _calls.push_back({"admob", "initializeWithAppID", {}}); }

bool RecordingAdNetworkBridge::admobIsPrepared() {
    _calls.push_back({"admob", "isPrepared", {}});
    return _admobPrepared;
}

void RecordingAdNetworkBridge::admobPlay() { _calls.push_back({"admob", "play", {}}); }

void RecordingAdNetworkBridge::adfurikunInitialize(const std::string& appId) {
    _calls.push_back({"adfurikun", "initializeWithAppID", {appId}});
}

// The question itself is recorded, so polling leaves one entry per ask. One flag answers for all
// ids.
bool RecordingAdNetworkBridge::adfurikunIsPrepared(const std::string& appId) {
    _calls.push_back({"adfurikun", "isPrepared", {appId}});
    return _adfurikunPrepared;
}

void RecordingAdNetworkBridge::adfurikunPlay(const std::string& appId) {
    _calls.push_back({"adfurikun", "play", {appId}});
}

// Returns copies in recorded order, so a later call or clear() leaves the result intact.
std::vector<RecordingAdNetworkBridge::Call> RecordingAdNetworkBridge::callsOf(const std::string& network,
                                                                              const std::string& method) const {
    std::vector<Call> out;
    for (const Call& c : _calls)
        if (c.network == network && c.method == method) out.push_back(c);
    return out;
}

// Without arguments the result is, for example, admob.play(); several are joined with a comma.
std::string describe(const RecordingAdNetworkBridge::Call& call) {
    std::string out = call.network + "." + call.method + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i) out += ", ";
        out += "\"" + call.args[i].asString() + "\"";
    }
    return out + ")";
}

}  // namespace Ads
