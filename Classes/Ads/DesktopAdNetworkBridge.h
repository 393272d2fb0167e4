// The ad networks of the desktop game: both are served by the test advertisement
// (TestAdvertisement), shown over the paused game. A network has a video ready once it has been
// initialised (Adfurikun per application id) and while no advertisement shows. play() shows the
// advertisement and reports it through the network's callbacks as the phone's host would: AdMob's
// carry nothing, Adfurikun's the application id (and "test advertisement" as the start's
// message). A play while one shows, or when the advertisement cannot be made, fails at the next
// frame. Main thread only.
#pragma once

#include <set>
#include <string>

#include "Classes/Ads/AdNetworkBridge.h"

namespace Ads {

class DesktopAdNetworkBridge : public AdNetworkBridge {
public:
    static constexpr const char* kStartMessage = "test advertisement";

    void admobInitialize() override;
    bool admobIsPrepared() override;
    void admobPlay() override;
    void adfurikunInitialize(const std::string& appId) override;
    bool adfurikunIsPrepared(const std::string& appId) override;
    void adfurikunPlay(const std::string& appId) override;

private:
    bool _admobLoaded = false;
    std::set<std::string> _adfurikunLoaded;
};

}  // namespace Ads
