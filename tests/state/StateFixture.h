// A fresh settings store in a temporary folder and the virtual clock at 5 March 2024,
// 12:00 local time in Tokyo (03:00 UTC), for the state tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Clock.h"
#include "engine/io/UserDefault.h"

namespace orvane_test {

// Gives each test its own settings store and a fixed time: SetUp opens the store in an emptied
// folder, tests move the clock with at() and read values with stored(), and TearDown undoes the
// setup. Store and clock are process-wide, so a derived fixture overriding either method must call
// the base one.
class StateFixture : public ::testing::Test {
public:
    static constexpr double kNoonTokyo = 1709607600.0;  // 2024-03-05 12:00 +09:00

protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("orvane-state-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids recur, so a folder left by an earlier run is cleared first; a missing one is
        // no error.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        dbPath = (dir / "UserDefault.sqlite").string();
        engine::UserDefault::openAt(dbPath);
        engine::Clock::getInstance().setTimeZone("Asia/Tokyo");
        engine::Clock::getInstance().useVirtualTime(kNoonTokyo);
    }
    void TearDown() override {
        engine::UserDefault::reset();
        engine::Clock::getInstance().useWallTime();
        engine::Clock::getInstance().setTimeZone("");
        std::filesystem::remove_all(dir);
    }
    static engine::Value stored(const std::string& key) {
        return engine::UserDefault::getInstance().getValueForKey(key);
    }
    // Takes absolute epoch seconds, not an offset: kNoonTokyo + 86400 is noon on 6 March in Tokyo.
    static void at(double epoch) { engine::Clock::getInstance().set(epoch); }

    std::filesystem::path dir;
    std::string dbPath;
};

}  // namespace orvane_test
