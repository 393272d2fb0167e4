// The raising loop on the real content: experience, the sub-stories, the level-ups by points, by
// choice and by a choice talk, the game clear of each last form, the restart and the share
// reward. Items are tapped as a player taps them; conversations are read or skipped by their
// buttons.
#include "GameFixture.h"
#include "StorySupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Ads/AdManager.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/Ending.h"
#include "Classes/GameDialog/EvolutionChoiceDialog.h"
#include "Classes/GameDialog/EvolutionDialog.h"
#include "Classes/GameDialog/GeneralDialog.h"
#include "Classes/GameDialog/RestartDialog.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/MainCharacter.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

namespace {

using testsupport::findIn;
using Typewriter::TypewriterLayer;
using namespace MainGameContract;

// Holds the running main game in g, which enter sets and playEndingAfterClear replaces. The
// helpers for the talk, the dialogs and the menu look these up through g at each call, because
// they come and go between frames, so a test calls enter before it uses them.
class Progression : public GameTest {
protected:
    static common::DataManager* data() { return common::DataManager::getInstance(); }

    MainGame* enter(const char* key, int level, int exp) { return g = enterField(key, level, exp); }
    // Posts on the shared notification centre, so a test can raise an event of the field without
    // building the item, dialog or share it would come from.
    void post(const char* name, engine::Ref* payload = nullptr) {
        engine::NotificationCenter::getInstance().postNotification(name, payload);
    }
    void collect() { collectItem(g); }
    // Null when no child carries the talk tag, which is how the other helpers tell that a
    // conversation has ended.
    TypewriterLayer* talk() const { return dynamic_cast<TypewriterLayer*>(g->getChildByTag(kTagTalkLayer)); }
    // Gives "" without a talk, so one comparison covers both an expected key and an expected
    // absence of conversation.
    std::string talkKey() const { return talk() ? talk()->getKey() : ""; }
    // The ending scene a game clear opens, tapped through, and the new main game it hands back to.
    void playEndingAfterClear(int number) {
        // The ASSERT lines in these helpers leave the helper and not the test; a caller that
        // cannot go on after a failure wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(runUntil([&] { return Ending::getRunning() != nullptr; }, 1));
        // This reference keeps the ending alive while the scenes change, since the tapping goes on
        // through the object.
        engine::RefPtr<Ending> ending(Ending::getRunning());
        EXPECT_EQ(ending->getEndingNumber(), number);
        EXPECT_TRUE(ending->isAfterClear());
        ASSERT_TRUE(storytest::tapThrough(*this, ending.get()));
        ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 5));
        // The old main game is no longer the running one, so g has to move to the new instance
        // before the menu or a dialog is looked up again.
        g = MainGame::getRunning();
        seconds(0.5);
    }
    // Skips the conversation by its button once its first line is up, then runs until it is gone.
    void skipTalk() {
        // Waits for both the layer and its typewriter node; the lookup of the button goes through
        // the talk and must not meet a null one.
        ASSERT_TRUE(runUntil([&] { return talk() && talk()->getTypewriterNode(); }, 10));
        tap(findIn<engine::MenuItem>(talk()->getView()));
        ASSERT_TRUE(runUntil([&] { return !talk(); }, 10));
    }
    // Reads the conversation to its end, a tap on the text box after each complete line.
    void readTalk() {
        // The cap of 200 taps ends the loop on a conversation that does not close; the wait after
        // the loop then reports it as a failure.
        for (int taps = 0; talk() && taps < 200; ++taps) {
            ASSERT_TRUE(runUntil(
                [&] {
                    // Looked up again at each check, because the layer may be removed while the
                    // wait runs.
                    TypewriterLayer* t = talk();
                    // A vanished talk also ends the wait. Otherwise the line must be complete, the
                    // layer must take touches and the text box must be visible, so that the tap
                    // falls on a line that is ready for it.
                    return !t || (t->getTypewriterNode() && t->getTypewriterNode()->getLoadTextLineEndFlag() &&
                                  t->isTouchEnabled() && t->getView()->getTextboxLayer()->isVisible());
                },
                20));
            // The wait may have ended because the talk closed, and the tap below would then go
            // through a null pointer.
            if (!talk()) break;
            tap(findIn<engine::ControlButton>(talk()->getView()->getTextboxLayer()));
            // One frame lets the tap act before the next round tests the end-of-line flag, which
            // could still be set from the line just read.
            frames(1);
        }
        ASSERT_TRUE(runUntil([&] { return !talk(); }, 10));
    }
    // Searches depth first: a child is compared before its own descendants, and the first match
    // wins. The root's own name is not compared, and a null root gives null.
    static engine::Node* named(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        for (engine::Node* c : root->getChildren()) {
            if (c->getName() == name) return c;
            if (engine::Node* found = named(c, name)) return found;
        }
        return nullptr;
    }
    // The dialog of class T on top of the dialog container, or null.
    template <class T>
    T* dialog() const {
        // The last child counts as the top dialog. An empty container or a top dialog of another
        // type gives null, even when a T lies further down.
        auto& all = g->getDialogContainer()->getChildren();
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }
    // Taps the named button of the dialog of class T once the dialog has opened.
    template <class T>
    void press(const char* button) {
        ASSERT_TRUE(runUntil([&] { return dialog<T>() != nullptr; }, 3));
        seconds(1.1);  // its opening
        // Checked again after the pause, since the dialog may have closed or been covered by
        // another one meanwhile.
        ASSERT_NE(dialog<T>(), nullptr);
        engine::Node* b = named(dialog<T>(), button);
        ASSERT_NE(b, nullptr) << button;
        tap(b);
    }
    // Answers the evolution question by the button standing for branch.
    void answer(int branch) {
        ASSERT_TRUE(runUntil([&] { return dialog<EvolutionChoiceDialog>() != nullptr; }, 3));
        seconds(0.5);
        EvolutionChoiceDialog* d = dialog<EvolutionChoiceDialog>();
        // Matches by tag and not by position, so the tests hold whichever of the two buttons
        // stands for the branch.
        for (int i = 0; i < 2; ++i)
            if (d->getChoice(i)->getTag() == branch) return tap(d->getChoice(i));
        // Reached when neither button has the tag, as the loop returns right after a tap.
        FAIL() << "no answer for branch " << branch;
    }
    std::string expText() const { return g->getMenuLayer()->getStatusExpLabel()->getString(); }
    bool menuShown() const { return g->getMenuLayer()->isVisible(); }

    MainGame* g = nullptr;
};

