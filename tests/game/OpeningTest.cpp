#include "GameFixture.h"
#include "StorySupport.h"

#include <algorithm>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/GameItems/SubMessage.h"
#include "Classes/Loading.h"
#include "Classes/MainGame.h"
#include "Classes/Opening.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

using storytest::kAnywhere;

class OpeningTest : public GameTest {
protected:
    std::string timeline(const Opening* o) { return o->getAnimationManager()->getRunningTimelineName(); }

    // Taps through the nine texts, completing each by a tap as soon as the timeline has ended,
    // and leaves the opening with the tenth.
    void readThrough(Opening* o) {
        for (unsigned text = 1; text <= 9; ++text) {
            SCOPED_TRACE(text);
            ASSERT_TRUE(storytest::waitForTouch(*this, o));
            ASSERT_TRUE(o->isTextShowing());
            tap(kAnywhere);
            ASSERT_EQ(o->getTextCounter(), text);
            tap(kAnywhere);
        }
        EXPECT_EQ(timeline(o), "whiteOut");
    }

    bool startsTalk(const char* key) {
        for (auto& call : host->calls())
            if (call.method == "trackEvent" && call.args.size() >= 2 && call.args[0].asString() == "Talk" &&
                call.args[1].asString() == key)
                return true;
        return false;
    }
};

TEST_F(OpeningTest, AFreshInstallReadsTheNineTextsAndMeetsTheWelcomeConversation) {
    runScene(Loading::createScene());
    ASSERT_TRUE(runUntil([&] { return Opening::getRunning() != nullptr; }, 10.0));
    engine::RefPtr<Opening> o(Opening::getRunning());
    EXPECT_TRUE(o->isFirstStart());
    EXPECT_EQ(store().getStringForKey("playing_bgm"), "Sounds/bgm_op.mp3");
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->currentMusic(), "Sounds/bgm_op.mp3");
    EXPECT_TRUE(rec->isMusicLooping());
    EXPECT_FALSE(rec->callsOf("stopBackgroundMusic").empty());

    // Taps during "whiteIn" are not taken.
    EXPECT_EQ(timeline(o.get()), "whiteIn");
    tap(kAnywhere);
    EXPECT_FALSE(logs.contains("カレントナンバー:0"));
    EXPECT_FALSE(logs.contains("showTextAll"));

    readThrough(o.get());
    EXPECT_EQ(logs.count("showTextAll"), 9u);
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(logs.count("カレントナンバー:" + std::to_string(n)), 1u) << n;
    // No further tap is taken, during the white-out or the fade.
    tap(kAnywhere);
    EXPECT_EQ(logs.count("カレントナンバー:9"), 1u);
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 5.0));
    tap(kAnywhere);
    EXPECT_EQ(logs.count("カレントナンバー:9"), 1u);

    MainGame* game = MainGame::getRunning();
    auto* talk = dynamic_cast<Typewriter::TypewriterLayer*>(game->getChildByTag(MainGameContract::kTagTalkLayer));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getKey(), "tutorial_text_1");
    EXPECT_EQ(talk->getLocalZOrder(), MainGameContract::kZTalkLayer);
    EXPECT_TRUE(store().getBoolForKey("sim_open_story_tutorial_text_1"));
    EXPECT_TRUE(startsTalk("tutorial_text_1"));
    EXPECT_FALSE(logs.contains("the first-start conversation is not available yet"));
    EXPECT_FALSE(logs.contains("Opening: the opening scene is not available yet"));
    // Nothing is summoned at entry and no countdown runs.
    seconds(3);
    EXPECT_EQ(game->getEnemyCount(), 0);
    EXPECT_FALSE(game->getMenuLayer()->isAdventCounting());

    // Its close starts the tutorial and the field music; the tutorial's first prey comes in.
    talk->__textAllSkip(nullptr);
    ASSERT_TRUE(runUntil([&] { return !game->getChildByTag(MainGameContract::kTagTalkLayer); }, 5.0));
    ASSERT_NE(game->getSubMessage(), nullptr);
    EXPECT_EQ(game->getSubMessage()->getTutorialStep(), 1);
    EXPECT_TRUE(game->getSubMessage()->isVisible());
    EXPECT_EQ(rec->currentMusic(), "Sounds/game.mp3");
    EXPECT_TRUE(rec->isMusicLooping());
    seconds(0.5);
    EXPECT_EQ(game->getEnemyCount(), 1);
}

