// The story list in the real main scene: opened from the menu's story button, its icons locked or
// open by the stored story flags, replays read to the end or skipped inside the dialog, the
// game-clear stories going on to their endings, and the prologue through the opening.
#include "GameFixture.h"
#include "StorySupport.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/Ending.h"
#include "Classes/GameDialog/RestartDialog.h"
#include "Classes/GameDialog/StoryDialog.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"
#include "Classes/Opening.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/ui/MenuItem.h"

namespace {

using testsupport::findIn;
using Typewriter::TypewriterLayer;

common::DataManager& data() { return *common::DataManager::getInstance(); }

// Ties a story's number to its key and kind. The number is also the tag of its place in the scene
// file and the two digits in its picture's name; the key is what the open flag is stored under.
struct Story {
    int no;
    const char* key;
    // Chooses the artwork: true goes with story_icon.png and story_lock.png, false with the
    // story2_ pair.
    bool main;
};
// gameInfo/Stories.plist as shipped.
const Story kStories[] = {
    {1, "tutorial_text_1", true},       {2, "sub_evolution_2_66", true},    {3, "sub_evolution_3_66", true},
    {4, "evolution_5a_1", true},        {5, "evolution_5b_1", true},        {6, "evolution_5a_2", true},
    {7, "evolution_5b_2", true},        {8, "before_evolution_6a", false},  {9, "before_evolution_6b", false},
    {10, "before_evolution_6c", false}, {11, "before_evolution_6d", false}, {12, "gameclear_7a", true},
    {13, "gameclear_7b", true},         {14, "gameclear_7c", true},         {15, "gameclear_7d", true},
    {16, "gameclear_7d_0", false},      {17, "gameclear_7d_1", false},
};

// Searches depth first, checking a child before that child's own subtree, so the first match in
// child order wins. The root's own name is not compared, and a null root gives nullptr.
engine::Node* named(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (engine::Node* c : root->getChildren()) {
        if (c->getName() == name) return c;
        if (engine::Node* found = named(c, name)) return found;
    }
    return nullptr;
}

// Tells whether one of the icon's direct child sprites displays the frame. A frame name the cache
// does not know gives false, so a misspelt name fails the expectation.
bool shows(engine::Button* icon, const std::string& frame) {
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    if (!f) return false;
    // The normal sprite is passed over because it carries the icon's background; only a picture or
    // lock laid on top of it may count.
    for (engine::Node* c : icon->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c); s && s != icon->getNormalSprite() && s->isFrameDisplayed(f))
            return true;
    return false;
}

