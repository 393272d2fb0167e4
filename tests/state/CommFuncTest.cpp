/*
 * Checks CommFunc's reading of the current time, as whole epoch seconds and as a date text in a
 * caller's format. Each test moves the engine clock, and the date test the time zone too, so the
 * results do not hang on the machine's own time.
 */
#include <gtest/gtest.h>

#include "Classes/Common/CommFunc.h"
#include "StateFixture.h"
#include "engine/base/Log.h"

namespace {

using common::CommFunc;

class Clock : public orvane_test::StateFixture {};

TEST_F(Clock, NowIsWholeSecondsOfTheEngineClock) {
    at(kNoonTokyo + 0.999);
    EXPECT_EQ(CommFunc::getNowTime(), 1709607600);
    engine::Clock::getInstance().advance(86400);
    EXPECT_EQ(CommFunc::getNowTime(), 1709694000);
    at(-0.5);  // before the epoch rounds down, not toward zero
    EXPECT_EQ(CommFunc::getNowTime(), -1);
}

TEST_F(Clock, DateIsLocalAndUnpadded) {
    const struct {
        const char* zone;
        double epoch;
        const char* format;
        const char* text;
    } cases[] = {
        {"Asia/Tokyo", kNoonTokyo, "%d-%d-%d", "2024-3-5"},
        {"Asia/Tokyo", kNoonTokyo, "%04d/%02d/%02d", "2024/03/05"},
        {"Asia/Tokyo", 1709566200, "%d-%d-%d", "2024-3-5"},  // 2024-03-04T23:30Z is the 5th in Tokyo
        {"UTC", 1709566200, "%d-%d-%d", "2024-3-4"},
        {"America/Los_Angeles", 1709607600, "%d-%d-%d", "2024-3-4"},
        {"UTC", 1735689600, "%d-%d-%d", "2025-1-1"},
        {"UTC", 1735689599, "%d-%d-%d", "2024-12-31"},
        {"UTC", 1709596800, "%d年%d月%d日", "2024年3月5日"},
        {"UTC", 1709596800, "%d%%", "2024%"},
    };
    // A format may use fewer than the three numbers: "%d%%" takes just the year.
    for (const auto& c : cases) {
        engine::Clock::getInstance().setTimeZone(c.zone);
        at(c.epoch);
        EXPECT_EQ(CommFunc::getNowTimeYMD(c.format), engine::Value(c.text)) << c.zone << " " << c.format;
    }
}

// None of these fits three int arguments: "%d-%d-%d-%d" wants a fourth and "%ld" a wider type.
// Each must give an empty text and its own log line.
TEST_F(Clock, AFormatThatDoesNotTakeIntsGivesNothing) {
    for (const char* format : {"%s", "%d-%d-%d-%d", "%f", "%*d", "%n", "%", "%ld"}) {
        engine::LogCapture log;
        EXPECT_EQ(CommFunc::getNowTimeYMD(format), engine::Value("")) << format;
        EXPECT_TRUE(log.contains("CommFunc::getNowTimeYMD: unsupported format")) << format;
    }
}

}  // namespace
