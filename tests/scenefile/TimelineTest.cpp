// Timelines under the virtual clock: keyframes land on their values at their times, callbacks
// and sounds fire on their frames, the delegate hears each completion once, and one timeline
// runs at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SceneFileFixture.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace testing_scenefile;

namespace {

// Plays small scene texts at 60 frames a second and compares what the nodes and the sound calls
// show with values worked out by hand. The order of calls matters: load() supplies owner and
// manager, run() starts a timeline and records the frame count, and frames() then moves time on.
// Cues and completion notices collect in one shared journal as text with a frame tag, so a single
// comparison checks what happened, in which order and on which frame. at() builds the expected
// tags from the start that run() recorded.
class TimelineTest : public SceneFileTest {
protected:
    // Reads text with an Owner root, puts it on the running scene and makes it the delegate.
    Owner* load(const std::string& text) {
        registerTestClasses(reader);
        // The path given here is the name that log messages later carry, as the tests on unknown
        // and orphaned timelines check.
        Node* n = reader.readString("sheet = \"sheets/ui.plist\"\nmanagerMember = mAnim\n" + text, "ccbItems/T.ccbi");
        owner = dynamic_cast<Owner*>(n);
        if (!owner) return nullptr;
        scene->addChild(owner);
        manager = owner->manager.get();
        manager->setDelegate(owner);
        // Cleared last, so that entries written while loading or entering the stage don't mix with
        // those of the test.
        journal().clear();
        return owner;
    }
    // Runs the timeline now; frame 0 is the frame in which it was started.
    void run(const std::string& name) {
        ASSERT_TRUE(manager->runTimeline(name));
        // Each call replaces start, so after a second run() the tags of at() count from the newer
        // timeline. A timeline started by a callback, a chain or autoplay doesn't pass through
        // here and leaves start alone.
        start = Director::getInstance().getTotalFrames();
    }
    // The tag of the k-th frame after the start (a frame's number is counted at its end).
    std::string at(int k) const { return "@" + std::to_string(start + static_cast<std::uint64_t>(k) - 1); }
    Node* node(const std::string& name) const { return owner->getChildByName(name); }

    SceneReader reader;
    Owner* owner = nullptr;
    // A plain pointer that owns nothing: a test in which the root may go away has to hold its own
    // reference.
    AnimationManager* manager = nullptr;
    std::uint64_t start = 0;
};

// The nodes begin with values that differ from the keyframes, such as opacity 10 against 0 and
// position 7, 7 against 20, 20. This shows whether a track has already written its property.
const char* const kMoves = R"(Layer root {
    class = TestOwner
    Node box { position = 5, 5; opacity = 10 }
    Sprite pic { frame = "btn.png" }
    Node late { position = 7, 7 }
}
timeline move {
    duration = 1
    track box position { 0 = 0, 0; 1 = 60, 0 }
    track box opacity { 0 = 0; 1 = 255 }
    track box scale { 0 = 1; 1 = 3, 5 ease sineOut }
    track box rotation { 0.5 = 0; 1 = 90 ease in rate 2 }
    track box color { 0 = 0, 0, 0; 1 = 255, 128, 0 }
    track box visible { 0 = true; 0.5 = false }
    track pic frame { 0.5 = "icon.png" }
    track late position { 0.5 = 20, 20; 1 = 40, 20 }
}
)";