// One item collected at a given experience and the talk expected from it. The item adds 3, so a
// mark is tested by starting 3 below it.
struct SubStoryStep {
    int expBefore;
    const char* talk;  // "" for none
};

// Walks one level past its marks at 33 % and 66 % of the threshold. From 96 an item gives 99,
// which is 33 % of 300, and from 195 it gives 198, which is 66 %. The other steps check that a
// value short of a mark, or past one already played, stays quiet.
TEST_F(Progression, SubStoriesPlayOnceAtEachMarkOfALevel) {
    enter("2", 2, 0);  // threshold 300
    // After the item the shares are 30, 33, 34, 61, 66, 80 and 90 %. They rise because the mark
    // reached is remembered from step to step.
    const SubStoryStep steps[] = {
        {87, ""}, {96, "sub_evolution_2_33"}, {99, ""}, {180, ""}, {195, "sub_evolution_2_66"}, {237, ""}, {267, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.expBefore);
        // Jumps to the wanted experience, which spares collecting the items between two steps.
        data()->setExp(s.expBefore);
        collect();
        EXPECT_EQ(data()->getCurrentExp(), s.expBefore + 3);
        EXPECT_EQ(talkKey(), s.talk);
        if (*s.talk == '\0') {
            EXPECT_FALSE(g->isEventRunning());
            continue;
        }
        EXPECT_TRUE(g->isEventRunning());
        // The flag for this key is already set while the talk is still open, before it is read or
        // skipped.
        EXPECT_TRUE(common::SimFunc::getBatchList(s.talk));
        ASSERT_TRUE(runUntil([&] { return !menuShown(); }, 3));  // the field hides once it opens
        post(Notify::kExpItemGet);                               // collected under the talk: no experience
        EXPECT_EQ(data()->getCurrentExp(), s.expBefore + 3);
        skipTalk();
        EXPECT_FALSE(g->isEventRunning());
        EXPECT_TRUE(menuShown());
        EXPECT_EQ(data()->getPlayingBgmPath(), "Sounds/game.mp3");
    }
    // The later steps at 80 and 90 % leave the record at the last mark.
    EXPECT_EQ(data()->openedSubStory(), 66);

    // A level-1 record never plays one.
    engine::Director::getInstance().reset();
    // The director and the notification centre are emptied before the next main game starts. The
    // save is not reset here, so enter has to set form, level and experience anew.
    engine::NotificationCenter::getInstance().clear();
    enter("1", 1, 18);  // threshold 60: 21 is 35 %
    collect();
    EXPECT_EQ(talkKey(), "");
    EXPECT_FALSE(g->isEventRunning());
}

