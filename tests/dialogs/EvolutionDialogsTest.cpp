// The evolution question and the evolution result on the dialog fixture, with the real scene
// files, question table, picture-book records and conversations: what an answer stores and
// reports and in which order, the backgrounds of a question asked over a scene, the result's
// still, present count, share and close, and the after-evolution conversation outliving the
// dialog that started it (run this suite under the asan preset).
#include "DialogFixture.h"

#include <string>
#include <vector>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/GameDialog/EvolutionChoiceDialogCreator.h"
#include "Classes/GameDialog/EvolutionDialogCreator.h"
#include "Classes/GameDialog/ReviewDialog.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/base/Log.h"
#include "engine/ui/MenuItem.h"

using namespace dialogs_test;
using common::DataManager;

namespace {

// Hears the evolution notifications in order, with what was stored when each arrived.
struct Heard {
    // The constant the observer was registered for, not anything read from the post, so one list
    // can hold all four notices in their order of arrival.
    std::string name;
    int tag = -1;          // the payload node's tag, or -1 without one
    int storedBranch = 0;  // getEvolutionChoiced() when it arrived
};

// An opener: the talk handler's target.
struct Opener : engine::Ref {
    // Keys in the order the dialog handed them over. The tests compare the whole list, so a second
    // call would fail them just as a missing one would.
    std::vector<std::string> talks;
    void onTalk(const std::string& key) { talks.push_back(key); }
};

// Shared ground for the question and the result: it records what the dialogs send to the host and
// to the notification center. The tests store a character, create and open a dialog, tap it, then
// compare the recorded lists as a whole, so an extra or reordered event fails as surely as a
// missing one.
class EvolutionDialogsTest : public DialogTest {
protected:
    // The base goes first because it resets the engine state. Bridge and observers are put in
    // place afterwards, before a test can create a dialog.
    void SetUp() override {
        DialogTest::SetUp();
        host = Ext::RecordingHostBridge::install();
        for (const char* name : {Notify::kEvolutionChoiced, Notify::kEvolutionDialogClose,
                                 Notify::kEvolutionAfterTalkEnd, Notify::kSnsShareLevelUp}) {
            // Each observer captures its own name by value. A payload that is null or no Node
            // leaves the cast null and is recorded with tag -1.
            engine::NotificationCenter::getInstance().addObserver(this, name, nullptr, [this, name](engine::Ref* o) {
                auto* node = dynamic_cast<engine::Node*>(o);
                // The stored branch is read inside the callback. Read after the tap, it could not
                // tell a branch stored before the post from one stored just after it.
                heard.push_back({name, node ? node->getTag() : -1, DataManager::getInstance()->getEvolutionChoiced()});
                // The comparison goes through std::string because both sides are character
                // pointers. Tests that never set pressed skip the sampling.
                if (name == std::string(Notify::kEvolutionChoiced) && pressed)
                    pressedVisibleAtPost = pressed->isVisible();
            });
        }
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they must be gone before it is destroyed. They go
        // before the base teardown, which resets the engine once more.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        Ext::HostBridge::install(nullptr);
        DialogTest::TearDown();
    }

    // Puts the character into the state a dialog will read, so it has to run before the dialog is
    // created. Branch 0 stands for no answer yet: the two answer buttons carry tags 1 and 2.
    static void store(const std::string& form, int level, int branch = 0) {
        DataManager* data = DataManager::getInstance();
        data->setMainCharacterKey(engine::Value(form));
        data->setMainCharacterLevel(level);
        data->setEvolutionChoiced(branch);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.name);
        return out;
    }
    // Opens a dialog and waits until its opening has finished. A failed ASSERT leaves only this
    // helper, not the test that called it. Tests that look at the opening itself call
    // ModalLayer::open directly, since this wait would skip past it.
    template <class D>
    void open(D* d) {
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(ModalLayer::open(d));
        seconds(1.2);  // both openings are over
    }
    // Searches depth first and returns the first match, testing a node before its own descendants.
    // The root's own name is not tested. A null root or an unknown name gives null.
    static engine::Node* child(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        for (engine::Node* c : root->getChildren()) {
            if (c->getName() == name) return c;
            if (engine::Node* found = child(c, name)) return found;
        }
        return nullptr;
    }
    Ext::RecordingHostBridge* host = nullptr;
    std::vector<Heard> heard;
    // The answer about to be tapped. It must be set before the tap, because the observer looks at
    // it while the notice is being posted.
    engine::Node* pressed = nullptr;
    // Starts as true, so a notice that never arrives leaves the value the test rejects.
    bool pressedVisibleAtPost = true;
};