// Drives the list by taps on the running game. The stored flags have to be set before openList(),
// because the icons are built from them when the dialog opens; a change made later shows only
// after the list is closed and opened again.
class StoryList : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        data().setMainCharacterLevel(3);  // a returning player: no tutorial
    }

    void startGame() {
        runScene(MainGame::createScene());
        seconds(0.1);
        g = MainGame::getRunning();
        ASSERT_NE(g, nullptr);
    }
    // Taps the menu's story button and waits for the opening animation.
    StoryDialog* openList() {
        // A game already running is kept, so a second call in the same test reopens the list over
        // the same field instead of building a new scene.
        if (!g) startGame();
        engine::Node* button = named(g->getMenuLayer(), "menuStory");
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        tap(button);
        seconds(0.3);
        for (engine::Node* n : g->getDialogContainer()->getChildren())
            if (auto* d = dynamic_cast<StoryDialog*>(n)) return d;
        // ASSERT macros need a void function, so the failure is recorded here and nullptr
        // returned; the callers stop on it with their own ASSERT_NE.
        ADD_FAILURE() << "no story list";
        return nullptr;
    }
    // Looks the conversation up afresh on each call, since it removes itself when it is over. Null
    // means that no replay is running, so the result should not be kept across frames.
    TypewriterLayer* talk(StoryDialog* d) const {
        return dynamic_cast<TypewriterLayer*>(d->getChildByTag(StoryDialog::kTalkTag));
    }
    // Brings the icon into the list's window and taps it.
    void tapIcon(StoryDialog* d, int no) {
        engine::Button* icon = d->getIcon(no);
        ASSERT_NE(icon, nullptr) << no;
        engine::ScrollView* view = d->getScrollView();
        // The offset that puts the icon in the middle of the window is half the window's height
        // less the icon's y, limited to the scrollable range. With a window 600 high and an icon
        // at y 900 that is 300 - 900 = -600; if the lowest offset were -500, the clamp would give
        // -500 and the icon would sit 100 off the middle, still inside the window.
        const float y = icon->getPosition().y;
        engine::Vec2 offset(0, std::clamp(StoryDialog::kScrollHeight / 2 - y, view->getMinContainerOffset().y, 0.0f));
        view->setContentOffset(offset);
        frames(1);
        tap(icon);
    }
    // Reads the replay to its end, a tap on the text box after each complete line.
    void readTalk(StoryDialog* d) {
        // The loop ends when the conversation is gone or closing. The cap of 300 taps keeps an
        // endless conversation from hanging the run; reaching it is no failure here, so callers
        // wait for the outcome they expect afterwards.
        for (int taps = 0; talk(d) && !talk(d)->isClosing() && taps < 300; ++taps) {
            ASSERT_TRUE(runUntil(
                [&] {
                    // The layer is fetched again at every check because it may disappear during
                    // the wait. A line counts as ready only when its text is complete, touches are
                    // accepted and the text box is visible, all at once.
                    TypewriterLayer* t = talk(d);
                    return !t || t->isClosing() ||
                           (t->getTypewriterNode() && t->getTypewriterNode()->getLoadTextLineEndFlag() &&
                            t->isTouchEnabled() && t->getView()->getTextboxLayer()->isVisible());
                },
                20));
            // The wait also ends when the conversation closes, and then there is no text box left
            // to tap.
            if (!talk(d) || talk(d)->isClosing()) break;
            tap(findIn<engine::ControlButton>(talk(d)->getView()->getTextboxLayer()));
            frames(1);
        }
    }
    // Waits for the typewriter node, then taps the first menu item found in the conversation's
    // view, which therefore has to be the skip button. It returns straight after the tap, so the
    // caller waits for the conversation to go.
    void skipTalk(StoryDialog* d) {
        ASSERT_TRUE(runUntil([&] { return talk(d) && talk(d)->getTypewriterNode(); }, 10));
        tap(findIn<engine::MenuItem>(talk(d)->getView()));
    }
    // Searches the whole record of effects, so it tells that a sound was played at some time, not
    // that the last tap played it.
    bool playedEffect(const std::string& path) {
        for (const auto& c : engine::Audio::recording()->callsOf("playEffect"))
            if (c.path == path) return true;
        return false;
    }
    // Makes the same search as openList() but records no failure, so a test can also expect the
    // list to be gone.
    bool listOpen() {
        for (engine::Node* n : g->getDialogContainer()->getChildren())
            if (dynamic_cast<StoryDialog*>(n)) return true;
        return false;
    }

    // Set once by startGame() and not updated when the scene changes. Tests that leave for an
    // ending or the opening ask MainGame::getRunning() for the new game.
    MainGame* g = nullptr;
};

