// Adfurikun's rewarded video as the game sees it: the calls into the network's reward bridge
// (through Ads::AdNetworkBridge) and the network's callbacks out to the delegates, kept in a map
// from application id to delegate. All static; the calls and the registry are main thread only,
// the callback entry points take any thread.
#pragma once

#include <string>

#include "Classes/Ads/ADFMovieRewardDelegate.h"

namespace Adfurikun {

class ADFMovieReward {
public:
    static void initializeWithAppID(const std::string& appId);
    static bool isPrepared(const std::string& appId);
    static void play(const std::string& appId);
    // Registers delegate under appId (null removes it). When the network already has a video
    // ready for that id, the delegate hears prepareSuccess at once.
    static void setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate);
    static ADFMovieRewardDelegate* getDelegate(const std::string& appId);

    // The network's callbacks, from any thread: each reaches the delegate registered under appId
    // on the main thread (looked up there), and nothing happens when none is.
    static void onPrepareSuccess(const std::string& appId);
    static void onStartPlaying(const std::string& appId, const std::string& message);
    static void onFinishedPlaying(const std::string& appId);
    static void onFailedPlaying(const std::string& appId);
    static void onAdClose(const std::string& appId);

    // Forgets every delegate (tests).
    static void clearDelegates();
};

}  // namespace Adfurikun
