/*
 * Passes the game's calls to the bridge and the network's answers to a single delegate slot. The
 * answers carry no id, so each is sent on with the fixed kAppId. Whatever thread they start on,
 * the slot is read inside deliver's closure, on the main thread.
 */
#include "Classes/Ads/AdMobMovieReward.h"

#include <functional>

#include "Classes/Ads/AdNetworkBridge.h"

namespace AdMobAds {

namespace {

AdMobMovieRewardDelegate*& registered() {
    static AdMobMovieRewardDelegate* delegate = nullptr;
    return delegate;
}

// Works for callbacks that take just the id; startPlaying has a second argument and therefore
// builds its own closure.
void toDelegate(void (AdMobMovieRewardDelegate::*call)(const char*)) {
    Ads::AdNetworkBridge::deliver([call] {
        if (AdMobMovieRewardDelegate* d = registered()) (d->*call)(AdMobMovieReward::kAppId);
    });
}

}  // namespace

void AdMobMovieReward::initializeWithAppID() { Ads::AdNetworkBridge::get().admobInitialize(); }

bool AdMobMovieReward::isPrepared() {
    auto& bridge = Ads::AdNetworkBridge::get();
    if (bridge.admobIsPrepared()) return true;
    // Polling isPrepared thus also keeps requesting a video, and a later call may answer true.
    bridge.admobInitialize();
    return false;
}

void AdMobMovieReward::play() { Ads::AdNetworkBridge::get().admobPlay(); }

void AdMobMovieReward::setDelegate(AdMobMovieRewardDelegate* delegate) {
    registered() = delegate;
    // Told without asking isPrepared, unlike Adfurikun's setDelegate, so this call alone does not
    // show that a video is ready.
    if (delegate) delegate->prepareSuccess(kAppId);
}

AdMobMovieRewardDelegate* AdMobMovieReward::getDelegate() { return registered(); }

void AdMobMovieReward::onPrepareSuccess() { toDelegate(&AdMobMovieRewardDelegate::prepareSuccess); }

void AdMobMovieReward::onStartPlaying() {
    Ads::AdNetworkBridge::deliver([] {
        if (AdMobMovieRewardDelegate* d = registered()) d->startPlaying(kAppId, kStartMessage);
    });
}

void AdMobMovieReward::onFinishedPlaying() { toDelegate(&AdMobMovieRewardDelegate::finishedPlaying); }
void AdMobMovieReward::onFailedPlaying() { toDelegate(&AdMobMovieRewardDelegate::failedPlaying); }
void AdMobMovieReward::onAdClose() { toDelegate(&AdMobMovieRewardDelegate::adClose); }

}  // namespace AdMobAds
