// An ad network bridge for the game's tests: records every call in order, with the network
// ("admob", "adfurikun"), the Java method's name and its arguments as the host would receive
// them, answers the ready questions as told (false until set), and does nothing else. The
// networks' callbacks are driven by the test through ADFMovieReward and AdMobMovieReward.
// Install it with AdNetworkBridge::install and keep the pointer to read the record.
#pragma once

#include <string>
#include <vector>

#include "Classes/Ads/AdNetworkBridge.h"
#include "engine/base/Value.h"

namespace Ads {

class RecordingAdNetworkBridge : public AdNetworkBridge {
public:
    struct Call {
        std::string network;  // "admob" or "adfurikun"
        std::string method;   // "initializeWithAppID", "isPrepared", "play"
        engine::ValueVector args;
        bool operator==(const Call&) const = default;
    };

    void admobInitialize() override;
    bool admobIsPrepared() override;
    void admobPlay() override;
    void adfurikunInitialize(const std::string& appId) override;
    bool adfurikunIsPrepared(const std::string& appId) override;
    void adfurikunPlay(const std::string& appId) override;

    void setAdMobPrepared(bool prepared) { _admobPrepared = prepared; }
    void setAdfurikunPrepared(bool prepared) { _adfurikunPrepared = prepared; }

    const std::vector<Call>& calls() const { return _calls; }
    std::vector<Call> callsOf(const std::string& network, const std::string& method) const;
    void clear() { _calls.clear(); }

private:
    std::vector<Call> _calls;
    bool _admobPrepared = false;
    bool _adfurikunPrepared = false;
};

// Readable failure messages in tests: adfurikun.play("0123...").
std::string describe(const RecordingAdNetworkBridge::Call& call);

}  // namespace Ads
