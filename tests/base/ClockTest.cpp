/*
 * Checks virtual time, zone conversion and the main-thread queue, all reached through shared
 * singletons, so the tests leave wall time, UTC and a drained queue behind.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"

#include <thread>

namespace {

TEST(Clock, VirtualTimeMovesOnlyWhenTold) {
    auto& c = engine::Clock::getInstance();
    c.useVirtualTime(1709596800.0);  // 2024-03-05 00:00 UTC
    EXPECT_DOUBLE_EQ(c.now(), 1709596800.0);
    c.advance(86400);
    EXPECT_DOUBLE_EQ(c.now(), 1709683200.0);
    // Steps may be negative: 90000 seconds is 25 hours, which lands one hour before the start.
    c.advance(-90000);
    EXPECT_DOUBLE_EQ(c.now(), 1709593200.0);
    c.useWallTime();
}

TEST(Clock, LocalTimeFollowsTheZone) {
    auto& c = engine::Clock::getInstance();
    c.setTimeZone("Asia/Tokyo");
    std::tm tokyo = c.localTime(1709652600);  // 2024-03-05 15:30 UTC
    EXPECT_EQ(tokyo.tm_mday, 6);
    EXPECT_EQ(tokyo.tm_hour, 0);
    c.setTimeZone("UTC");
    std::tm utc = c.localTime(1709652600);
    EXPECT_EQ(utc.tm_mday, 5);
    EXPECT_EQ(utc.tm_hour, 15);
}

TEST(MainThreadQueue, PostsFromWorkersRunInOrderOnDrain) {
    auto& q = engine::MainThreadQueue::getInstance();
    q.clear();
    std::vector<int> order;
    std::thread t([&] {
        for (int i = 0; i < 3; ++i) q.post([&order, i] { order.push_back(i); });
    });
    t.join();
    // The three worker posts and this outer one make 4. The inner post arrives during the drain
    // and waits for the next one.
    q.post([&] { q.post([&] { order.push_back(99); }); });
    EXPECT_EQ(q.drain(), 4u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(order.back(), 99);
}

}  // namespace