// Splits a level-up into its two moments. The item that reaches 57 + 3 = 60 stores the new form,
// the level and an experience of 0 in the same call, while the label, the character and the dialog
// follow one frame later.
TEST_F(Progression, PointLevelUpStoresTheNewFormLevelAndEmptyBarAtOnce) {
    enter("1", 1, 57);  // threshold 60, one candidate "2"
    const int itemsBefore = data()->getTotalExpItem();
    collect();
    // Stored with the item; shown a frame later.
    EXPECT_EQ(data()->getMainCharacterKey().asString(), "2");
    EXPECT_EQ(data()->getMainCharacterLevel(), 2);
    EXPECT_EQ(data()->getCurrentExp(), 0);
    EXPECT_TRUE(data()->haveMainCharacter("2"));
    EXPECT_TRUE(g->isEventRunning());
    EXPECT_FALSE(menuShown());
    // The label still shows the old level's full bar although the stored experience is already 0.
    EXPECT_EQ(expText(), "EXP 60 / 60 P");
    post(Notify::kExpItemGet);  // during the level-up: flies, gives nothing
    EXPECT_EQ(data()->getCurrentExp(), 0);
    // One item was collected and a second one posted, yet the total grows by 1: the one sent
    // during the level-up is not counted either.
    EXPECT_EQ(data()->getTotalExpItem(), itemsBefore + 1);
    frames(1);
    EXPECT_TRUE(logs.contains("進化キャラダイアログを表示"));
    EXPECT_FALSE(g->isEventRunning());
    EXPECT_EQ(expText(), "EXP 0 / 300 P");
    EXPECT_EQ(g->getMainCharacter()->getCharacterKey(), "2");
    ASSERT_NE(dialog<EvolutionDialog>(), nullptr);
    EXPECT_EQ(dialog<EvolutionDialog>()->getFormKey().asString(), "2");
    seconds(2);
    EXPECT_FALSE(menuShown());  // until the dialog closes
    press<EvolutionDialog>("closeButton");
    EXPECT_TRUE(menuShown());
    frames(1);
    // Items count again once the dialog is closed, and the first one on the new level starts from
    // 0.
    collect();
    EXPECT_EQ(data()->getCurrentExp(), 3);
}

