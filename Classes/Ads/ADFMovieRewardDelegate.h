// What Adfurikun tells the game about a rewarded video, each call with the application id of the
// network that calls. Called on the main thread only (ADFMovieReward hands the host's callbacks
// over there).
#pragma once

namespace Adfurikun {

class ADFMovieRewardDelegate {
public:
    virtual ~ADFMovieRewardDelegate() = default;
    virtual void prepareSuccess(const char* appId) = 0;
    virtual void startPlaying(const char* appId, const char* message) = 0;
    virtual void finishedPlaying(const char* appId) = 0;
    virtual void failedPlaying(const char* appId) = 0;
    virtual void adClose(const char* appId) = 0;
};

}  // namespace Adfurikun