// ---------------------------------------------------------------------------------------------
// The question

struct AnswerCase {
    const char* name;
    const char* form;
    // 0 takes the factory without a mode, whose dialog reports by notification. Any other value is
    // passed to the factory as the mode, and the answer then goes to the talk handler.
    int mode;
    // Index of the answer to tap, 0 or 1. The branch it stands for is one higher.
    int button;
    // Whether an opener is registered. The notification cases register one as well, to show that
    // it is not called there.
    bool handler;
};

class EvolutionAnswer : public EvolutionDialogsTest, public ::testing::WithParamInterface<AnswerCase> {};

// Follows one answer from the tap to the closed dialog. For TalkHandlerOverAScene, form 5a and
// button 0 give branch 1; that is stored, nothing is posted, and the opener receives
// "evolution_5a_1". In the notification cases the same steps end in one notice carrying the branch
// as its payload's tag.
TEST_P(EvolutionAnswer, StoresTheBranchBeforeReportingThenCloses) {
    const AnswerCase& c = GetParam();
    store(c.form, 3);
    // The RefPtr takes a reference of its own, so the one that came with new is given back on the
    // next line. From then on the opener lives as long as this pointer.
    engine::RefPtr<Opener> opener(new Opener);
    opener->release();
    EvolutionChoiceDialog* d = c.mode == 0 ? EvolutionChoiceDialogCreator::createLayer(3)
                                           : EvolutionChoiceDialogCreator::createLayer(3, c.mode);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getLevel(), 3);
    if (c.handler) d->setLvupStringHandler(opener.get(), &Opener::onTalk);
    // Closing takes the dialog out of its container. This reference keeps it alive for the checks
    // of its parent and its handler after the tap.
    engine::RefPtr<EvolutionChoiceDialog> held(d);
    open(d);

    // The question table's texts, or the scene file's for a form the table lacks.
    const engine::ValueMap q = common::GameData::evolutionQuestion(c.form);
    engine::ControlButton* button = d->getChoice(c.button);
    ASSERT_NE(button, nullptr);
    // The expected texts come from the same table the dialog reads, so rewording a question does
    // not break the test. Without an entry, the texts are those written in the scene file.
    if (!q.empty()) {
        EXPECT_EQ(d->getQuestionLabel()->getString(), q.at("question").asString());
        EXPECT_EQ(d->getChoice(0)->getTitleForState(engine::Control::State::NORMAL), q.at("choice0").asString());
        EXPECT_EQ(d->getChoice(1)->getTitleForState(engine::Control::State::NORMAL), q.at("choice1").asString());
    } else {
        EXPECT_EQ(d->getQuestionLabel()->getString(), "Which way will it grow?");
        EXPECT_EQ(button->getTitleForState(engine::Control::State::NORMAL), c.button == 0 ? "This way" : "That way");
    }
    engine::Label* label = d->getQuestionLabel();
    EXPECT_EQ(label->getBMFontFilePath(), "fonts/orvaneFont.fnt");
    EXPECT_FLOAT_EQ(label->getScale(), 0.75f);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 93);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_FLOAT_EQ(button->getTitleTTFSizeForState(engine::Control::State::NORMAL), 25);

    // Taps beside the answers do nothing, and reach nothing beneath.
    tapField(1);
    // A second point off the answers, high above the frame's middle. The dialog must stay attached
    // after both taps, and neither field button may count one.
    tap({320, 1100});
    EXPECT_EQ(d->getParent(), container);
    EXPECT_EQ(fieldTaps, (std::vector<int>{0, 0}));

    // Read from the button rather than assumed, then used for the stored value, the notice's tag
    // and the conversation key alike.
    const int branch = button->getTag();
    EXPECT_EQ(branch, c.button + 1) << "the answers stand for the branches of the form's candidates";
    // Set only now, just before the tap, so the observer can sample whether the button is already
    // hidden when the notice goes out.
    pressed = button;
    engine::LogCapture log;
    tap(button);

    EXPECT_EQ(DataManager::getInstance()->getEvolutionChoiced(), branch);
    EXPECT_FALSE(button->isVisible());
    // The list reaches back to the start of the test, so a single entry also shows that the taps
    // beside the answers made no sound.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/button00.mp3"}));
    EXPECT_EQ(d->getParent(), nullptr);
    // The two ways of reporting exclude each other: a notice leaves the opener's list empty, and a
    // talk handler leaves the list of notices empty.
    if (c.mode == 0) {
        ASSERT_EQ(names(), (std::vector<std::string>{Notify::kEvolutionChoiced}));
        EXPECT_EQ(heard[0].tag, branch);
        EXPECT_EQ(heard[0].storedBranch, branch) << "stored before the notice";
        EXPECT_FALSE(pressedVisibleAtPost);
        EXPECT_TRUE(opener->talks.empty());
    } else {
        EXPECT_TRUE(heard.empty());
        // Without a handler the answer is still stored and the dialog still closes, as checked
        // above. The only trace of the missing opener is the log line.
        if (c.handler)
            EXPECT_EQ(opener->talks,
                      (std::vector<std::string>{"evolution_" + std::string(c.form) + "_" + std::to_string(branch)}));
        else EXPECT_TRUE(log.contains("no talk handler"));
    }
    EXPECT_EQ(d->getLvupStringHandler().isSet(), false) << "the opener is let go when the dialog leaves";
}