// Opens one story of each kind so that both pictures and both locks are covered, and checks each
// icon's place, tag, name, artwork and log line.
TEST_F(StoryList, EachStoryIsOpenByItsFlagOrLockedWithTheLockOfItsKind) {
    // One main and one side story read; every other story is locked.
    data().setOpenStory("sub_evolution_2_66", true);
    data().setOpenStory("before_evolution_6b", true);
    // Starts from true so that the false expected below shows that opening the list rewrote the
    // flag.
    data().setCompStory(true);
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getStoryCount(), 17);
    EXPECT_EQ(d->getOpenedCount(), 2);
    EXPECT_TRUE(logs.contains("openCnt:2 afterBtnCnt:17"));
    EXPECT_FALSE(data().getCompStory());

    // A second copy of the scene file is read here to get the places independently of the dialog;
    // each place carries its story's number as its tag.
    StoryContents* places =
        engine::SceneFile::readAs<StoryContents>(StoryContents::kSceneFile, StoryContents::kClassName);
    ASSERT_NE(places, nullptr);
    engine::RefPtr<StoryContents> keep(places);
    for (const Story& s : kStories) {
        SCOPED_TRACE(s.no);
        engine::Button* icon = d->getIcon(s.no);
        ASSERT_NE(icon, nullptr);
        // Numbers 2 and 9 are the keys sub_evolution_2_66 and before_evolution_6b opened above.
        const bool open = s.no == 2 || s.no == 9;
        engine::Node* slot = places->getStoryButton()->getChildByTag(s.no);
        ASSERT_NE(slot, nullptr);
        // The icon stands 7 to the right of its place at the same height: a place at x 100 puts
        // the icon at 107.
        EXPECT_EQ(icon->getPosition(), engine::Vec2(slot->getPosition().x + 7, slot->getPosition().y));
        EXPECT_EQ(icon->getTag(), s.no);
        EXPECT_EQ(icon->getName(), s.key);
        EXPECT_TRUE(
            icon->getNormalSprite()->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                s.main ? "story_icon.png" : "story2_icon.png")));
        EXPECT_EQ(icon->isEnabled(), open);
        char picture[32];
        // The number is padded to two digits, so story 2 looks for story_img_02.png. A locked
        // story shows the lock of its kind in place of its picture.
        std::snprintf(picture, sizeof picture, "story_img_%02d.png", s.no);
        EXPECT_TRUE(shows(icon, open ? picture : s.main ? "story_lock.png" : "story2_lock.png"));
        const std::string line = std::string(open ? "ストーリー解放:" : "ストーリーみてない:") + s.key;
        const auto lines = logs.lines();
        // Exactly one line per story: a story logged twice, or under the wrong state, fails here.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    }
    // The list opens at its top, on the prologue.
    EXPECT_EQ(d->getScrollView()->getContentOffset(), d->getScrollView()->getMinContainerOffset());
    // Without a range to scroll, the lowest offset would be 0 and the comparison above would hold
    // for a list that never moved to its top.
    EXPECT_TRUE(d->getScrollView()->getMinContainerOffset().y < 0);

    // A locked story takes no tap.
    tapIcon(d, 12);
    // Gives a replay time to appear, so that the null below does not merely come from looking too
    // early.
    seconds(1);
    EXPECT_EQ(talk(d), nullptr);
    EXPECT_FALSE(playedEffect("Sounds/button00.mp3"));
}

// The stored flag follows the list at each opening: true with all 17 open, false again once a
// single story is closed and the list reopened.
TEST_F(StoryList, EveryStoryReadStoresTheWholeListAsOpenAndTheFlagIsRewrittenEachTime) {
    for (const Story& s : kStories) data().setOpenStory(s.key, true);
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(logs.contains("openCnt:17 afterBtnCnt:17"));
    EXPECT_TRUE(data().getCompStory());
    for (const Story& s : kStories) EXPECT_TRUE(d->getIcon(s.no)->isEnabled()) << s.no;
    d->onClose(nullptr);
    // The old list has to leave the container first, since openList() returns the first
    // StoryDialog it finds there.
    seconds(0.1);
    data().setOpenStory("gameclear_7d_1", false);
    ASSERT_NE(openList(), nullptr);
    EXPECT_FALSE(data().getCompStory());
}

