/*
 * Runs actions on nodes a set number of frames at a time and checks where they stand. The expected
 * values rest on 60 frames to the second, so 0.5 seconds is 30 frames. A node's actions advance
 * only while it is in the running scene and not paused.
 */
#include "CoreFixture.h"

#include "engine/actions/Actions.h"

using namespace engine;

namespace {

using ActionTestF = CoreTest;

TEST_F(ActionTestF, SequenceCallbacksLandOnExactFrames) {
    auto* n = Node::create();
    scene->addChild(n);
    auto& d = Director::getInstance();
    std::uint64_t start = d.getTotalFrames();
    std::vector<std::uint64_t> at;
    // A callback runs before its frame is counted, hence the + 1: in the 30th frame the counter
    // has risen by 29.
    auto mark = [&] { at.push_back(d.getTotalFrames() - start + 1); };
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(mark), MoveBy::create(1.0f, {60, 0}),
                                  CallFunc::create(mark), DelayTime::create(0), CallFunc::create(mark)));
    frames(30);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{30}));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    frames(30);
    // The zero delay does not cost a frame.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{30, 90, 90}));
    EXPECT_NEAR(n->getPositionX(), 60, 1e-4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTestF, ActionsOfOneNodeUpdateInStartOrder) {
    auto* n = Node::create();
    scene->addChild(n);
    // Both actions move the same node, and neither may overwrite the other's share: x comes from
    // the first, y from the second.
    n->runAction(MoveTo::create(1, {100, 0}));
    n->runAction(MoveBy::create(1, {0, 50}));
    frames(60);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
}

TEST_F(ActionTestF, ActionsPauseWithTheirNodeAndOutsideTheTree) {
    auto* n = Node::create();
    // No parent holds the node yet, so this reference keeps it alive across the frames until the
    // release at the end.
    n->retain();
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    // The 30 frames spent outside the scene are not made up: the move starts from its beginning
    // here.
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->pause();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->resume();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
    n->release();
}

TEST_F(ActionTestF, RemoveSelfInsideSequenceIsSafe) {
    auto* n = Node::create();
    scene->addChild(n);
    bool after = false;
    n->runAction(
        Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    frames(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after);  // the node's actions stopped with its cleanup
}

TEST_F(ActionTestF, RepeatsKeepTheirPeriod) {
    auto* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    // A round takes 15 frames, so three are over by frame 45. The endless one below fires every 30
    // frames: 2 calls after 60 frames, 4 after 120.
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 3));
    auto* m = Node::create();
    scene->addChild(m);
    int forever = 0;
    m->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++forever; }))));
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(forever, 2);
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(forever, 4);
}

TEST_F(ActionTestF, SpawnFadeTintJumpAndEaseReachTheirEnds) {
    auto* n = Node::create();
    scene->addChild(n);
    n->runAction(Spawn::create(FadeTo::create(0.5f, 100), TintTo::create(1.0f, 10, 20, 30),
                               JumpBy::create(1.0f, {40, 0}, 50, 2),
                               EaseAction::create(ScaleTo::create(1.0f, 3), EaseType::BackOut)));
    // A quarter of the way through two jumps is the top of the first, near 50 and well above 20.
    frames(15);
    EXPECT_GT(n->getPositionY(), 20);  // mid-jump
    frames(45);
    // The fade ended at frame 30 and has to hold its value while the longer actions finish.
    EXPECT_EQ(n->getOpacity(), 100);
    EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30}));
    EXPECT_NEAR(n->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-3);
    EXPECT_FLOAT_EQ(n->getScale(), 3);
}

TEST(Easing, EndsAreFixedAndNamesParse) {
    // CubicInOut is taken as the last enumerator, so a type added after it needs this bound moved.
    for (int k = 0; k <= static_cast<int>(EaseType::CubicInOut); ++k) {
        auto type = static_cast<EaseType>(k);
        EXPECT_NEAR(easeTime(type, 0.0f), 0.0f, 2e-3) << k;
        EXPECT_NEAR(easeTime(type, 1.0f), 1.0f, 2e-3) << k;
    }
    EaseType t;
    EXPECT_TRUE(easeTypeFromName("sineOut", t));
    EXPECT_EQ(t, EaseType::SineOut);
    EXPECT_FALSE(easeTypeFromName("wobbly", t));
}

}  // namespace