// Both answers are tried in each way of reporting, since the branch is derived from the button.
// The trailing lambda makes the first field the test's name, so it must be unique and hold only
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, EvolutionAnswer,
                         ::testing::Values(AnswerCase{"NoticeFirstAnswer", "3", 0, 0, true},
                                           AnswerCase{"NoticeSecondAnswer", "3", 0, 1, true},
                                           AnswerCase{"TalkHandler", "3", 1, 1, true},
                                           AnswerCase{"TalkHandlerOverAScene", "5a", 1, 0, true},
                                           AnswerCase{"TalkWithoutHandler", "5b", 1, 1, false},
                                           AnswerCase{"FormWithoutQuestion", "1", 0, 1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Each text falls back on its own: the entry below has a question and a first answer but no second
// one, so only the second button keeps the scene file's words.
TEST_F(EvolutionDialogsTest, AnEntryWithoutAnAnswerKeepsTheSceneFilesAnswer) {
    // Written before the dialog is created, because the override folder is searched ahead of the
    // built resources.
    writeOverride(common::GameData::kEvolutionQuestion,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>charaKey_3</key>"
                  "<dict><key>question</key><string>Only a question</string><key>choice0</key><string>Yes</string>"
                  "</dict></dict></plist>");
    store("3", 3);
    EvolutionChoiceDialog* d = EvolutionChoiceDialogCreator::createLayer(3);
    engine::RefPtr<EvolutionChoiceDialog> held(d);
    open(d);
    EXPECT_EQ(d->getQuestionLabel()->getString(), "Only a question");
    EXPECT_EQ(d->getChoice(0)->getTitleForState(engine::Control::State::NORMAL), "Yes");
    EXPECT_EQ(d->getChoice(1)->getTitleForState(engine::Control::State::NORMAL), "That way");
}

TEST_F(EvolutionDialogsTest, TheOpeningFadesAndScalesTheFrameIn) {
    store("3", 3);
    EvolutionChoiceDialog* d = EvolutionChoiceDialogCreator::createLayer(3);
    engine::RefPtr<EvolutionChoiceDialog> held(d);
    // Opened directly, since the open() helper would wait until the fade and the scaling are over.
    ASSERT_TRUE(ModalLayer::open(d));
    frames(2);
    EXPECT_LT(d->getDialogBase()->getOpacity(), 255);
    EXPECT_LT(d->getDialogBase()->getScale(), 1.0f);
    // Together with the two frames above this outlasts the frame's opening, so both values must
    // have reached their exact ends.
    seconds(0.25);
    EXPECT_EQ(d->getDialogBase()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(d->getDialogBase()->getScale(), 1.0f);
    EXPECT_EQ(d->getQuestionLabel()->getDisplayedOpacity(), 255) << "the frame's opacity reaches its content";
}

struct BackgroundCase {
    const char* name;
    // Resource path handed to setBackground. It may name no file or be empty.
    const char* picture;
    // Whether the picture can be loaded, which decides between two added sprites and one.
    bool exists;
};

class EvolutionBackground : public EvolutionDialogsTest, public ::testing::WithParamInterface<BackgroundCase> {};

// The background is put on before the dialog opens. FormPicture must add two sprites, the picture
// and then the frame; MissingPicture and NoPicture must add the frame alone.
TEST_P(EvolutionBackground, ThePictureThenTheFrameCoverTheWindowFromItsTopLeft) {
    const BackgroundCase& c = GetParam();
    store("5a", 5);
    EvolutionChoiceDialog* d =
        EvolutionChoiceDialogCreator::createLayer(5, EvolutionChoiceDialog::kReportByTalkHandler);
    ASSERT_NE(d, nullptr);
    engine::RefPtr<EvolutionChoiceDialog> held(d);
    // Counted before the call, so the check below can compare the growth of the child list with
    // the sprites found at z-order -1.
    const size_t before = d->getChildren().size();
    engine::LogCapture log;
    d->setBackground(c.picture);
    EXPECT_TRUE(log.contains("EvolutionChoiceDialog::setBackground"));

    std::vector<engine::Sprite*> added;
    for (engine::Node* n : d->getChildren())
        if (n->getLocalZOrder() == -1) added.push_back(dynamic_cast<engine::Sprite*>(n));
    // A new child at another z-order, or an old one already at -1, would upset this sum. It ties
    // the collected sprites to the ones setBackground added.
    ASSERT_EQ(d->getChildren().size(), before + added.size());
    std::vector<std::string> expected;
    if (c.exists) expected.push_back(c.picture);
    // Comes after the picture because the loop compares by position: the frame must follow the
    // picture among the children.
    expected.push_back(EvolutionChoiceDialog::kBackgroundFrame);
    ASSERT_EQ(added.size(), expected.size()) << "a missing picture is left out, the frame still goes on";
    const float top = engine::Director::getInstance().getWinSize().height;
    for (size_t i = 0; i < added.size(); ++i) {
        ASSERT_NE(added[i], nullptr);
        // Compares texture objects, not sizes, so a placeholder or a wrong picture cannot pass as
        // the expected one.
        EXPECT_EQ(added[i]->getTexture(), engine::TextureCache::getInstance().getTextureForKey(expected[i])) << i;
        // The anchor (0, 1) is a sprite's upper left corner. Placed at x 0 and the window's full
        // height, it makes the sprite start in the window's top left corner.
        EXPECT_EQ(added[i]->getAnchorPoint(), engine::Vec2(0, 1));
        EXPECT_EQ(added[i]->getPosition(), engine::Vec2(0, top));
    }
    open(d);
    EXPECT_EQ(d->getParent(), container);
}

INSTANTIATE_TEST_SUITE_P(Cases, EvolutionBackground,
                         ::testing::Values(BackgroundCase{"FormPicture", "ccbResources/TextBox/choice_bg_5a.png", true},
                                           BackgroundCase{"MissingPicture", "ccbResources/TextBox/no_such.png", false},
                                           BackgroundCase{"NoPicture", "", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// The result

struct EnterCase {
    const char* name;
    const char* form;
    const char* allCharactersEdit;  // replaces the first "from" with "to" ("from|to"), or null
    int presentCount;               // the tag presentItemCounts takes
    int visiblePresent;             // the tag of the one child shown, or 0 for none
    // Whether the still must be visible. It is false when its picture file or the whole record is
    // missing.
    bool still;
    // "Level_" followed by a number, with nothing after the underscore when the form has no
    // picture-book record.
    const char* analyticsAction;
    // Name and form key joined by an underscore, as in "Ember_4a". A form without a record leaves
    // both halves empty, so only "_" remains.
    const char* analyticsLabel;
};

class EvolutionEnter : public EvolutionDialogsTest, public ::testing::WithParamInterface<EnterCase> {};

// Runs the result from its first frame to its closing, for good and for damaged records. A missing
// picture or count may hide a child, but must not keep the dialog from opening, fading in, taking
// touches and closing.
TEST_P(EvolutionEnter, ShowsTheStillAndThePresentAndFadesIn) {
    const EnterCase& c = GetParam();
    if (c.allCharactersEdit) {
        const std::string edit = c.allCharactersEdit;
        // Splits at the first bar, so the text to be replaced must not contain one itself.
        const std::string from = edit.substr(0, edit.find('|')), to = edit.substr(edit.find('|') + 1);
        std::string table = readBuilt(common::GameData::kAllCharacters);
        // Stops the test when the built table no longer holds the text. Without this the replace
        // below would get npos as its position and throw.
        ASSERT_NE(table.find(from), std::string::npos);
        table.replace(table.find(from), from.size(), to);
        writeOverride(common::GameData::kAllCharacters, table);
    }
    // Level 4 is stored for every form, yet FirstForm expects "Level_1" and ThreePresents
    // "Level_6". The level in the analytics event is therefore not the stored one.
    store(c.form, 4);
    EvolutionDialog* d = EvolutionDialogCreator::createLayer(c.form);
    ASSERT_NE(d, nullptr);
    engine::RefPtr<EvolutionDialog> held(d);
    ASSERT_TRUE(ModalLayer::open(d));
    frames(1);
    // One frame into the fade the opacity must still be near 0 out of 255. This catches a dialog
    // that flashes up at full strength before fading.
    EXPECT_LT(d->getOpacity(), 40);
    EXPECT_LT(d->getDialogBase()->getDisplayedOpacity(), 40) << "the dialog's own fade reaches its frame";
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/levelup.mp3"}));
    EXPECT_EQ(host->callsOf("trackEvent"),
              (std::vector<Ext::RecordingHostBridge::Call>{
                  {"trackEvent",
                   {engine::Value("LevelUp"), engine::Value(c.analyticsAction), engine::Value(c.analyticsLabel)}}}));
    seconds(1.0);
    EXPECT_EQ(d->getOpacity(), 255);
    EXPECT_EQ(d->getDialogBase()->getDisplayedOpacity(), 255);

    engine::Sprite* still = d->getStillSprite();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->isVisible(), c.still);
    if (c.still) {
        EXPECT_EQ(still->getTexture(),
                  engine::TextureCache::getInstance().getTextureForKey(d->getStillPath().asString()));
        // The sprite has to take the size of the loaded picture, not keep the one the scene file
        // gave it.
        EXPECT_EQ(still->getContentSize(), still->getTexture()->getContentSize());
    }
    EXPECT_TRUE(d->getDialogBase()->isVisible());
    engine::Sprite* counts = d->getPresentItemCounts();
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->getTag(), c.presentCount);
    // Without children the loop below would check nothing and pass.
    ASSERT_FALSE(counts->getChildren().empty());
    // Shows exactly the child whose tag equals the count. With a count of 7, which no child
    // carries, or 0 for a missing record, all of them must be hidden.
    for (engine::Node* n : counts->getChildren())
        EXPECT_EQ(n->isVisible(), n->getTag() == c.visiblePresent) << n->getTag();

    // It takes every touch: nothing on the field beneath reacts.
    tapField(0);
    tapField(1);
    EXPECT_EQ(fieldTaps, (std::vector<int>{0, 0}));
    EXPECT_EQ(d->getParent(), container);

    // Whatever the record held, the dialog closes the ordinary way.
    tap(child(d, "closeButton"));
    EXPECT_EQ(d->getParent(), nullptr);
    // The branch was stored as 0, so no after-evolution conversation starts and both notices
    // arrive within the tap.
    EXPECT_EQ(names(), (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));
}

// The edited cases change a copy of the real table, so everything except the one edited value
// stays as shipped. The search text has to match the table's line break and tabs exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvolutionEnter,
    ::testing::Values(EnterCase{"FirstForm", "1", nullptr, 1, 1, true, "Level_1", "Spark_1"},
                      EnterCase{"Ember", "4a", nullptr, 2, 2, true, "Level_4", "Ember_4a"},
                      EnterCase{"ThreePresents", "6a", nullptr, 3, 3, true, "Level_6", "Crimson Muse_6a"},
                      EnterCase{"CountNoChildCarries", "1",
                                "<key>level_up_present_count</key>\n\t\t\t\t<integer>1</integer>|"
                                "<key>level_up_present_count</key><integer>7</integer>",
                                7, 0, true, "Level_1", "Spark_1"},
                      EnterCase{"MissingStill", "1",
                                "ccbResources/EvolutionDialog/form_1.png|ccbResources/EvolutionDialog/gone.png", 1, 1,
                                false, "Level_1", "Spark_1"},
                      EnterCase{"NoPictureBookRecord", "9z", nullptr, 0, 0, false, "Level_", "_"}),
    [](const auto& param) { return std::string(param.param.name); });

// Each tap opens the share dialog, but the present's notice comes once per dialog. The test checks
// its delay, then a second tap, then a dialog whose share was reported from outside.
TEST_F(EvolutionDialogsTest, OnlyTheFirstShareEarnsThePresent) {
    store("4a", 4);
    EvolutionDialog* d = EvolutionDialogCreator::createLayer("4a");
    engine::RefPtr<EvolutionDialog> held(d);
    open(d);
    host->clear();
    engine::Node* share = child(d, "shareBtn");
    ASSERT_NE(share, nullptr);
    engine::LogCapture log;
    tap(share);
    const std::string text = std::string("Teen romance app “Velmira Nights” \n【Android】") +
                             engine::buildSetting(engine::BuildSetting::ShortLinkAndroid) + " \n 【iOS】" +
                             engine::buildSetting(engine::BuildSetting::ShortLinkIos) + " \n  #otomegame";
    const Ext::RecordingHostBridge::Call call{"showShareDialogJava",
                                              {engine::Value(text), engine::Value("line.android"),
                                               engine::Value("ccbResources/EvolutionDialog/form_4a.png")}};
    EXPECT_EQ(host->callsOf("showShareDialogJava"), (std::vector<Ext::RecordingHostBridge::Call>{call}));
    EXPECT_TRUE(log.contains("EvolutionDialog::__onSns tag[2]"));
    // The two waits of 0.2 s bracket the delay: nothing may have arrived after the first, and the
    // notice must be there after the second.
    seconds(0.2);
    EXPECT_TRUE(heard.empty()) << "the present comes 0.3 s after the share";
    seconds(0.2);
    EXPECT_EQ(names(), (std::vector<std::string>{Notify::kSnsShareLevelUp}));
    EXPECT_TRUE(log.contains("postShareLevelUpCallBack"));
    EXPECT_TRUE(d->isShared());

    tap(share);
    // Well past the delay, so a wrongly scheduled second notice would have arrived by now.
    seconds(1.0);
    EXPECT_EQ(host->callsOf("showShareDialogJava"), (std::vector<Ext::RecordingHostBridge::Call>{call, call}));
    EXPECT_EQ(names(), (std::vector<std::string>{Notify::kSnsShareLevelUp})) << "a second share earns nothing";

    // A share the main game reported first counts as the one that earned the present.
    EvolutionDialog* other = EvolutionDialogCreator::createLayer("4a");
    engine::RefPtr<EvolutionDialog> heldOther(other);
    open(other);
    // This call posts the second notice in the final list. The tap that follows must add none,
    // which keeps the total at two.
    common::CommFunc::postShareLevelUpCallBack();
    EXPECT_TRUE(other->isShared());
    tap(child(other, "shareBtn"));
    seconds(1.0);
    EXPECT_EQ(names(), (std::vector<std::string>{Notify::kSnsShareLevelUp, Notify::kSnsShareLevelUp}));
}

struct CloseCase {
    const char* name;
    const char* form;
    // The stored level. Together with the form it decides whether a conversation is found: form 4a
    // with branch 1 has one at level 4 and none at level 9.
    int level;
    // The stored answer, which becomes the last part of the conversation key.
    int branch;
    bool reviewed;
    bool talk;  // the after-evolution conversation plays
    // Whether closing leads to the review prompt instead of the notices.
    bool reviewDue;
};

class EvolutionClose : public EvolutionDialogsTest, public ::testing::WithParamInterface<CloseCase> {};

// Closing has three outcomes: the review prompt takes over and nothing is posted; both notices
// follow at once; or the second notice waits until a conversation has been read. AfterTalk takes
// the last path, with form 4a and branch 1 giving the key "evolution_4a_1".
TEST_P(EvolutionClose, PostsTheCloseThenTheAfterTalkEndOnce) {
    const CloseCase& c = GetParam();
    store(c.form, c.level, c.branch);
    // Set before isReviewDue() is asked and before the dialog closes, since both depend on it.
    DataManager::getInstance()->setReviewed(c.reviewed);
    EXPECT_EQ(EvolutionDialog::isReviewDue(), c.reviewDue);
    EvolutionDialog* d = EvolutionDialogCreator::createLayer(c.form);
    open(d);  // held by its container only: it is gone soon after it closes
    // Drops the level-up sound of the opening, so the next check sees only what the close button
    // plays.
    audio->clear();
    tap(child(d, "closeButton"));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/cancell.mp3"}));
    if (c.reviewDue) {
        // One child that is a ReviewDialog means the evolution dialog has already left the
        // container.
        ASSERT_EQ(container->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<ReviewDialog*>(container->getChildren().at(0)), nullptr);
        EXPECT_TRUE(names().empty()) << "the review prompt closes in the dialog's place";
        return;
    }
    EXPECT_EQ(container->getChildrenCount(), 0u);
    if (!c.talk) {
        EXPECT_EQ(names(), (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));
        EXPECT_EQ(talk(), nullptr);
        return;
    }
    // The end notice must still be missing here. It belongs to the end of the conversation, not to
    // the closing of the dialog.
    EXPECT_EQ(names(), (std::vector<std::string>{Notify::kEvolutionDialogClose}));
    Typewriter::TypewriterLayer* t = talk();
    ASSERT_NE(t, nullptr);
    const std::string key = "evolution_" + std::string(c.form) + "_" + std::to_string(c.branch);
    EXPECT_EQ(t->getKey(), key);
    EXPECT_EQ(t->getLocalZOrder(), MainGameContract::kZTalkLayer);
    EXPECT_TRUE(t->isDark());
    EXPECT_TRUE(DataManager::getInstance()->openedStory(key));
    const Ext::RecordingHostBridge::Call started{"trackEvent",
                                                 {engine::Value("Talk"), engine::Value(key), engine::Value("")}};
    // Only the last event is compared, because opening the result has already reported one of its
    // own.
    EXPECT_EQ(host->callsOf("trackEvent").back(), started);
    frames(3);  // the dialog is released while the conversation plays on
    readTalkToTheEnd();
    EXPECT_EQ(talk(), nullptr);
    // The list holds the end notice once, although the dialog that started the conversation has
    // long left its container.
    EXPECT_EQ(names(), (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));
}

// The review cases differ from each other only in the reviewed flag. AfterTalk shows that an
// unreviewed player at level 4 is not asked yet.
INSTANTIATE_TEST_SUITE_P(Cases, EvolutionClose,
                         ::testing::Values(CloseCase{"AfterTalk", "4a", 4, 1, false, true, false},
                                           CloseCase{"NoTalkForTheBranch", "4a", 4, 2, false, false, false},
                                           CloseCase{"TalkBeforeTheEvolution", "5a", 5, 1, true, false, false},
                                           CloseCase{"NoRecordForLevelAndForm", "4a", 9, 1, true, false, false},
                                           CloseCase{"ReviewDueAtLevelFive", "5a", 5, 1, false, false, true},
                                           CloseCase{"ReviewedAtLevelFive", "5a", 5, 1, true, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