// Four entries cover the cases. A has default_open set to false and still counts as open; B is
// open by its flag, but number 99 has no place; C is locked; the fourth has no key and is dropped.
// That makes 2 open out of 3 counted.
TEST_F(StoryList, DefaultOpenCountsWhateverItsValueAndAStoryWithoutAPlaceIsCountedNotShown) {
    const std::string override = (dir / "override").string();
    std::filesystem::create_directories(dir / "override" / "gameInfo");
    std::ofstream(dir / "override" / "gameInfo" / "Stories.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>key</key><string>A</string><key>text_key</key><string>tutorial_text_1</string><key>no</key><integer>1</integer>
<key>storyMainKey</key><true/><key>image_path</key><string>story_img_01.png</string><key>default_open</key><false/></dict>
<dict><key>key</key><string>B</string><key>text_key</key><string>tutorial_text_1</string><key>no</key><integer>99</integer>
<key>storyMainKey</key><true/><key>image_path</key><string>story_img_02.png</string></dict>
<dict><key>key</key><string>C</string><key>text_key</key><string>tutorial_text_1</string><key>no</key><integer>9</integer>
<key>storyMainKey</key><false/><key>image_path</key><string>story_img_09.png</string></dict>
<dict><key>text_key</key><string>tutorial_text_1</string><key>no</key><integer>3</integer><key>storyMainKey</key><true/></dict>
</array></plist>)";
    // The test's folder comes first, so its Stories.plist is found before the shipped one while
    // all other resources still come from the build. This has to precede openList(), which starts
    // the game.
    engine::FileUtils::getInstance().setSearchPaths({override, engine::builtResourceDir()});
    data().setOpenStory("B", true);
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(logs.contains("ストーリー解放:A"));
    EXPECT_TRUE(logs.contains("ストーリー解放:B"));
    EXPECT_TRUE(logs.contains("ストーリーみてない:C"));
    EXPECT_TRUE(logs.contains("StoryDialog: gameInfo/Stories.plist: entry 4 has no \"key\"; it is left out"));
    EXPECT_TRUE(logs.contains("openCnt:2 afterBtnCnt:3"));
    // C is still locked, so the list is not complete even though B, which has no icon, counts as
    // open.
    EXPECT_FALSE(data().getCompStory());
    ASSERT_NE(d->getIcon(1), nullptr);
    EXPECT_TRUE(d->getIcon(1)->isEnabled());
    // B was counted and logged, yet without a place in the scene it gets no icon.
    EXPECT_EQ(d->getIcon(99), nullptr);
    ASSERT_NE(d->getIcon(9), nullptr);
    EXPECT_TRUE(shows(d->getIcon(9), "story2_lock.png"));
    // Place 3 exists in the scene, but the entry naming it had no key, so it stays empty.
    EXPECT_EQ(d->getIcon(3), nullptr);
}

// One replay case; the name becomes the suffix of the test's name.
struct Replay {
    const char* name;
    int no;
    const char* key;
};
class StoryReplay : public StoryList, public ::testing::WithParamInterface<Replay> {};