// Both ways of ending the talk must lead to the same evolution. They differ in the logged tag,
// which is 8, the form's own "no", for a talk read to its end and 0 for a skipped one.
TEST_F(Progression, BeforeEvolutionTalkRunsFirstAndItsCloseTagIsLogged) {
    const struct {
        bool read;
        const char* closeLine;
    } cases[] = {{true, "会話のキーきーきーきーきー:8"}, {false, "会話のキーきーきーきーきー:0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        logs.clear();
        // The first case sets this flag by playing the talk, so it is taken back to let the second
        // case start alike.
        data()->setBatchList("before_evolution_6a", false);
        // Starts from 66, so that the 0 expected after the evolution is a real change and no
        // sub-story mark is left to play on the way.
        data()->setOpenSubStory(66);
        enter("6a", 6, 1797);  // threshold 1800, "no" 8, candidate "7a"
        // 1797 + 3 = 1800 reaches the threshold, but the talk comes first and holds the evolution
        // back.
        collect();
        EXPECT_EQ(talkKey(), "before_evolution_6a");
        EXPECT_TRUE(common::SimFunc::getBatchList("before_evolution_6a"));
        EXPECT_EQ(data()->getMainCharacterKey().asString(), "6a");  // nothing stored before the talk ends
        if (c.read) readTalk();
        else skipTalk();
        EXPECT_TRUE(logs.contains(c.closeLine));
        // The evolution clears the sub-story record, so the marks start over on the new level.
        EXPECT_EQ(data()->openedSubStory(), 0);
        EXPECT_EQ(data()->getMainCharacterKey().asString(), "7a");
        EXPECT_EQ(data()->getMainCharacterLevel(), 7);
        EXPECT_EQ(data()->getCurrentExp(), 0);
    }
}

// The item at 597 + 3 = 600 opens the question, and the answer decides the form. With answer 9 the
// form stays "3", but the level still rises to 4 and the experience still goes back to 0.
TEST_F(Progression, ChoicesEvolveIntoTheCandidateOfTheStoredAnswer) {
    const struct {
        int answer;
        const char* form;
    } cases[] = {{1, "4a"}, {2, "4b"}, {9, "3"}};  // an answer no candidate has keeps the form
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        logs.clear();
        enter("3", 3, 597);  // "CHOICES", threshold 600
        collect();
        EXPECT_TRUE(logs.contains("進化分岐の選択ダイアログを表示"));
        // The level waits for the answer, unlike a level-up by points, which is stored with the
        // item.
        EXPECT_EQ(data()->getMainCharacterLevel(), 3);
        if (c.answer <= 2) {
            answer(c.answer);
        } else {  // as a dialog with such an answer would report it
            // The question's buttons stand for 1 and 2, so for 9 the stored answer and the
            // notification, with the answer as the node's tag, are supplied by hand.
            data()->setEvolutionChoiced(c.answer);
            auto* branch = engine::Node::create();
            branch->setTag(c.answer);
            post(Notify::kEvolutionChoiced, branch);
        }
        EXPECT_EQ(data()->getEvolutionChoiced(), c.answer);
        EXPECT_EQ(data()->getMainCharacterKey().asString(), c.form);
        EXPECT_EQ(data()->getMainCharacterLevel(), 4);
        EXPECT_EQ(data()->getCurrentExp(), 0);
    }
}

// Here the answer leads to a conversation before the evolution. Its key joins form and answer, so
// answer 2 on "5a" plays "evolution_5a_2", and the form becomes "6c" after that talk has ended.
TEST_F(Progression, ChoiceTalkPlaysTheAnswersTalkThenEvolves) {
    const struct {
        const char* form;
        int answer;
        const char* next;
    } cases[] = {{"5a", 1, "6a"}, {"5a", 2, "6c"}, {"5b", 1, "6b"}, {"5b", 2, "6d"}};  // tags 1 and 2
    for (const auto& c : cases) {
        const std::string key = std::string("evolution_") + c.form + "_" + std::to_string(c.answer);
        SCOPED_TRACE(key);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        logs.clear();
        enter(c.form, 5, 1197);  // "CHOICE_TALK", threshold 1200
        collect();
        // The question's background depends on the form: "5a" asks for choice_bg_5a.png.
        EXPECT_TRUE(
            logs.contains(std::string("evolutionImagePath[ccbResources/TextBox/choice_bg_") + c.form + ".png]"));
        EXPECT_TRUE(logs.contains("EvolutionChoiceDialog::setBackground"));
        answer(c.answer);
        EXPECT_EQ(talkKey(), key);
        ASSERT_TRUE(runUntil([&] { return !menuShown(); }, 3));
        // The level is still the old one while the answer's talk is open.
        EXPECT_EQ(data()->getMainCharacterLevel(), 5);
        skipTalk();
        EXPECT_EQ(data()->getMainCharacterKey().asString(), c.next);
        EXPECT_EQ(data()->getMainCharacterLevel(), 6);
    }
}

