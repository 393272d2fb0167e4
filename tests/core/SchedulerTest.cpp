/*
 * Drives timers frame by frame and checks when they fire, with what delta, and when they must stay
 * silent. Timers belong to a node and run only while it is in the running tree, so most cases
 * attach a node, schedule on it and step frames of 1/60 s. Where frame length matters, mainLoop is
 * called directly with a chosen delta.
 */
#include "CoreFixture.h"

#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

using SchedulerTestF = CoreTest;

TEST_F(SchedulerTestF, IntervalDelayAndRepeatLandOnExactFrames) {
    auto* n = Node::create();
    scene->addChild(n);
    std::vector<std::uint64_t> fired;
    auto& d = Director::getInstance();
    std::uint64_t start = d.getTotalFrames();
    // The frame under way is not yet in the total when the callback runs, hence the + 1.
    n->schedule([&](float) { fired.push_back(d.getTotalFrames() - start + 1); }, 0.5f, 2, 1.0f, "k");
    frames(200);
    // First call after the 1 s delay (frame 60), then every 0.5 s, three calls in all.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{60, 90, 120}));
}

// A 3.5 s frame covers the 1 s interval three times but gives one call with the whole delta. The
// 0.5 s left over is dropped: the next call takes 60 more frames, not 30.
TEST_F(SchedulerTestF, LongFrameFiresOnceAndRestartsPhase) {
    auto* n = Node::create();
    scene->addChild(n);
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, 1.0f, "k");
    Director::getInstance().mainLoop(3.5);  // a stall
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_NEAR(dts[0], 3.5f, 1e-5);
    frames(59);
    EXPECT_EQ(dts.size(), 1u);
    frames(1);
    EXPECT_EQ(dts.size(), 2u);
}

TEST_F(SchedulerTestF, CallbackThatUnschedulesItselfRunsOnce) {
    auto* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule(
        [&](float) {
            ++calls;
            n->unschedule("self");
        },
        "self");
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(n->isScheduled("self"));
}

TEST_F(SchedulerTestF, TimersOfNodeOutsideRunningTreeDoNotRun) {
    auto* n = Node::create();
    // Without a parent the node would die at the end of the first frame.
    n->retain();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "k");
    frames(3);
    EXPECT_EQ(calls, 0);
    scene->addChild(n);
    frames(3);
    EXPECT_EQ(calls, 3);
    // Without cleanup the timer stays registered but stops ticking.
    n->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(calls, 3);
    n->release();
}

TEST_F(SchedulerTestF, OneShotBelongsToItsNode) {
    auto* n = Node::create();
    scene->addChild(n);
    bool fired = false;
    n->scheduleOnce([&](float) { fired = true; }, 0.5f, "once");
    n->removeFromParent();  // dies with cleanup before the delay
    frames(60);
    EXPECT_FALSE(fired);
}

TEST_F(SchedulerTestF, StoppedFrameLoopStillRunsPostsAndResetsDelta) {
    auto* n = Node::create();
    scene->addChild(n);
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, "k");
    auto& d = Director::getInstance();
    d.stopAnimation();
    bool posted = false;
    MainThreadQueue::getInstance().post([&] { posted = true; });
    d.mainLoop(kFrame);
    EXPECT_TRUE(posted);
    EXPECT_TRUE(dts.empty());
    d.startAnimation();
    // The first delta after a restart is reported as 0, whatever time is passed in, so the pause
    // does not reach the timers.
    d.mainLoop(5.0);
    d.mainLoop(kFrame);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 0.0f);
    EXPECT_NEAR(dts[1], kFrame, 1e-6);
}

}  // namespace