// Runs for a main and a side story, neither of which leads to an ending, so the replay has to
// finish inside the dialog.
TEST_P(StoryReplay, ReadToTheEndInsideTheListBringsTheListBackWithTheGameMusicAndChangesNoProgress) {
    const Replay& r = GetParam();
    data().setOpenStory(r.key, true);
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    // Read only once the list is open, because opening it writes to the store itself; differences
    // found later then belong to the replay.
    const auto before = storytest::storeRows();

    tapIcon(d, r.no);
    EXPECT_TRUE(playedEffect("Sounds/button00.mp3"));
    TypewriterLayer* t = talk(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getKey(), r.key);
    EXPECT_EQ(t->getLocalZOrder(), StoryDialog::kTalkZ);
    // The layer carries the story's number as its close tag.
    EXPECT_EQ(t->getCloseTag(), r.no);
    // Taken after tapIcon(), which scrolls the list itself, so any later change would come from
    // the drag or the taps on the conversation.
    const engine::Vec2 offset = d->getScrollView()->getContentOffset();

    // A drag over the conversation does not scroll the list beneath it, and the taps on the text
    // box reach the conversation, not the list that claims every touch.
    ASSERT_TRUE(runUntil([&] { return talk(d) && talk(d)->getTypewriterNode(); }, 10));
    swipe({300, 700}, {300, 500}, 6);
    readTalk(d);
    // readTalk() returns as soon as the conversation is closing; its removal can take more frames.
    ASSERT_TRUE(runUntil([&] { return !talk(d); }, 10));
    EXPECT_EQ(d->getScrollView()->getContentOffset(), offset);
    EXPECT_TRUE(listOpen());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(engine::Audio::recording()->currentMusic(), "Sounds/game.mp3");
    EXPECT_TRUE(engine::Audio::recording()->isMusicLooping());
    // The field runs on under the list (prey come and are met); the replay moves no progress and
    // announces nothing.
    const auto after = storytest::storeRows();
    // Only progress keys are compared, since the running field may change others. A key absent
    // from a reading counts as an empty string, so absent both times is equal, while one newly
    // written is a difference.
    for (const std::string& key : {std::string("sim_main_character_level"), std::string("sim_current_exp"),
                                   std::string("sim_open_substory"), std::string("sim_batch_") + r.key})
        EXPECT_EQ(before.count(key) ? before.at(key) : "", after.count(key) ? after.at(key) : "") << key;

    // The list takes taps again: a second replay starts.
    tapIcon(d, r.no);
    EXPECT_NE(talk(d), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryReplay,
                         ::testing::Values(Replay{"MainStory", 2, "sub_evolution_2_66"},
                                           Replay{"SideStory", 9, "before_evolution_6b"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Follows story 14 through its ending with storytest::tapThrough() and checks that a new game
// scene replaces the old one.
TEST_F(StoryList, AGameClearStoryReadToItsEndReplaysItsEndingAndFadesBackToTheGame) {
    data().setOpenStory("gameclear_7c", true);
    engine::RefPtr<StoryDialog> d(openList());
    ASSERT_NE(d, nullptr);
    // Keeps the first game alive after its scene is left. Were it freed, the new game could be
    // given the same address and the last comparison would fail for no reason.
    engine::RefPtr<MainGame> field(g);
    tapIcon(d.get(), 14);
    readTalk(d.get());
    ASSERT_TRUE(runUntil([&] { return Ending::getRunning() != nullptr; }, 2));
    // Held because the ending is replaced by the game while the test still uses it.
    engine::RefPtr<Ending> e(Ending::getRunning());
    EXPECT_EQ(e->getEndingNumber(), 3);
    EXPECT_FALSE(e->isAfterClear());
    ASSERT_TRUE(storytest::tapThrough(*this, e.get()));
    ASSERT_TRUE(runUntil([&] { return logs.contains("__callbackWhiteOut false"); }, 3));
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 3));
    EXPECT_NE(MainGame::getRunning(), field.get());
}

// Pairs a game-clear story with the number of the ending it leads to: stories 12 to 15 go to
// endings 1 to 4.
struct EndingStory {
    const char* name;
    int no;
    const char* key;
    int ending;
};
class EndingReplay : public StoryList, public ::testing::WithParamInterface<EndingStory> {};

// Checks both scene changes for each ending: into it without a transition, and out of it through a
// fade in the ending's own colour.
TEST_P(EndingReplay, ReadToTheEndGoesOnToItsEndingAndBackToTheGameThroughItsFade) {
    const EndingStory& c = GetParam();
    data().setOpenStory(c.key, true);
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    tapIcon(d, c.no);
    ASSERT_NE(talk(d), nullptr);
    EXPECT_EQ(talk(d)->getKey(), c.key);
    readTalk(d);
    ASSERT_TRUE(runUntil([&] { return Ending::getRunning() != nullptr; }, 10));
    engine::RefPtr<Ending> e(Ending::getRunning());
    EXPECT_EQ(e->getEndingNumber(), c.ending);
    EXPECT_FALSE(e->isAfterClear());
    // Straight in: no transition into the ending.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(running()), nullptr);

    // Taps only when the scene accepts one and stops once "whiteOut" runs. If 12 taps do not get
    // there, the wait for the callback's log line below fails.
    for (int taps = 0; e->getAnimationManager()->getRunningTimelineName() != "whiteOut" && taps < 12; ++taps) {
        ASSERT_TRUE(storytest::waitForTouch(*this, e.get()));
        tap(storytest::kAnywhere);
    }
    ASSERT_TRUE(runUntil([&] { return logs.contains("__callbackWhiteOut false"); }, 5));
    // Lets the scene change requested by the callback take place, so that running() is the fade.
    frames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 2.0f);
    EXPECT_EQ(fade->getColor(), e->fadeColor());
    // Allows the 2.0 s of the fade plus a small margin.
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 2.1));
    // Leaves time for a restart dialog to open before its absence is checked.
    seconds(0.5);
    // A replay is no clear: the game comes back as it was, with no restart question.
    for (engine::Node* n : MainGame::getRunning()->getDialogContainer()->getChildren())
        EXPECT_EQ(dynamic_cast<RestartDialog*>(n), nullptr);
    // Still the level stored by SetUp().
    EXPECT_EQ(data().getMainCharacterLevel(), 3);
}