// Takes each last form through the clear, its talk, its ending, a cancelled restart, a relaunch
// and a real restart. The save carries over from case to case, so the total of clears grows from 1
// to 4.
TEST_F(Progression, EachLastFormClearsTheGameWithItsEndingOnceAndRestarts) {
    const struct {
        const char* form;
        int ending;
    } cases[] = {{"7a", 1}, {"7b", 2}, {"7c", 3}, {"7d", 4}};
    // The clears expected so far; the stored total is not set back between the cases, nor by a
    // restart.
    int clears = 0;
    for (const auto& c : cases) {
        const std::string endingKey = std::string("gameclear_") + c.form;
        SCOPED_TRACE(endingKey);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        logs.clear();
        // Drops the host calls of the earlier cases, so the GameClear event counted below belongs
        // to this clear.
        host->clear();
        enter(c.form, 7, 2397);  // threshold 2400, "TEXT_BOX" with "gameClearTalkAfterAnime"
        collect();
        EXPECT_TRUE(logs.contains("ゲームクリア！"));
        EXPECT_TRUE(data()->isNowGameCleared());
        // EXPECT_EQ evaluates its arguments once, so the increment inside it happens once per
        // case.
        EXPECT_EQ(data()->getTotalGameClear(), ++clears);
        EXPECT_TRUE(data()->isOpenEnding(endingKey));
        std::vector<std::string> events;
        for (const auto& call : host->callsOf("trackEvent")) events.push_back(Ext::describe(call));
        EXPECT_EQ(
            std::count(events.begin(), events.end(), "trackEvent(\"GameClear\", \"Total\", \"" + endingKey + "\")"), 1);
        EXPECT_EQ(talkKey(), endingKey);
        // Keeps the cleared main game alive past the scene change, because g still points to it
        // until the new one is running.
        engine::RefPtr<MainGame> cleared(g);
        skipTalk();
        // The ending, and back to a new main game with the restart question.
        ASSERT_NO_FATAL_FAILURE(playEndingAfterClear(c.ending));
        // The field is back under the restart question, so a cancel leaves the settings within
        // reach.
        ASSERT_NE(dialog<RestartDialog>(), nullptr);
        EXPECT_TRUE(menuShown());
        press<RestartDialog>("cancel");
        EXPECT_TRUE(menuShown());

        // A relaunch before restarting: the clear is not counted again, the items stay visible
        // and the restart is asked again.
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        // Enters with the experience already at the threshold and the clear flag still set, the
        // state left behind when the game is closed before the restart.
        enter(c.form, 7, 2400);
        collect();
        EXPECT_EQ(data()->getTotalGameClear(), clears);
        EXPECT_EQ(talkKey(), "");
        EXPECT_TRUE(menuShown());
        press<RestartDialog>("restart");
        frames(1);
        press<RestartDialog>("restart");
        // Posts the restart once more after the dialog's button; the values below must hold after
        // the repeat as well.
        post(Notify::kRestart);
        EXPECT_EQ(data()->getMainCharacterKey().asString(), "1");
        EXPECT_EQ(data()->getMainCharacterLevel(), 1);
        EXPECT_FALSE(data()->isNowGameCleared());
        // The restart ends the run but leaves the opened ending in the collection.
        EXPECT_TRUE(data()->isOpenEnding(endingKey));
        EXPECT_EQ(g->getMainCharacter()->getTalkTextHolder()->getChildrenCount(), 0u);
        // One more item shows that the new run takes experience from 0.
        collect();
        EXPECT_EQ(data()->getCurrentExp(), 3);
    }
}

