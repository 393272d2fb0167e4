/*
 * Drives the four endings through taps and keys on the virtual clock and checks which animation
 * timelines they run, what they count and where they lead. The name of the running timeline serves
 * as the ending's visible state, and a text counter tells how many steps have been completed. A
 * test waits until the ending takes touches, acts once, then reads both again. The second argument
 * of createScene decides the way out: a cleared game goes at once to the restart question, a
 * replay through a two-second fade. Log lines and the recording audio engine show what the scene
 * tree can't.
 */
#include "GameFixture.h"
#include "StorySupport.h"

#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Ending.h"
#include "Classes/GameDialog/RestartDialog.h"
#include "Classes/MainGame.h"
#include "engine/render/Label.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

using storytest::kAnywhere;

class EndingTest : public GameTest {
protected:
    std::string timeline(const Ending* e) { return e->getAnimationManager()->getRunningTimelineName(); }
    // Also false when no main scene is running, so a caller that expects false must first make
    // sure the game has been entered, as the replay branch does.
    bool restartAsked() {
        MainGame* g = MainGame::getRunning();
        if (!g) return false;
        for (engine::Node* d : g->getDialogContainer()->getChildren())
            if (dynamic_cast<RestartDialog*>(d)) return true;
        return false;
    }
};

struct Case {
    int number;
    bool afterClear;
    std::vector<std::string> steps;  // the timelines the taps run, in order
    // The counter once "fin" has started. Each completed text adds one and the tap into "fin" adds
    // one more: two texts give 0 + 2 + 1 = 3, three give 4. Ending 4 has no "fin", so its 0 is not
    // compared there.
    unsigned counterAtFin;
    engine::Color3B textColor;
    engine::Color3B fade;
};

