/*
 * Plays both networks' videos with one test advertisement. Initialising only marks a network or id
 * as loaded, and the mark is never taken away, so a video is ready again once the advertisement
 * has gone. The play methods build four handlers that lead into the network's callback entry
 * points, and showAdvertisement either shows the advertisement with them or reports the failure
 * later.
 */
#include "Classes/Ads/DesktopAdNetworkBridge.h"

#include "Classes/Ads/ADFMovieReward.h"
#include "Classes/Ads/AdMobMovieReward.h"
#include "Classes/Ads/TestAdvertisement.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace Ads {

namespace {

// Posts even from the main thread, where deliver would run at once, so play returns before the
// failure is reported.
void nextFrame(std::function<void()> callback) { engine::MainThreadQueue::getInstance().post(std::move(callback)); }

// Shows the advertisement with the network's callbacks; a failure comes at the next frame.
void showAdvertisement(TestAdvertisement::Handlers handlers) {
    if (TestAdvertisement::getShowing()) {
        engine::log("DesktopAdNetworkBridge: a test advertisement is already showing");
        nextFrame(handlers.failed);
        return;
    }
    // Copied first because show takes the handlers over, and this one is still needed when it
    // answers false.
    auto failed = handlers.failed;
    if (!TestAdvertisement::show(std::move(handlers))) nextFrame(failed);
}

}  // namespace

void DesktopAdNetworkBridge::admobInitialize() { _admobLoaded = true; }

bool DesktopAdNetworkBridge::admobIsPrepared() { return _admobLoaded && !TestAdvertisement::getShowing(); }

void DesktopAdNetworkBridge::admobPlay() {
    using AdMobAds::AdMobMovieReward;
    // The handlers go by position: start, finish, failure, close.
    showAdvertisement({&AdMobMovieReward::onStartPlaying, &AdMobMovieReward::onFinishedPlaying,
                       &AdMobMovieReward::onFailedPlaying, &AdMobMovieReward::onAdClose});
}

void DesktopAdNetworkBridge::adfurikunInitialize(const std::string& appId) { _adfurikunLoaded.insert(appId); }

bool DesktopAdNetworkBridge::adfurikunIsPrepared(const std::string& appId) {
    return _adfurikunLoaded.count(appId) && !TestAdvertisement::getShowing();
}

void DesktopAdNetworkBridge::adfurikunPlay(const std::string& appId) {
    using Adfurikun::ADFMovieReward;
    // appId is copied into each handler, since they may run after this call has returned.
    showAdvertisement({[appId] { ADFMovieReward::onStartPlaying(appId, kStartMessage); },
                       [appId] { ADFMovieReward::onFinishedPlaying(appId); },
                       [appId] { ADFMovieReward::onFailedPlaying(appId); },
                       [appId] { ADFMovieReward::onAdClose(appId); }});
}

}  // namespace Ads
