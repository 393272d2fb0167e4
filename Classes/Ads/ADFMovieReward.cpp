/*
 * Forwards the game's calls to the installed bridge and carries the network's answers back to the
 * delegate that holds the application id. Each callback method copies its strings into a closure,
 * toDelegate hands that to deliver, and the registry is read only once the closure runs. That
 * keeps the map on the main thread even when a callback came from another one.
 */
#include "Classes/Ads/ADFMovieReward.h"

#include <functional>
#include <map>

#include "Classes/Ads/AdNetworkBridge.h"

namespace Adfurikun {

namespace {

std::map<std::string, ADFMovieRewardDelegate*>& delegates() {
    static std::map<std::string, ADFMovieRewardDelegate*> registry;
    return registry;
}

// The lookup waits until delivery, so a delegate removed or replaced while the call was queued is
// not used.
void toDelegate(const std::string& appId, std::function<void(ADFMovieRewardDelegate&)> call) {
    Ads::AdNetworkBridge::deliver([appId, call = std::move(call)] {
        if (ADFMovieRewardDelegate* d = ADFMovieReward::getDelegate(appId)) call(*d);
    });
}

}  // namespace

void ADFMovieReward::initializeWithAppID(const std::string& appId) {
    Ads::AdNetworkBridge::get().adfurikunInitialize(appId);
}

bool ADFMovieReward::isPrepared(const std::string& appId) {
    return Ads::AdNetworkBridge::get().adfurikunIsPrepared(appId);
}

void ADFMovieReward::play(const std::string& appId) { Ads::AdNetworkBridge::get().adfurikunPlay(appId); }

// The registry holds plain pointers and owns nothing, so a delegate must be removed before it is
// destroyed.
void ADFMovieReward::setDelegate(const std::string& appId, ADFMovieRewardDelegate* delegate) {
    if (!delegate) {
        delegates().erase(appId);
        return;
    }
    delegates()[appId] = delegate;
    // The delegate is stored first, so code run from prepareSuccess already finds it through
    // getDelegate.
    if (isPrepared(appId)) delegate->prepareSuccess(appId.c_str());
}

ADFMovieRewardDelegate* ADFMovieReward::getDelegate(const std::string& appId) {
    auto it = delegates().find(appId);
    return it == delegates().end() ? nullptr : it->second;
}

void ADFMovieReward::onPrepareSuccess(const std::string& appId) {
    // appId is captured by value because the closure may outlive the caller's string; the c_str
    // pointer is good only during the call.
    toDelegate(appId, [appId](ADFMovieRewardDelegate& d) { d.prepareSuccess(appId.c_str()); });
}

void ADFMovieReward::onStartPlaying(const std::string& appId, const std::string& message) {
    toDelegate(appId, [appId, message](ADFMovieRewardDelegate& d) { d.startPlaying(appId.c_str(), message.c_str()); });
}

void ADFMovieReward::onFinishedPlaying(const std::string& appId) {
    toDelegate(appId, [appId](ADFMovieRewardDelegate& d) { d.finishedPlaying(appId.c_str()); });
}

void ADFMovieReward::onFailedPlaying(const std::string& appId) {
    toDelegate(appId, [appId](ADFMovieRewardDelegate& d) { d.failedPlaying(appId.c_str()); });
}

void ADFMovieReward::onAdClose(const std::string& appId) {
    toDelegate(appId, [appId](ADFMovieRewardDelegate& d) { d.adClose(appId.c_str()); });
}

void ADFMovieReward::clearDelegates() { delegates().clear(); }

}  // namespace Adfurikun