TEST_F(EndingTest, EachEndingAfterAClearAndAsAReplay) {
    const std::vector<std::string> ab = {"text0101", "text0102", "fin", "whiteOut"};
    const std::vector<std::string> c3 = {"text0101", "text0102", "text0103", "fin", "whiteOut"};
    const auto W = engine::Color3B::WHITE, K = engine::Color3B::BLACK;
    const Case cases[] = {
        {1, true, ab, 3, K, W},           {1, false, ab, 3, K, W},
        {2, true, ab, 3, W, K},           {2, false, ab, 3, W, K},
        {3, true, c3, 4, W, K},           {3, false, c3, 4, W, K},
        {4, true, {"whiteOut"}, 0, K, W}, {4, false, {"whiteOut"}, 0, K, W},
    };
    // Set before the first storeRows() snapshot, so this write is not counted among the keys an
    // ending changed.
    common::DataManager::getInstance()->setMainCharacterLevel(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + (c.afterClear ? " after a clear" : " as a replay"));
        // The cases share one test body, so what the last one left has to go: its scene, its
        // observers and its log lines. Old lines would upset the showTextAll count and satisfy the
        // wait for the white-out at once.
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        logs.clear();
        // Taken before the scene is created, so that writes made on entering the ending are
        // compared too.
        const auto before = storytest::storeRows();
        runScene(Ending::createScene(c.number, c.afterClear));
        engine::RefPtr<Ending> e(Ending::getRunning());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(timeline(e.get()), "whiteIn");
        tap(kAnywhere);
        EXPECT_EQ(timeline(e.get()), "whiteIn");  // not taken while it runs

        std::vector<std::string> ran;
        unsigned completedByTap = 0;
        // A tap does one of two things. While a text shows it completes the text and the timeline
        // stays; otherwise it starts the next timeline, which is recorded. Ending 1 takes six
        // taps: text0101, complete, text0102, complete, fin, whiteOut, which makes four recorded
        // steps and two completions.
        while (ran.empty() || ran.back() != "whiteOut") {
            ASSERT_TRUE(storytest::waitForTouch(*this, e.get()));
            if (e->isTextShowing()) {
                const unsigned counter = e->getTextCounter();
                engine::Label* label = e->getTextLabel();
                ASSERT_NE(label, nullptr);
                EXPECT_FLOAT_EQ(label->getLineHeight(), 52);
                EXPECT_EQ(label->getLetter(0)->getColor(), c.textColor);
                tap(kAnywhere);
                EXPECT_EQ(e->getTextCounter(), counter + 1);
                ++completedByTap;
                continue;
            }
            tap(kAnywhere);
            ran.push_back(timeline(e.get()));
            if (ran.back() == "fin") { EXPECT_EQ(e->getTextCounter(), c.counterAtFin); }
            // The longest case has five steps, so an ending that never reaches "whiteOut" fails
            // here instead of looping on.
            ASSERT_LE(ran.size(), 6u);
        }
        EXPECT_EQ(ran, c.steps);
        EXPECT_EQ(logs.count("showTextAll"), completedByTap);
        // One less than the counter at "fin", since the tap into "fin" is counted but completes no
        // text: 3 - 1 = 2. Ending 4 is set apart because 0 - 1 would wrap around in unsigned.
        EXPECT_EQ(completedByTap, c.number == 4 ? 0u : c.counterAtFin - 1);
        // The ending wrote nothing but the music.
        for (const std::string& key : storytest::changedKeys(before, storytest::storeRows()))
            EXPECT_EQ(key, "playing_bgm");

        // Waits for either flag, so that a wrong one fails in the next check by its value and not
        // as a timeout.
        ASSERT_TRUE(runUntil(
            [&] { return logs.contains("__callbackWhiteOut true") || logs.contains("__callbackWhiteOut false"); }, 3));
        EXPECT_TRUE(logs.contains(c.afterClear ? "__callbackWhiteOut true" : "__callbackWhiteOut false"));
        frames(1);
        if (c.afterClear) {
            // At once, into the restart question.
            ASSERT_NE(MainGame::getRunning(), nullptr);
            seconds(0.5);
            EXPECT_TRUE(restartAsked());
        } else {
            auto* fade = dynamic_cast<engine::TransitionFade*>(running());
            ASSERT_NE(fade, nullptr);
            EXPECT_FLOAT_EQ(fade->getDuration(), 2.0f);
            EXPECT_EQ(fade->getColor(), c.fade);
            // Just over the fade's 2.0 seconds; the game must be running by the time the fade is
            // done.
            ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 2.1));
            seconds(0.5);
            EXPECT_FALSE(restartAsked());
        }
        // Its listener has gone with it.
        logs.clear();
        // A listener still registered would log one of these two lines on this tap, which is why
        // the log is emptied first.
        tap(kAnywhere);
        EXPECT_FALSE(logs.contains("showTextAll"));
        EXPECT_FALSE(logs.contains("__callbackWhiteOut"));
    }
}

TEST_F(EndingTest, EndingDRollsItsMusicOnceAndTakesOneTapAfterTheRoll) {
    runScene(Ending::createScene(4, false));
    engine::RefPtr<Ending> e(Ending::getRunning());
    ASSERT_NE(e, nullptr);
    auto* rec = engine::Audio::recording();
    ASSERT_TRUE(runUntil([&] { return timeline(e.get()) == "roll"; }, 5));
    EXPECT_EQ(rec->currentMusic(), "Sounds/endroll.mp3");
    EXPECT_FALSE(rec->isMusicLooping());
    EXPECT_EQ(store().getStringForKey("playing_bgm"), "Sounds/endroll.mp3");
    // Through the roll no tap is taken.
    EXPECT_FALSE(e->canTouch());
    // Twenty taps 1.5 seconds apart cover 30 seconds of the roll; one of them being taken would
    // move the timeline off "roll".
    for (int i = 0; i < 20; ++i) {
        seconds(1.5);
        tap(kAnywhere);
    }
    EXPECT_EQ(timeline(e.get()), "roll");
    // A text callback in ending D shows nothing and leaves the taps free.
    e->resolveCallback(e.get(), "callBackShowText")(e.get());
    EXPECT_FALSE(e->isTextShowing());
    ASSERT_TRUE(storytest::waitForTouch(*this, e.get()));
    tap(kAnywhere);
    EXPECT_EQ(timeline(e.get()), "whiteOut");
    // Counted over the whole test, so neither the ignored taps nor the white-out may start the
    // music again.
    EXPECT_EQ(rec->callsOf("playBackgroundMusic").size(), 1u);
}

