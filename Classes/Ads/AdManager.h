// The game's one doorway to advertising. Placements ("video_1", "video_2") are turned into a
// network by the remote ad configuration (type "5", slots 0 and 1; AdMob when not configured)
// with an offer chance in per cent (15 and 100 when not configured); rewarded videos are prepared
// and played on the current network (adViewMovieID: 1 Adfurikun, 11 AdMob, 0 none, which leaves
// video off), and the networks' callbacks become the game's pause, resume and reward:
// startPlaying pauses the engine and stops its frame loop, finishedPlaying, failedPlaying and
// adClose each resume it and start the field music, and only finishedPlaying posts
// Notify::kMovieAdClose. A callback that comes late or twice does the same again.
//
// Banners, full-screen and native ads are never shown: those operations return at once.
//
// A process-wide singleton, created on first use and never destroyed; main thread only (the
// networks' callbacks reach it there, also while the frame loop is stopped).
#pragma once

#include <functional>
#include <string>

#include "Classes/Ads/ADFMovieRewardDelegate.h"
#include "Classes/Ads/AdMobMovieRewardDelegate.h"

namespace Ads {

class AdManager : public Adfurikun::ADFMovieRewardDelegate, public AdMobAds::AdMobMovieRewardDelegate {
public:
    static constexpr int kNetworkNone = 0;
    static constexpr int kNetworkAdfurikun = 1;
    static constexpr int kNetworkAdMob = 11;

    static AdManager& getInstance();

    // The network number of a placement; logs "AdManager::getDeliveryAspId:%s".
    int getDeliveryAspId(const std::string& order);
    // The offer chance of a placement in per cent (0 for a placement that is not a video's).
    int getFrequency(const std::string& order);
    // Chooses the video network for an order (empty: the "video_2" network; the current one
    // again: the "video_1" network) and initialises it with the ad manager as its delegate.
    void initMovieAd(const std::string& order);
    bool isPreparedAd();
    // Stops the music and the effects, then plays on the current network.
    void playMovie();
    int getAdViewMovieID() const { return _adViewMovieID; }

    void prepareSuccess(const char* appId) override;
    void startPlaying(const char* appId, const char* message) override;
    void finishedPlaying(const char* appId) override;
    void failedPlaying(const char* appId) override;
    void adClose(const char* appId) override;

    void loadBannerTop() {}
    void showBannerTop() {}
    void hideBannerTop() {}
    void loadBannerTalk() {}
    void showBannerTalk() {}
    void hideBannerTalk() {}
    void loadAllScreen() {}
    void showAllScreenImage() {}
    void showAllScreenImageProbability(int /*percent*/) {}

    // Where placements are looked up: a (type, slot) lookup answering -99 when not configured.
    // Empty functions (the default) read the remote configuration (Nimbet).
    struct Configuration {
        std::function<int(const char* type, int slot)> adNetwork;
        std::function<int(const char* type, int slot)> frequency;
    };
    void setConfiguration(Configuration configuration) { _configuration = std::move(configuration); }
    // Back to the state at start, with the default configuration (tests).
    void reset();

private:
    AdManager() = default;
    int adNetworkOf(const char* type, int slot) const;
    int frequencyOf(const char* type, int slot) const;
    void resumeGame();

    int _adViewMovieID = kNetworkNone;
    Configuration _configuration;
};

}  // namespace Ads
