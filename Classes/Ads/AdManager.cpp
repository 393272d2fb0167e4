/*
 * Turns a placement into a network number, starts that network's rewarded video and translates its
 * callbacks into engine pause and resume. initMovieAd has to come first: it stores the number in
 * _adViewMovieID, and isPreparedAd and playMovie turn to no network unless that is 1 or 11. The
 * same object is registered as delegate with either network, so one set of callback methods serves
 * both.
 */
#include "Classes/Ads/AdManager.h"

#include "Classes/Ads/ADFMovieReward.h"
#include "Classes/Ads/AdMobMovieReward.h"
#include "Classes/Ads/Nimbet.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Sounds.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace Ads {

namespace {

constexpr const char* kVideoType = "5";
// Has to equal what the lookups answer for a missing entry, since the defaults hang on this
// comparison.
constexpr int kNotConfigured = -99;

std::string adfurikunAppId() { return engine::buildSetting(engine::BuildSetting::AdfurikunAppId); }

}  // namespace

AdManager& AdManager::getInstance() {
    static AdManager* m = new AdManager();  // never destroyed: late network callbacks may still come
    return *m;
}

// The delegates stay registered with the networks, so a callback that comes after a reset still
// arrives here.
void AdManager::reset() {
    _adViewMovieID = kNetworkNone;
    _configuration = {};
}

// Each lookup falls back to Nimbet on its own, so a configuration may replace one and leave the
// other empty.
int AdManager::adNetworkOf(const char* type, int slot) const {
    return _configuration.adNetwork ? _configuration.adNetwork(type, slot)
                                    : Nimbet::getInstance().getAdNetwork(type, slot);
}

int AdManager::frequencyOf(const char* type, int slot) const {
    return _configuration.frequency ? _configuration.frequency(type, slot)
                                    : Nimbet::getInstance().getFrequency(type, slot);
}

int AdManager::getDeliveryAspId(const std::string& order) {
    engine::log("AdManager::getDeliveryAspId:%s", order.c_str());
    int slot = order == "video_1" ? 0 : order == "video_2" ? 1 : -1;
    // An unknown placement stops here; looked up as slot -1 it would count as not configured and
    // turn into AdMob.
    if (slot < 0) return kNetworkNone;
    int network = adNetworkOf(kVideoType, slot);
    // A lookup of -99 becomes 11, while a configured 0 passes through and leaves video off.
    return network == kNotConfigured ? kNetworkAdMob : network;
}

int AdManager::getFrequency(const std::string& order) {
    if (order == "video_1") {
        int frequency = frequencyOf(kVideoType, 0);
        if (frequency == kNotConfigured) frequency = 15;
        engine::log("表示確率 VIDEO1:%d", frequency);
        return frequency;
    }
    if (order == "video_2") {
        int frequency = frequencyOf(kVideoType, 1);
        if (frequency == kNotConfigured) frequency = 100;
        engine::log("表示確率 VIDEO2:%d", frequency);
        return frequency;
    }
    return 0;
}

void AdManager::initMovieAd(const std::string& order) {
    engine::log("AdManager::initMovieAd videoOrder[%s]", order.c_str());
    if (order.empty()) {
        _adViewMovieID = getDeliveryAspId("video_2");
    } else {
        int network = getDeliveryAspId(order);
        // Asking for the current network again switches to video_1's. With video_1 on 1 and
        // video_2 on 11, repeated calls with "video_2" starting from 0 give 11, 1, 11; if both
        // placements name one network, it stays.
        _adViewMovieID = network != _adViewMovieID ? network : getDeliveryAspId("video_1");
    }
    engine::log("AdManager::initMovieAd adViewMovieID[%d]", _adViewMovieID);
    if (_adViewMovieID == kNetworkAdfurikun) {
        engine::log("initMovieAd　AdNetwork::ADFURIKUN  きてるよ");
        const std::string appId = adfurikunAppId();
        Adfurikun::ADFMovieReward::initializeWithAppID(appId);
        // Registering comes after initialising, so that the isPrepared question inside setDelegate
        // goes to a network that already has this id.
        Adfurikun::ADFMovieReward::setDelegate(appId, this);
    } else if (_adViewMovieID == kNetworkAdMob) {
        engine::log("initMovieAd　AdNetwork::ADMOB  きてるよ");
        AdMobAds::AdMobMovieReward::initializeWithAppID();
        AdMobAds::AdMobMovieReward::setDelegate(this);
    }
}

bool AdManager::isPreparedAd() {
    if (_adViewMovieID == kNetworkAdfurikun) {
        engine::log("isPreparedAd　AdNetwork::ADFURIKUN  きてるよ");
        return Adfurikun::ADFMovieReward::isPrepared(adfurikunAppId());
    }
    if (_adViewMovieID == kNetworkAdMob) {
        engine::log("isPreparedAd　AdNetwork::ADMOB  きてるよ");
        return AdMobAds::AdMobMovieReward::isPrepared();
    }
    return false;
}

void AdManager::playMovie() {
    common::Sounds::stopBgm();
    common::Sounds::stopAllSe();
    if (_adViewMovieID == kNetworkAdfurikun) {
        engine::log("playMovieAd　AdNetwork::ADFURIKUN  きてるよ");
        Adfurikun::ADFMovieReward::play(adfurikunAppId());
    } else if (_adViewMovieID == kNetworkAdMob) {
        engine::log("playMovieAd　AdNetwork::ADMOB  きてるよ");
        AdMobAds::AdMobMovieReward::play();
    }
}

// The networks' texts are values of the log format, never the format.
void AdManager::prepareSuccess(const char* appId) { engine::log("prepareSuccess %s", appId); }

void AdManager::startPlaying(const char* appId, const char* message) {
    engine::log("startPlaying %s %s", appId, message);
    auto& director = engine::Director::getInstance();
    director.pause();
    director.stopAnimation();
}

// Undoes startPlaying and brings back the music that playMovie stopped; sound effects are not
// restarted.
void AdManager::resumeGame() {
    auto& director = engine::Director::getInstance();
    director.resume();
    director.startAnimation();
    common::Sounds::playBgm();
}

void AdManager::finishedPlaying(const char* appId) {
    engine::log("finishedPlaying %s", appId);
    // The game is resumed before posting, so receivers of the notification find the director
    // running again.
    resumeGame();
    engine::NotificationCenter::getInstance().postNotification(Notify::kMovieAdClose);
}

void AdManager::failedPlaying(const char* appId) {
    engine::log("failedPlaying %s", appId);
    resumeGame();
}

void AdManager::adClose(const char* appId) {
    engine::log("adClose %s", appId);
    resumeGame();
}

}  // namespace Ads
