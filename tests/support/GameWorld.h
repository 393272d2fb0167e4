// What a game test needs beside the scene graph: a data folder of its own under the system's
// temporary folder (named after the suite and the test, emptied first and removed after), the
// settings store in it, recording audio, a recording host bridge and the ad manager as at start
// (with the desktop's ad networks). A fixture calls openWorld()
// in SetUp, after choosing its resource folders, and closeWorld() in TearDown, after resetting the
// engine. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Ads/ADFMovieReward.h"
#include "Classes/Ads/AdManager.h"
#include "Classes/Ads/AdMobMovieReward.h"
#include "Classes/Ads/AdNetworkBridge.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace testsupport {

class GameWorld {
protected:
    void openWorld(const std::string& suite) {
        dir =
            std::filesystem::temp_directory_path() / ("orvane-" + suite + "-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().setWritablePath(dir.string());
        engine::UserDefault::openAt((dir / "UserDefault.sqlite").string());
        engine::Audio::setHeadless(true);
        engine::Audio::set(nullptr);
        host = Ext::RecordingHostBridge::install();
        resetAds();
    }
    // The ad manager as at start, the desktop's networks (the test advertisement), no delegates.
    static void resetAds() {
        Ads::AdManager::getInstance().reset();
        Ads::AdNetworkBridge::install(nullptr);
        Adfurikun::ADFMovieReward::clearDelegates();
        AdMobAds::AdMobMovieReward::setDelegate(nullptr);
    }
    void closeWorld() {
        engine::UserDefault::reset();
        Ext::HostBridge::install(nullptr);
        host = nullptr;
        resetAds();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    Ext::RecordingHostBridge* host = nullptr;
};

}  // namespace testsupport