INSTANTIATE_TEST_SUITE_P(Stories, EndingReplay,
                         ::testing::Values(EndingStory{"A", 12, "gameclear_7a", 1},
                                           EndingStory{"B", 13, "gameclear_7b", 2},
                                           EndingStory{"C", 14, "gameclear_7c", 3},
                                           EndingStory{"D", 15, "gameclear_7d", 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// The counterpart of the read-through: skipping the same kind of story must not start its ending,
// so the running game is still the very scene the list was opened in.
TEST_F(StoryList, ASkippedGameClearStoryStaysInTheListWithTheGameMusic) {
    data().setOpenStory("gameclear_7b", true);
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    tapIcon(d, 13);
    skipTalk(d);
    ASSERT_TRUE(runUntil([&] { return !talk(d); }, 10));
    EXPECT_EQ(MainGame::getRunning(), g);
    EXPECT_TRUE(listOpen());
    EXPECT_EQ(engine::Audio::recording()->currentMusic(), "Sounds/game.mp3");
}

// A touch that begins on an enabled icon and then moves belongs to the scroll view, not to the
// button.
TEST_F(StoryList, ADragThatStartsOnAnOpenIconScrollsAndStartsNoReplay) {
    data().setOpenStory("tutorial_text_1", true);
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    engine::Button* icon = d->getIcon(1);
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 at = icon->convertToWorldSpaceAR(engine::Vec2::ZERO);
    const engine::Vec2 before = d->getScrollView()->getContentOffset();
    // The list opens at its lowest offset, so the drag goes upwards, the direction in which there
    // is room to scroll.
    swipe(at, at + engine::Vec2(0, 80), 6);
    seconds(1);
    EXPECT_EQ(talk(d), nullptr);
    EXPECT_NE(d->getScrollView()->getContentOffset(), before);
}

TEST_F(StoryList, TheCloseButtonPlaysItsSoundAndRemovesTheList) {
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    engine::Node* close = named(d, "closeButton");
    ASSERT_NE(close, nullptr);
    int bonusAsked = 0;
    // The hooks are installed after the list is open, so bonusAsked counts only what closing it
    // causes.
    common::SimFunc::setDailyBonusDialogHooks({[] { return false; }, [&] { ++bonusAsked; }});
    data().setGrantDailyBonus(false);
    tap(close);
    seconds(0.1);
    EXPECT_TRUE(playedEffect("Sounds/cancell.mp3"));
    EXPECT_FALSE(listOpen());
    // Today's bonus not taken yet: closing asks for it.
    EXPECT_EQ(bonusAsked, 1);
}

// Replays the opening from the list. It is not a first start, so the game that follows must come
// up without a conversation or a dialog.
TEST_F(StoryList, ThePrologueReplaysTheOpeningAndEndsInTheGameWithoutTheWelcomeConversation) {
    StoryDialog* d = openList();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->getPrologueButton(), nullptr);
    tap(d->getPrologueButton());
    EXPECT_TRUE(playedEffect("Sounds/button00.mp3"));
    frames(2);
    engine::RefPtr<Opening> o(Opening::getRunning());
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->isFirstStart());
    // Nine texts with two taps each; the wait stands before the first tap of a pair only, and the
    // second follows at once.
    for (unsigned text = 1; text <= 9; ++text) {
        ASSERT_TRUE(storytest::waitForTouch(*this, o.get()));
        tap(storytest::kAnywhere);
        tap(storytest::kAnywhere);
    }
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 5.0));
    // Gives a welcome conversation time to appear before the checks that there is none.
    seconds(2.5);
    MainGame* game = MainGame::getRunning();
    EXPECT_EQ(game->getChildByTag(MainGameContract::kTagTalkLayer), nullptr);
    EXPECT_EQ(game->getDialogContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(engine::Audio::recording()->currentMusic(), "Sounds/game.mp3");
}

}  // namespace
