// The host side of the two rewarded-video networks: one method per Java static method of the
// network's bridge class. Three implementations: JniAdNetworkBridge (the Android host),
// DesktopAdNetworkBridge (the default: a test advertisement drawn over the paused game) and
// RecordingAdNetworkBridge (tests). Calls never throw; a call the host cannot serve does
// nothing and answers false. The networks' answers come back through ADFMovieReward and
// AdMobMovieReward's callback entry points. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Ads {

class AdNetworkBridge {
public:
    virtual ~AdNetworkBridge() = default;

    // AdMob, on the host activity: "initializeWithAppID" ()V loads a video, "isPrepared" ()Z,
    // "play" ()V.
    virtual void admobInitialize() = 0;
    virtual bool admobIsPrepared() = 0;
    virtual void admobPlay() = 0;
    // Adfurikun, on its reward bridge class, each with the application id:
    // "initializeWithAppID" (String)V, "isPrepared" (String)Z, "play" (String)V.
    virtual void adfurikunInitialize(const std::string& appId) = 0;
    virtual bool adfurikunIsPrepared(const std::string& appId) = 0;
    virtual void adfurikunPlay(const std::string& appId) = 0;

    // Chosen at start-up: install() replaces the bridge in use (null puts back the default).
    // get() answers the installed one, creating the desktop bridge on first use if none was.
    static void install(std::unique_ptr<AdNetworkBridge> bridge);
    static AdNetworkBridge& get();

    // Runs a network's callback on the main thread: at once when called there, otherwise queued
    // onto the main-thread queue, which runs also while the frame loop is stopped for a video.
    // Any thread.
    static void deliver(std::function<void()> callback);
};

}  // namespace Ads