// Fills the save with values of the run and values of the collection, restarts at level 4, then
// compares both kinds in the store and the field on the screen.
TEST_F(Progression, RestartMidRunResetsTheRunAndKeepsTheCollection) {
    data()->setEvolutionChoiced(2);
    data()->setNowGameCleared(true);
    data()->setOpenSubStory(33);
    data()->setOpenStory("sub_evolution_4b_33", true);
    data()->setHaveMainCharacter("4b", true);
    data()->addItemExpAppear(3);
    data()->addTotalGameClear();
    store().setIntegerForKey(common::DataManager::kPointKey, 55);
    enter("4b", 4, 120);
    // Without text there beforehand, the empty holder expected at the end would prove nothing.
    ASSERT_GT(g->getMainCharacter()->getTalkTextHolder()->getChildrenCount(), 0u);
    post(Notify::kRestart);
    // The first five entries belong to the run and go back to their start; the other six must keep
    // the values set above.
    const struct {
        const char* key;
        engine::Value value;
    } after[] = {
        {"sim_main_character_key", engine::Value("1")},
        {"sim_main_character_level", engine::Value(1)},
        {"sim_current_exp", engine::Value(0)},
        {"sim_now_game_cleared", engine::Value(false)},
        {"sim_evolution_choiced", engine::Value(0)},
        {"sim_open_substory", engine::Value(33)},
        {"sim_open_story_sub_evolution_4b_33", engine::Value(true)},
        {"sim_have_main_character_4b", engine::Value(true)},
        {"simExpAppear", engine::Value(3)},
        {"sim_total_game_clear", engine::Value(1)},
        {"sim_point", engine::Value(55)},
    };
    // Reads the store by key and not through DataManager, so a value saved under a different key
    // is noticed here.
    for (const auto& a : after) EXPECT_EQ(store().getValueForKey(a.key), a.value) << a.key;
    EXPECT_FALSE(g->isEventRunning());
    EXPECT_EQ(expText(), "EXP 0 / 60 P");
    EXPECT_EQ(g->getMainCharacter()->getTalkTextHolder()->getChildrenCount(), 0u);
}

// A share gives the form's present of 3, and a second one gives it again, so two shares leave 6.
TEST_F(Progression, LevelUpShareGivesItsPresentEachTime) {
    enter("6a", 6, 0);  // "level_up_present_count" 3
    for (int share = 1; share <= 2; ++share) post(Notify::kSnsShareLevelUp);
    EXPECT_EQ(data()->isItemExpAppear(), 6);
    EXPECT_EQ(logs.count("シェアしました！:3個付与"), 2u);
    auto events = host->callsOf("trackEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Ext::describe(events[0]), "trackEvent(\"SnsShare\", \"LevelUpShare\", \"charaKey__6a\")");
    int dialogs = 0;
    // The presents are counted by type and text key, so a dialog of another kind in the container
    // does not disturb the number.
    for (engine::Node* d : g->getDialogContainer()->getChildren())
        if (auto* general = dynamic_cast<GeneralDialog*>(d);
            general && general->getTextKey().asString() == "quest_item_present")
            ++dialogs;
    EXPECT_EQ(dialogs, 2);
}

// Changes one condition at a time: level 3 on an empty field asks for a video, the same level with
// prey does not, and an empty field at level 2 does not.
TEST_F(Progression, VideoIsAskedForOnlyOnAnEmptyFieldAboveLevelTwo) {
    const struct {
        const char* form;
        int level;
        bool prey;
        bool asked;
    } cases[] = {{"3", 3, false, true}, {"3", 3, true, false}, {"2", 2, false, false}};
    // Every draw hits; no network has a video ready, so an offer asks for the fallback one.
    Ads::AdManager::getInstance().setConfiguration({nullptr, [](const char*, int) { return 100; }});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.prey ? " with prey" : ""));
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        logs.clear();
        enter(c.form, c.level, 0);
        if (c.prey) {
            // Put in by hand under the enemy tag, so that the field is occupied when the item is
            // collected.
            auto* prey = EnemyCharacter::create();
            prey->setPosition(100, 300);
            g->addChild(prey, kZField, kTagEnemy);
        }
        collect();
        // The request's log line stands for the offer, so its absence is what the two quiet cases
        // check.
        EXPECT_EQ(logs.contains("AdManager::initMovieAd videoOrder[video_2]"), c.asked);
    }
}