TEST_F(TimelineTest, KeyframesLandOnTheirValuesOnTheExpectedFrames) {
    ASSERT_NE(load(kMoves), nullptr);
    run("move");
    Node* box = node("box");
    auto* pic = static_cast<Sprite*>(node("pic"));
    Node* late = node("late");
    // Values at 0 are there at once; a track whose first keyframe is later leaves its property.
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_EQ(late->getPosition(), Vec2(7, 7));

    frames(15);  // 0.25 s
    EXPECT_FLOAT_EQ(box->getPositionX(), 15);
    EXPECT_EQ(box->getOpacity(), 64);  // 63.75 rounds up
    // A quarter of the way, sineOut gives sin(pi / 8), about 0.383, so x is near 1.765 and y near
    // 2.531. Both axes share one eased progress.
    EXPECT_NEAR(box->getScaleX(), 1 + 2 * std::sin(0.25 * std::numbers::pi / 2), 1e-4);
    EXPECT_NEAR(box->getScaleY(), 1 + 4 * std::sin(0.25 * std::numbers::pi / 2), 1e-4);
    EXPECT_EQ(box->getColor(), (Color3B{64, 32, 0}));
    EXPECT_FLOAT_EQ(box->getRotation(), 0);
    EXPECT_EQ(late->getPosition(), Vec2(7, 7));

    frames(14);  // frame 29: the switches have not happened yet
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(pic->getSpriteFrame()->getRect(), Rect(0, 0, 20, 10));
    frames(1);  // frame 30 = 0.5 s
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(pic->getSpriteFrame()->getRect(), Rect(0, 10, 12, 12));
    EXPECT_NEAR(late->getPositionX(), 20, 1e-4);
    EXPECT_NEAR(box->getPositionX(), 30, 1e-4);

    frames(15);  // 0.75 s: rotation eases in with power 2 over 0.5..1
    // Progress counts within the segment: (0.75 - 0.5) / 0.5 is 0.5, squared 0.25, which gives
    // 22.5 degrees.
    EXPECT_NEAR(box->getRotation(), 90 * 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(late->getPositionX(), 30);

    frames(15);  // 1.0 s: every track at its last value
    EXPECT_EQ(box->getPosition(), Vec2(60, 0));
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_FLOAT_EQ(box->getScaleX(), 3);
    EXPECT_FLOAT_EQ(box->getScaleY(), 5);
    EXPECT_FLOAT_EQ(box->getRotation(), 90);
    EXPECT_EQ(box->getColor(), (Color3B{255, 128, 0}));
    // The timeline has no next, so reaching its duration leaves nothing running.
    EXPECT_EQ(manager->getRunningTimelineName(), "");

    // After its last keyframe a track lets go: code may change the property.
    box->setOpacity(3);
    frames(5);
    EXPECT_EQ(box->getOpacity(), 3);
}

TEST_F(TimelineTest, AKeyframeAfterACodeChangeInTheMiddleWinsOnlyFromItsSegment) {
    ASSERT_NE(load(kMoves), nullptr);
    run("move");
    frames(10);
    // A switch track only acts at its keyframes; between them code decides.
    node("box")->setVisible(false);
    // This ends at frame 20, before the switch at 0.5 s. A track that wrote its last value again
    // on each frame would have made the box visible, since its keyframe at 0 says true.
    frames(10);
    EXPECT_FALSE(node("box")->isVisible());
}

// The second sound names no pitch, pan or gain, so the defaults are exercised beside the explicit
// values. The cue at 0.05 s falls on frame 3, as 0.05 * 60 is 3.
const char* const kEvents = R"(Layer root {
    class = TestOwner
    Node box { }
}
timeline cues {
    duration = 1
    callbacks { 0 = cueStart; 0.05 = cueThree; 0.5 = cueHalf; 1 = cueEnd }
    sounds { 0.5 = "Sounds/tap.mp3" pitch 2 pan -1 gain 0.5; 1 = "Sounds/tap.mp3" }
}
)";

