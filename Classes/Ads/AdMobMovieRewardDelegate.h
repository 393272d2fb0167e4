// What AdMob tells the game about a rewarded video, each call with the application id of the
// network that calls ("admob"). The same callbacks as Adfurikun's delegate, in the same order.
// Called on the main thread only.
#pragma once

namespace AdMobAds {

class AdMobMovieRewardDelegate {
public:
    virtual ~AdMobMovieRewardDelegate() = default;
    virtual void prepareSuccess(const char* appId) = 0;
    virtual void startPlaying(const char* appId, const char* message) = 0;
    virtual void finishedPlaying(const char* appId) = 0;
    virtual void failedPlaying(const char* appId) = 0;
    virtual void adClose(const char* appId) = 0;
};

}  // namespace AdMobAds