// Content with faults an author can make (script keys the conversation file lacks, a threshold
// of 0, an ending key of no ending) and what the shipped content does not use: two "POINT"
// candidates, a clear straight to the ending scene.
class ProgressionContent : public Progression {
protected:
    // Writes a small character list and a text file into a folder of the test and has the game
    // load them by its usual paths. The base's SetUp runs first, as the rest builds on the
    // fixture.
    void SetUp() override {
        Progression::SetUp();
        auto& files = engine::FileUtils::getInstance();
        const std::string root = (dir / "content").string();
        std::filesystem::create_directories(root + "/gameInfo");
        std::filesystem::create_directories(root + "/text");
        // Builds one character entry. The key also serves as the name, and infos holds what
        // differs between the forms.
        auto record = [](const char* key, int level, int no, engine::ValueMap infos) {
            return engine::Value(engine::ValueMap{{"key", engine::Value(key)},
                                                  {"level", engine::Value(level)},
                                                  {"no", engine::Value(no)},
                                                  {"name", engine::Value(key)},
                                                  {"MainGameInfos", engine::Value(std::move(infos))}});
        };
        // Takes the list by value, so each map can be moved into the engine's vector.
        auto candidates = [](std::vector<engine::ValueMap> list) {
            engine::ValueVector out;
            for (auto& m : list) out.push_back(engine::Value(std::move(m)));
            return engine::Value(std::move(out));
        };
        // "x", "z" and "w" serve the test of the absent talks, "s1" and "s3" the one of the scene
        // clear. "y" and "v" are named as candidates but have no entry of their own.
        engine::ValueVector forms{
            record("x", 2, 1,
                   {{"evolutionNecessaryPoint", engine::Value(30)},
                    {"evolutionDeterminationMethod", engine::Value("POINT")},
                    {"evolutionOfTalkBefore", engine::Value(true)},
                    {"evolutionCandidate", candidates({{{"characterKey", engine::Value("y")}},
                                                       {{"condition", engine::Value(1)}},
                                                       {{"characterKey", engine::Value("z")}}})}}),
            record("z", 3, 2,
                   {{"evolutionNecessaryPoint", engine::Value(0)},
                    {"evolutionDeterminationMethod", engine::Value("POINT")},
                    {"gameClear", engine::Value("TEXT_BOX")},
                    {"endingKey", engine::Value("gameclear_7c")}}),
            record("s1", 7, 4,
                   {{"evolutionNecessaryPoint", engine::Value(30)},
                    {"evolutionDeterminationMethod", engine::Value("POINT")},
                    {"gameClear", engine::Value("SCENE")},
                    {"endingKey", engine::Value("gameclear_9x")}}),
            record("s3", 7, 5,
                   {{"evolutionNecessaryPoint", engine::Value(30)},
                    {"evolutionDeterminationMethod", engine::Value("POINT")},
                    {"gameClear", engine::Value("SCENE")},
                    {"endingKey", engine::Value("gameclear_7c")}}),
            record("w", 3, 3,
                   {{"evolutionNecessaryPoint", engine::Value(30)},
                    {"evolutionDeterminationMethod", engine::Value("CHOICE_TALK")},
                    {"evolutionCandidate",
                     candidates({{{"characterKey", engine::Value("v")}, {"condition", engine::Value(1)}}})}}),
        };
        ASSERT_TRUE(files.writeValueMapToFile(engine::ValueMap{{"MainCharacters", engine::Value(std::move(forms))}},
                                              root + "/gameInfo/AllCharacters.plist"));
        ASSERT_TRUE(files.writeValueMapToFile(engine::ValueMap{{"charaIllustType", engine::Value(engine::ValueMap{})}},
                                              root + "/text/commText.plist"));
        // The order matters: the written folder comes first, so its two files win over built ones
        // of the same path, while other resources are still found in the built folder.
        files.setSearchPaths({root, engine::builtResourceDir()});
    }
};