TEST_F(TimelineTest, CallbacksAndSoundsFireOnTheirFramesAndTheLastBeforeTheNotice) {
    ASSERT_NE(load(kEvents), nullptr);
    run("cues");
    // Taken before any frame runs, so the play times can be checked as offsets from the start of
    // the timeline.
    double t0 = Clock::getInstance().now();
    EXPECT_TRUE(journal().empty()) << "events at 0 wait for the first frame";
    frames(60);
    EXPECT_EQ(journal(), (std::vector<std::string>{"cueStart" + at(1), "cueThree" + at(3), "cueHalf" + at(30),
                                                   "cueEnd" + at(60), "completed cues" + at(60)}));
    auto plays = audio->callsOf("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[0].time - t0, 0.5, 1e-6);
    EXPECT_EQ(plays[0].path, "Sounds/tap.mp3");
    EXPECT_FLOAT_EQ(plays[0].pitch, 2);
    EXPECT_FLOAT_EQ(plays[0].pan, -1);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.5f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_NEAR(plays[1].time - t0, 1.0, 1e-6);
    frames(30);
    // Four cues and one completion notice make five.
    EXPECT_EQ(journal().size(), 5u) << "nothing fires again";
}

TEST_F(TimelineTest, SoundsGoThroughTheSoundPlayerWhenOneIsSet) {
    ASSERT_NE(load(kEvents), nullptr);
    std::vector<std::string> played;
    // The player is set on the class, not on one manager. Pitch is enough to tell the two sounds
    // apart: the first asks for 2, the second arrives with the default 1.
    AnimationManager::setSoundPlayer([&](const std::string& path, float pitch, float, float) {
        played.push_back(path + " " + formatNumber(pitch));
    });
    run("cues");
    frames(60);
    EXPECT_EQ(played, (std::vector<std::string>{"Sounds/tap.mp3 2", "Sounds/tap.mp3 1"}));
    EXPECT_TRUE(audio->callsOf("playEffect").empty());
}

// Four ways to end: intro hands over to another timeline, loop to itself, other to nothing, and
// zero to itself without any length.
const char* const kChain = R"(Layer root {
    class = TestOwner
    Node box { }
}
timeline intro {
    duration = 0.5
    next = loop
    track box position { 0 = 0, 0; 0.5 = 10, 0 }
}
timeline loop {
    duration = 0.25
    next = loop
    callbacks { 0 = cueLoop }
    track box position { 0 = 100, 0; 0.25 = 110, 0 }
}
timeline other {
    duration = 0.1
    track box opacity { 0 = 50; 0.1 = 60 }
}
timeline zero { next = zero }
)";

TEST_F(TimelineTest, TheDelegateHearsEveryCompletionOnceChainedOnesIncluded) {
    ASSERT_NE(load(kChain), nullptr);
    run("intro");
    // Intro takes 30 frames and each loop 15. A chained timeline starts in the frame that
    // completes the one before it, but its cue at 0 waits for the next frame: completion at 30,
    // cue at 31, completion at 45.
    frames(30 + 15 * 4);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"completed intro" + at(30), "cueLoop" + at(31), "completed loop" + at(45),
                                        "cueLoop" + at(46), "completed loop" + at(60), "cueLoop" + at(61),
                                        "completed loop" + at(75), "cueLoop" + at(76), "completed loop" + at(90)}));
    EXPECT_EQ(manager->getRunningTimelineName(), "loop");
    EXPECT_EQ(node("box")->getPosition(), Vec2(100, 0)) << "the chained timeline has begun again";
}

TEST_F(TimelineTest, AChainOfZeroLengthTimelinesAdvancesOncePerFrame) {
    ASSERT_NE(load(kChain), nullptr);
    run("zero");
    // Without the limit of one step per frame, a zero-length timeline that chains to itself would
    // never let the first frame finish.
    frames(3);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"completed zero" + at(1), "completed zero" + at(2), "completed zero" + at(3)}));
}

TEST_F(TimelineTest, StartingATimelineStopsTheRunningOneWithoutANoticeAndKeepsItsValues) {
    ASSERT_NE(load(kChain), nullptr);
    run("intro");
    frames(15);
    EXPECT_FLOAT_EQ(node("box")->getPositionX(), 5);
    run("other");
    EXPECT_EQ(manager->getRunningTimelineName(), "other");
    // Frame 27 of intro would have put the box at x = 9, so the 5 checked below shows that intro
    // has really stopped.
    frames(12);
    EXPECT_EQ(journal(), (std::vector<std::string>{"completed other" + at(6)}));
    // Position was animated only by the stopped timeline: it stays where that one left it.
    EXPECT_FLOAT_EQ(node("box")->getPositionX(), 5);
    EXPECT_EQ(node("box")->getOpacity(), 60);
}

TEST_F(TimelineTest, ACallbackThatStartsAnotherTimelineEndsTheOldOneThere) {
    ASSERT_NE(load(R"(Layer root {
    class = TestOwner
    Node box { }
}
timeline first {
    duration = 0.5
    callbacks { 0.5 = runOther; 0.5 = cueNever }
    sounds { 0.5 = "Sounds/tap.mp3" }
}
timeline other { duration = 0.1; track box opacity { 0 = 1; 0.1 = 2 } }
)"),
              nullptr);
    run("first");
    frames(40);
    // The sound of the same instant comes first; the old timeline never completes.
    EXPECT_EQ(audio->callsOf("playEffect").size(), 1u);
    // The callback starts the other timeline within frame 30, and its 0.1 s are 6 frames, hence
    // 36. The second cue of the same instant is dropped along with the rest of the old timeline.
    EXPECT_EQ(journal(), (std::vector<std::string>{"runOther" + at(30), "completed other" + at(36)}));
}

