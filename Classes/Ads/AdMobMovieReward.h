// AdMob's rewarded video as the game sees it: the calls into the host activity (through
// Ads::AdNetworkBridge) and the network's callbacks out to the one registered delegate, which
// hears the application id "admob" (and "admob StartPlaying" as the start's message). All static;
// the calls and the registration are main thread only, the callback entry points take any thread.
#pragma once

#include "Classes/Ads/AdMobMovieRewardDelegate.h"

namespace AdMobAds {

class AdMobMovieReward {
public:
    static constexpr const char* kAppId = "admob";
    static constexpr const char* kStartMessage = "admob StartPlaying";

    static void initializeWithAppID();
    // When the host answers false it is asked to load a video again ("initializeWithAppID"),
    // and the answer stays false.
    static bool isPrepared();
    static void play();
    // Stores delegate (null forgets it) and at once tells it prepareSuccess("admob").
    static void setDelegate(AdMobMovieRewardDelegate* delegate);
    static AdMobMovieRewardDelegate* getDelegate();

    // The network's callbacks, from any thread: each reaches the registered delegate on the
    // main thread, and nothing happens when none is.
    static void onPrepareSuccess();
    static void onStartPlaying();
    static void onFinishedPlaying();
    static void onFailedPlaying();
    static void onAdClose();
};

}  // namespace AdMobAds