// Meets four absent talks in turn: a sub-story, one before an evolution, one of a game clear and
// one of a choice. Each must be passed as if it had ended, or the field would stay held up by its
// event.
TEST_F(ProgressionContent, MissingTalksAreLoggedAndTheFlowGoesOn) {
    // Sub-story: marked, and the next item gives experience again.
    enter("x", 2, 9);
    // 9 + 3 = 12 is 40 % of 30, past the mark at 33 %.
    collect();
    EXPECT_TRUE(logs.contains("no conversation \"sub_evolution_x_33\""));
    EXPECT_EQ(data()->openedSubStory(), 33);
    EXPECT_FALSE(g->isEventRunning());
    // 12 + 3 = 15 is 50 %, short of the next mark, so just the experience moves.
    collect();
    EXPECT_EQ(data()->getCurrentExp(), 15);
    // Before-evolution talk absent: straight to the evolution, into the last candidate with a key.
    data()->setExp(27);
    // 27 + 3 = 30 reaches the threshold. "z" wins over the earlier "y", and the entry between them
    // has a condition but no key.
    collect();
    EXPECT_EQ(data()->getMainCharacterKey().asString(), "z");
    EXPECT_EQ(data()->getMainCharacterLevel(), 3);
    press<EvolutionDialog>("closeButton");
    // A threshold of 0: the first item fills the bar (99.9 %) and the game clear's talk is absent.
    collect();
    // With a threshold of 0 there is no share to compute from the 3 points, and the bar stands at
    // 99.9.
    EXPECT_FLOAT_EQ(g->getMenuLayer()->getStatusExpProgress()->getPercentage(), 99.9f);
    EXPECT_TRUE(logs.contains("no conversation \"gameclear_z\""));
    EXPECT_TRUE(logs.contains("__textBoxEvolutionBefore"));
    EXPECT_TRUE(data()->isNowGameCleared());
    EXPECT_TRUE(menuShown());
    // A choice talk absent: the evolution goes on at once.
    engine::Director::getInstance().reset();
    engine::NotificationCenter::getInstance().clear();
    enter("w", 3, 27);
    collect();
    // Sets the answer and names its talk directly, in place of a tap on the question; 1 is the
    // condition of the form's one candidate, "v".
    data()->setEvolutionChoiced(1);
    g->__getLvupString("evolution_w_1");
    EXPECT_EQ(talkKey(), "");
    EXPECT_EQ(data()->getMainCharacterKey().asString(), "v");
    // The level rises from 3 to 4 although "v" has no entry in this content.
    EXPECT_EQ(data()->getMainCharacterLevel(), 4);
}

// A "SCENE" clear opens the ending without a talk. The number comes from the key: "gameclear_7c"
// gives 3, and "gameclear_9x", which belongs to no ending, gives 1.
TEST_F(ProgressionContent, ASceneClearGoesToTheEndingOfItsKey) {
    const struct {
        const char* form;
        const char* endingKey;
        int ending;
    } cases[] = {{"s3", "gameclear_7c", 3}, {"s1", "gameclear_9x", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        logs.clear();
        // The first case leaves the flag set, and with it set the second clear would not be
        // carried out.
        data()->setNowGameCleared(false);
        enter(c.form, 7, 27);
        engine::RefPtr<MainGame> cleared(g);
        collect();
        // The key is recorded as opened just as it stands, even the one that belongs to no ending.
        EXPECT_TRUE(data()->isOpenEnding(c.endingKey));
        EXPECT_EQ(talkKey(), "");
        ASSERT_NO_FATAL_FAILURE(playEndingAfterClear(c.ending));
        EXPECT_NE(dialog<RestartDialog>(), nullptr);
        EXPECT_EQ(data()->getMainCharacterKey().asString(), c.form);  // the clear keeps form and level
        EXPECT_EQ(data()->getMainCharacterLevel(), 7);
    }
}

}  // namespace