TEST_F(TimelineTest, ADelegateThatRunsATimelineReplacesTheChainedOne) {
    ASSERT_NE(load(kChain), nullptr);
    owner->runOnCompletion = "other";
    run("intro");
    frames(40);
    // No cueLoop appears, so the timeline started from within the notice takes precedence over the
    // next of intro.
    EXPECT_EQ(journal(), (std::vector<std::string>{"completed intro" + at(30), "completed other" + at(36)}));
}

TEST_F(TimelineTest, AnUnknownTimelineIsLoggedAndChangesNothing) {
    ASSERT_NE(load(kChain), nullptr);
    run("intro");
    LogCapture logs;
    EXPECT_FALSE(manager->runTimeline("Default Timeline"));
    EXPECT_TRUE(logs.contains("ccbItems/T.ccbi: no timeline \"Default Timeline\""));
    EXPECT_EQ(manager->getRunningTimelineName(), "intro");
    EXPECT_DOUBLE_EQ(manager->getRunningTimelineDuration(), 0.5);
    // An unknown name is reported as -1.
    EXPECT_DOUBLE_EQ(manager->getTimelineDuration("nope"), -1);
}

TEST_F(TimelineTest, ATimelineWaitsWhileItsRootIsOffStage) {
    ASSERT_NE(load(kChain), nullptr);
    // Holds the root while no parent does. The removal below passes false to skip cleanup, because
    // a cleaned-up root could no longer run its timelines.
    RefPtr<Owner> keep(owner);
    owner->removeFromParentAndCleanup(false);
    run("other");
    // More than three times the 6 frames that the timeline needs, yet it neither advances nor
    // completes. Back on stage it still takes its full 6.
    frames(20);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(manager->getRunningTimelineName(), "other");
    scene->addChild(owner);
    frames(6);
    EXPECT_EQ(journal().size(), 1u);
}

TEST_F(TimelineTest, ARootThatRemovesItselfFromACallbackStopsSafely) {
    ASSERT_NE(load(R"(Layer root { class = TestOwner; Node box { } }
timeline t { duration = 1; callbacks { 0.5 = closeMe; 0.5 = cueAfter; 1 = cueEnd } }
)"),
              nullptr);
    // The manager has to outlive its root here, since the checks after the removal go through it
    // and no longer through owner.
    RefPtr<AnimationManager> kept(manager);
    run("t");
    frames(60);
    // The removal cleaned the root up: nothing after it fires, and the root is gone.
    EXPECT_EQ(journal(), (std::vector<std::string>{"closeMe" + at(30)}));
    EXPECT_EQ(kept->getRootNode(), nullptr);
    LogCapture logs;
    EXPECT_FALSE(kept->runTimeline("t"));
    EXPECT_TRUE(logs.contains("ccbItems/T.ccbi: timeline \"t\" not run: its root node is gone"));
}

TEST_F(TimelineTest, AManagerKeptByItsRootLivesAsLongAsTheRoot) {
    ASSERT_NE(load(kChain), nullptr);
    RefPtr<Owner> keep(owner);
    owner->manager.reset();
    // Together with the reset above this drops the other references to the manager, so that only
    // the hold of the root itself can keep it alive.
    AutoreleasePool::getInstance().clear();
    ASSERT_EQ(AnimationManager::forNode(owner), manager);
    run("other");
    frames(6);
    EXPECT_EQ(journal(), (std::vector<std::string>{"completed other" + at(6)}));
}

TEST_F(TimelineTest, TheAutoplayTimelineRunsFromTheFirstFrameOnStage) {
    ASSERT_NE(load(std::string(kChain) + "autoplay = other\n"), nullptr);
    EXPECT_EQ(manager->getRunningTimelineName(), "other");
    EXPECT_EQ(node("box")->getOpacity(), 50);
    // Set by hand because autoplay began during load(), not through run(). The opacity of 50 shows
    // that its values at 0 were already applied.
    start = Director::getInstance().getTotalFrames();
    frames(6);
    EXPECT_EQ(journal(), (std::vector<std::string>{"completed other" + at(6)}));
}

}  // namespace