TEST_F(EndingTest, ATapWhileATextTimelineRunsIsIgnoredAndALateCompletionCountsOnce) {
    runScene(Ending::createScene(2, false));
    engine::RefPtr<Ending> e(Ending::getRunning());
    ASSERT_TRUE(storytest::waitForTouch(*this, e.get()));
    tap(kAnywhere);
    ASSERT_TRUE(storytest::waitForTouch(*this, e.get()));
    tap(kAnywhere);  // completes the first text
    tap(kAnywhere);
    ASSERT_EQ(timeline(e.get()), "text0102");
    // The text is already showing here while its timeline still runs. That is the window in which
    // a tap must do nothing.
    ASSERT_TRUE(runUntil([&] { return e->isTextShowing(); }, 3));
    tap(kAnywhere);
    EXPECT_EQ(timeline(e.get()), "text0102");
    EXPECT_EQ(e->getTextCounter(), 1u);
    ASSERT_TRUE(storytest::waitForTouch(*this, e.get()));
    seconds(6);  // past the time its reveal would have ended had the tap been taken
    // The reveal ended by itself and counted once, from 1 to 2. A completion that came in a second
    // time would give 3 before "fin" is reached.
    EXPECT_EQ(e->getTextCounter(), 2u);
    EXPECT_FALSE(e->isTextShowing());
    tap(kAnywhere);
    EXPECT_EQ(timeline(e.get()), "fin");
    EXPECT_EQ(e->getTextCounter(), 3u);
}

// The first round fills whatever caches stay filled, so its count is the baseline; the two later
// rounds must end on the same number of live textures.
TEST_F(EndingTest, SeeingAnEndingAgainHoldsNoMorePictures) {
    std::vector<std::size_t> live;
    for (int round = 0; round < 3; ++round) {
        for (int n = 1; n <= 4; ++n) {
            engine::Director::getInstance().replaceScene(Ending::createScene(n, false));
            frames(2);
            // Scoped to one pass, so this reference is gone before the textures are counted.
            engine::RefPtr<Ending> e(Ending::getRunning());
            ASSERT_NE(e, nullptr);
            ASSERT_TRUE(storytest::tapThrough(*this, e.get()));
            ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 5));
        }
        frames(2);
        live.push_back(engine::Texture2D::liveCount());
    }
    EXPECT_EQ(live[1], live[0]);
    EXPECT_EQ(live[2], live[0]);
}

}  // namespace

// The advance keys read an ending as taps do: each text completed, then the next timeline, to the
// white-out.
TEST_F(EndingTest, AdvanceKeysReadAnEndingAsTaps) {
    using engine::KeyCode;
    runScene(Ending::createScene(1, false));
    engine::RefPtr<Ending> e(Ending::getRunning());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(key(KeyCode::Enter));
    EXPECT_EQ(timeline(e.get()), "whiteIn");  // not taken while it runs
    std::vector<std::string> ran;
    // The keys take turns over both kinds of step. Ending 1 needs six presses: Space starts
    // text0101, Enter completes it, Right starts text0102, Space completes it, Enter starts "fin"
    // and Right "whiteOut".
    const KeyCode keys[] = {KeyCode::Space, KeyCode::Enter, KeyCode::Right};
    for (int n = 0; ran.empty() || ran.back() != "whiteOut"; ++n) {
        ASSERT_TRUE(storytest::waitForTouch(*this, e.get()));
        // Twice the six presses needed; keys that no longer advance the ending fail here instead
        // of looping.
        ASSERT_LE(n, 12);
        if (e->isTextShowing()) {
            const unsigned counter = e->getTextCounter();
            key(keys[n % 3]);
            EXPECT_EQ(e->getTextCounter(), counter + 1);
            continue;
        }
        key(keys[n % 3]);
        ran.push_back(timeline(e.get()));
    }
    EXPECT_TRUE(runUntil([&] { return logs.contains("__callbackWhiteOut false"); }, 3));
}