TEST_F(OpeningTest, TextsAppearLetterByLetterAndATapMidTextCountsItOnce) {
    runScene(Opening::createScene());
    engine::RefPtr<Opening> o(Opening::getRunning());
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(runUntil([&] { return o->isTextShowing(); }, 5.0));
    engine::Label* label = o->getTextLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), common::GameData::openingTexts()[0].asString());
    EXPECT_FLOAT_EQ(label->getLineHeight(), 48);
    EXPECT_FLOAT_EQ(label->getScale(), 0.6f);
    EXPECT_EQ(label->getColor(), engine::Color3B::BLACK);
    // Letter 0 shows at once, letter 4 after 0.2 s (12 frames), not before.
    EXPECT_EQ(label->getLetter(0)->getOpacity(), 255);
    frames(11);
    EXPECT_EQ(label->getLetter(4)->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(label->getLetter(4)->getOpacity(), 255);

    ASSERT_TRUE(storytest::waitForTouch(*this, o.get()));
    ASSERT_TRUE(o->isTextShowing());
    tap(kAnywhere);
    EXPECT_EQ(o->getTextCounter(), 1u);
    EXPECT_FALSE(o->isTextShowing());
    // Long past the time the first reveal would have ended: still counted once.
    seconds(6);
    EXPECT_EQ(o->getTextCounter(), 1u);
    EXPECT_EQ(logs.count("showTextAll"), 1u);
    tap(kAnywhere);
    EXPECT_TRUE(logs.contains("カレントナンバー:1"));
    EXPECT_EQ(timeline(o.get()), "text0102");
    // A text left alone completes by itself, and the next tap goes on.
    ASSERT_TRUE(storytest::waitForTouch(*this, o.get()));
    ASSERT_TRUE(runUntil([&] { return !o->isTextShowing(); }, 10.0));
    EXPECT_EQ(o->getTextCounter(), 2u);
    tap(kAnywhere);
    EXPECT_EQ(timeline(o.get()), "text0103");
}

TEST_F(OpeningTest, APrologueReplayEndsInTheGameWithoutTheWelcomeAndChangesOnlyTheMusic) {
    common::DataManager::getInstance()->setMainCharacterLevel(3);
    common::DataManager::getInstance()->addTotalGameClear();
    const auto before = storytest::storeRows();
    runScene(Opening::createScene());
    engine::RefPtr<Opening> o(Opening::getRunning());
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->isFirstStart());
    readThrough(o.get());
    // The opening itself wrote only the music it played.
    EXPECT_EQ(storytest::changedKeys(before, storytest::storeRows()), std::set<std::string>{"playing_bgm"});
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 5.0));
    seconds(2.5);
    MainGame* game = MainGame::getRunning();
    EXPECT_EQ(game->getChildByTag(MainGameContract::kTagTalkLayer), nullptr);
    EXPECT_FALSE(startsTalk("tutorial_text_1"));
    EXPECT_FALSE(logs.contains("MainGame::tutorialStartEvent"));
    EXPECT_EQ(engine::Audio::recording()->currentMusic(), "Sounds/game.mp3");
    // The opening leaves with no listener: later taps reach it no more.
    logs.clear();
    tap(kAnywhere);
    EXPECT_FALSE(logs.contains("カレントナンバー"));
}

}  // namespace

// Space, Enter and Right read the opening as taps do, under the same gate: nothing during
// "whiteIn", each text completed then followed, and the tenth press leaves for the game.
TEST_F(OpeningTest, AdvanceKeysReadThroughAsTaps) {
    using engine::KeyCode;
    runScene(Opening::createScene());
    engine::RefPtr<Opening> o(Opening::getRunning());
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(key(KeyCode::Space));
    EXPECT_FALSE(logs.contains("showTextAll"));
    const KeyCode keys[] = {KeyCode::Space, KeyCode::Enter, KeyCode::Right};
    for (unsigned text = 1; text <= 9; ++text) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(storytest::waitForTouch(*this, o.get()));
        ASSERT_TRUE(o->isTextShowing());
        key(keys[text % 3]);
        ASSERT_EQ(o->getTextCounter(), text);
        key(keys[(text + 1) % 3]);
    }
    EXPECT_EQ(timeline(o.get()), "whiteOut");
    EXPECT_FALSE(key(KeyCode::Escape)) << "the opening takes no other key";
    EXPECT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 5.0));
}
