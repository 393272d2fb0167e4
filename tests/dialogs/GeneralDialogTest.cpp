// GeneralDialog and the ModalLayer rules it stands on: where dialogs go, what they do to touches,
// the text rules, the opening gate, the close button, and what a destroyed dialog lets go of.
#include "DialogFixture.h"

#include <string>

#include "Classes/Common/GameData.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/MainGameContract.h"
#include "engine/base/Log.h"
#include "engine/scene/TransitionScene.h"

using namespace dialogs_test;
using engine::Vec2;

namespace {

// Helpers for opening a GeneralDialog and reaching its parts. Tests that watch the 0.2 s opening
// rely on shown() stopping one frame into it.
class GeneralDialogTest : public DialogTest {
protected:
    // Held by the test, so its state can be read after it has closed.
    engine::RefPtr<GeneralDialog> shown(GeneralDialog* d) {
        engine::RefPtr<GeneralDialog> held(d);
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(ModalLayer::open(d));
        frames(1);
        return held;
    }
    // Gives null when the dialog has no base, so a test has to check the result before tapping it
    // where the base may be missing.
    static engine::Node* closeButton(GeneralDialog* d) {
        return d->getDialogBase() ? d->getDialogBase()->getChildByName("closeButton") : nullptr;
    }
    // Reads the table through the game's own loader. A missing key comes back as an empty text,
    // which the caller has to rule out before comparing.
    static std::string tableText(const std::string& key) {
        return common::GameData::loadMap(GeneralDialog::kTextTable)[key].asString();
    }
    const Vec2 kAnywhere{320, 300};
};

// Counts the taps that get through to the field. They must stay at zero while a dialog is open and
// go up again with the first tap after it has closed.
TEST_F(GeneralDialogTest, TakesEveryTouchUntilHiddenAndTheTopDialogIsAskedFirst) {
    engine::RefPtr<GeneralDialog> d = shown(GeneralDialogCreator::createLayer("quest_not_clear"));
    tapField(1);  // during the opening: swallowed, and too early to close
    EXPECT_EQ(d->getParent(), container);
    seconds(0.3);
    tapField(0);  // reaches the dialog, which closes; not the button beneath
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(fieldTaps, (std::vector<int>{0, 0}));
    // The same point again, now without a dialog. It shows that the earlier zero came from the
    // swallowing and not from a tap that missed the button.
    tapField(0);
    EXPECT_EQ(fieldTaps, (std::vector<int>{1, 0}));

    // The second argument selects close-button mode. This dialog therefore stays open under taps
    // and serves as the lower one of the pair.
    engine::RefPtr<GeneralDialog> first = shown(GeneralDialogCreator::createLayer("review_item_present", true));
    engine::RefPtr<GeneralDialog> second = shown(GeneralDialogCreator::createLayer("quest_item_present"));
    seconds(0.5);
    tapField(0);
    EXPECT_EQ(second->getParent(), nullptr) << "the dialog shown last takes the tap";
    EXPECT_EQ(first->getParent(), container);
    tapField(0);
    EXPECT_EQ(first->getParent(), container) << "close-button mode ignores taps";
    EXPECT_EQ(fieldTaps, (std::vector<int>{1, 0}));
    // The dialog's own button is asked before the dialog's swallowing listener.
    ASSERT_NE(closeButton(first), nullptr);
    tap(closeButton(first));
    EXPECT_EQ(first->getParent(), nullptr);
    tapField(1);
    EXPECT_EQ(fieldTaps, (std::vector<int>{1, 1}));
}

TEST_F(GeneralDialogTest, ShowGoesIntoTheContainerAndShowPriorityOntoTheScene) {
    engine::RefPtr<GeneralDialog> normal = shown(GeneralDialogCreator::createLayer("tutorial_now"));
    // Not opened through shown(), which would put it into the container by the ordinary way.
    engine::RefPtr<GeneralDialog> priority(GeneralDialogCreator::createLayer("quest_item_present"));
    EXPECT_TRUE(ModalLayer::openPriority(priority));
    frames(1);
    EXPECT_EQ(normal->getParent(), container);
    EXPECT_EQ(container->getTag(), MainGameContract::kTagDialogContainer);
    // The container must lie above the menu layer, or dialogs in it would sit beneath the buttons
    // they are meant to cover.
    EXPECT_GT(container->getLocalZOrder(), menu->getLocalZOrder());
    EXPECT_EQ(priority->getParent(), scene);
    EXPECT_EQ(priority->getLocalZOrder(), MainGameContract::kPriorityDialogZOrder);
    EXPECT_GT(priority->getLocalZOrder(), game->getLocalZOrder());

    // Shown again: logged, left where it is.
    engine::LogCapture log;
    // Asks for the scene on purpose while the dialog sits in the container, so a wrong move would
    // show up as a changed parent.
    normal->showPriority();
    EXPECT_EQ(normal->getParent(), container);
    EXPECT_TRUE(log.contains("already attached"));
}

// While a fade runs, the running scene is the transition and not a game scene. A dialog opened
// then has to land in the incoming scene, or it would vanish with the old one.
TEST_F(GeneralDialogTest, ShowDuringAFadeGoesToTheSceneComingIn) {
    auto* next = engine::Scene::create();
    auto* nextGame = engine::Layer::create();
    // The incoming scene needs its own game layer and container under the contract's tags, since
    // those tags are how the container is found.
    next->addChild(nextGame, 0, MainGameContract::kGameLayerTag);
    auto* nextContainer = engine::Node::create();
    nextGame->addChild(nextContainer, MainGameContract::kZDialogContainer, MainGameContract::kTagDialogContainer);
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(1.0f, next));
    frames(2);
    // Makes sure the fade is really under way. Otherwise the test would pass without trying the
    // case it is about.
    ASSERT_TRUE(engine::Director::getInstance().getRunningScene()->isTransition());
    engine::RefPtr<GeneralDialog> d(GeneralDialogCreator::createLayer("quest_item_present"));
    EXPECT_TRUE(ModalLayer::open(d));
    EXPECT_EQ(d->getParent(), nextContainer);
    // Longer than the 1 s fade, so the incoming scene has taken over by the checks below.
    seconds(1.5);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), next);
    EXPECT_TRUE(d->isRunning());
}

// The notice must come after the dialog has been detached, so a receiver may open the next dialog
// without finding the old one still attached.
TEST_F(GeneralDialogTest, HideWithANamePostsOnceAfterLeaving) {
    engine::RefPtr<GeneralDialog> d = shown(GeneralDialogCreator::createLayer("quest_item_present"));
    struct Observer : engine::Ref {
        int posts = 0;
        // Starts as true, so the check fails if the notice never arrives.
        bool hadParent = true;
        // A dummy that is never dereferenced. It lets the test tell a null payload from a callback
        // that did not run.
        engine::Ref* payload = reinterpret_cast<engine::Ref*>(1);
        GeneralDialog* dialog = nullptr;
        void seen(engine::Ref* sender) {
            ++posts;
            payload = sender;
            hadParent = dialog->getParent() != nullptr;
        }
    } observer;
    observer.dialog = d;
    engine::NotificationCenter::getInstance().addObserver(&observer, &Observer::seen, "dialog_test_closed");
    d->hide("dialog_test_closed");
    // The observer lives on the stack, so it must be unregistered before the test returns.
    engine::NotificationCenter::getInstance().removeAllObservers(&observer);
    EXPECT_EQ(observer.posts, 1);
    EXPECT_EQ(observer.payload, nullptr);
    EXPECT_FALSE(observer.hadParent);
}

struct TextCase {
    const char* name;
    // Chooses the factory: true takes the one with a flag and a text, false the one with a table
    // key.
    bool givenTextFactory;
    const char* key;  // first factory
    bool useGiven;    // second factory
    const char* given;
    const char* tableOverride;  // extra table entry (key, then text) or null
    // Which of the three sources the label must show once the dialog has opened.
    enum { TableEntry, Given, SceneText } expect;
};

class GeneralDialogText : public GeneralDialogTest, public ::testing::WithParamInterface<TextCase> {};

// Creates the dialog, notes the scene file's text, opens it and compares the label. For
// TableHoldsTheGivenTextKey the given text is "unused", but an entry under the given-text key says
// "From the table", and that entry wins.
TEST_P(GeneralDialogText, TextComesFromTheTableThenTheGivenTextThenTheSceneFile) {
    const TextCase& c = GetParam();
    std::string expectedEntry;
    if (c.tableOverride) {
        std::string table = readBuilt(GeneralDialog::kTextTable);
        // Inserts the entry right behind the first "<dict>", which is 6 characters long, so it
        // lands at the top level of the table.
        table.replace(table.find("<dict>") + 6, 0,
                      std::string("\n<key>") + GeneralDialog::kGivenTextKey + "</key><string>" + c.tableOverride +
                          "</string>");
        writeOverride(GeneralDialog::kTextTable, table);
        expectedEntry = c.tableOverride;
    } else if (c.expect == TextCase::TableEntry) {
        expectedEntry = tableText(c.key);
        // An empty expectation would mean the key is not in the table, and the comparison below
        // would prove nothing.
        ASSERT_FALSE(expectedEntry.empty());
    }
    GeneralDialog* d = c.givenTextFactory ? GeneralDialogCreator::createLayer(c.useGiven, c.given)
                                          : GeneralDialogCreator::createLayer(c.key);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->getLabel(), nullptr);
    // Taken before the dialog opens, while the label still shows the scene file's text. It is the
    // expected value for the fallback cases.
    const std::string sceneText = d->getLabel()->getString();
    ASSERT_FALSE(sceneText.empty());
    shown(d);

    engine::Label* label = d->getLabel();
    switch (c.expect) {
    case TextCase::TableEntry: EXPECT_EQ(label->getString(), expectedEntry); break;
    case TextCase::Given: EXPECT_EQ(label->getString(), c.given); break;
    case TextCase::SceneText: EXPECT_EQ(label->getString(), sceneText); break;
    }
    // Guards against a table or given text that happens to equal the scene file's, which would
    // hide a text that was never set.
    if (c.expect != TextCase::SceneText) { EXPECT_NE(label->getString(), sceneText); }
    EXPECT_EQ(label->getBMFontFilePath(), "fonts/orvaneFont.fnt");
    EXPECT_FLOAT_EQ(label->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 42);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_GT(label->getStringLength(), 0);
}

// GivenTextFlagOff passes a text together with a false flag, so the text must be ignored and the
// scene file's words must stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralDialogText,
    ::testing::Values(
        TextCase{"KeyOfTheTable", false, "quest_not_clear", false, nullptr, nullptr, TextCase::TableEntry},
        TextCase{"GivenText", true, nullptr, true, "アイテム受け取り中", nullptr, TextCase::Given},
        TextCase{"UnknownKey", false, "no_such_message", false, nullptr, nullptr, TextCase::SceneText},
        TextCase{"GivenTextFlagOff", true, nullptr, false, "unused", nullptr, TextCase::SceneText},
        TextCase{"TableHoldsTheGivenTextKey", true, nullptr, true, "unused", "From the table", TextCase::TableEntry}),
    [](const auto& param) { return std::string(param.param.name); });

// Taps one dialog before and after its opening ends, then another in close-button mode. The first
// wait stays inside the 0.2 s opening; the second takes the total past it.
TEST_F(GeneralDialogTest, TapClosesOnlyOnceOpenedAndNeverInCloseButtonMode) {
    engine::RefPtr<GeneralDialog> d = shown(GeneralDialogCreator::createLayer("quest_item_present"));
    seconds(0.1);
    tap(kAnywhere);
    EXPECT_EQ(d->getParent(), container) << "a tap during the 0.2 s opening does nothing";
    EXPECT_FALSE(d->isReady());
    seconds(0.15);
    EXPECT_TRUE(d->isReady());
    EXPECT_FLOAT_EQ(d->getDialogBase()->getScale(), 1.0f);
    EXPECT_EQ(d->getDialogBase()->getOpacity(), 255);
    EXPECT_FALSE(closeButton(d)->isVisible());
    tap(kAnywhere);
    EXPECT_EQ(d->getParent(), nullptr);
    // Closing by a tap is silent. The sound checked at the end belongs to the close button alone.
    EXPECT_TRUE(effectsPlayed().empty());

    engine::RefPtr<GeneralDialog> withButton = shown(GeneralDialogCreator::createLayer("review_item_present", true));
    // Far past the opening, so the ignored tap that follows is due to the mode and not to the
    // dialog being unready.
    seconds(1.0);
    tap(kAnywhere);
    EXPECT_EQ(withButton->getParent(), container);
    ASSERT_TRUE(closeButton(withButton)->isVisible()) << "closeTimeline shows the close button";
    tap(closeButton(withButton));
    EXPECT_EQ(withButton->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/cancell.mp3"}));
}

// Closes one dialog while another of the same kind stays open. The closed one must give up its
// references and its cached pictures without spoiling the picture the other still draws.
TEST_F(GeneralDialogTest, ADestroyedDialogReleasesItsMembersAndItsPictures) {
    engine::RefPtr<GeneralDialog> below = shown(GeneralDialogCreator::createLayer("review_item_present", true));
    GeneralDialog* d = GeneralDialogCreator::createLayer("quest_item_present");  // not held here
    ASSERT_TRUE(ModalLayer::open(d));
    frames(1);
    // These two references outlive the dialog, so its members can be counted after it is gone.
    engine::RefPtr<engine::Label> label(d->getLabel());
    engine::RefPtr<engine::Sprite> base(d->getDialogBase());
    // The underscore keeps the name apart from the fixture's frames(), which is called further
    // down.
    auto& frames_ = engine::SpriteFrameCache::getInstance();
    // The picture and its frames must be cached now, or finding them gone later would say nothing.
    ASSERT_NE(frames_.findSpriteFrame("general_btn.png"), nullptr);
    ASSERT_NE(engine::TextureCache::getInstance().getTextureForKey(GeneralDialog::kFramePicture), nullptr);
    seconds(0.3);
    tap(kAnywhere);
    // Gives the engine time to let go of the closed dialog before the references are counted.
    frames(2);
    EXPECT_EQ(base->getParent(), nullptr) << "the dialog is gone";
    EXPECT_EQ(base->getReferenceCount(), 1u) << "only this test still holds the frame";
    // The frame is let go before the label is counted, so no reference the frame holds to its
    // children can add to the label's count.
    base.reset();
    EXPECT_EQ(label->getReferenceCount(), 1u) << "only this test still holds the label";
    EXPECT_EQ(frames_.findSpriteFrame("general_btn.png"), nullptr);
    EXPECT_EQ(frames_.findSpriteFrame("general_btn_on.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(GeneralDialog::kFramePicture), nullptr);
    // The dialog still open keeps drawing what the closed one dropped, and the next one loads it.
    EXPECT_EQ(below->getParent(), container);
    ASSERT_NE(below->getDialogBase()->getTexture(), nullptr);
    // The open dialog's sprite must still have its real picture, although the cache no longer
    // lists it.
    EXPECT_FALSE(below->getDialogBase()->isPlaceholder());
    // Creating another dialog has to load the pictures into the caches again. It is not opened,
    // since the factory alone must do this.
    GeneralDialog* next = GeneralDialogCreator::createLayer("quest_item_present");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(frames_.findSpriteFrame("general_btn.png"), nullptr);
    EXPECT_FALSE(next->getDialogBase()->isPlaceholder());
}

TEST_F(GeneralDialogTest, AnUnreadableSceneFileGivesNoDialogAndOpeningNothingDoesNothing) {
    // The layer's brace is never closed, so the reader must reject the file as a whole.
    writeOverride("ccbItems/GeneralDialog.ccbi", "Layer { class = GeneralDialog\n");
    engine::LogCapture log;
    GeneralDialog* d = GeneralDialogCreator::createLayer("quest_item_present");
    EXPECT_EQ(d, nullptr);
    EXPECT_TRUE(log.contains("ccbItems/GeneralDialog.ccbi: could not be read; no GeneralDialog"));
    EXPECT_FALSE(ModalLayer::open(d));
    // The other factory reads the same broken file and gives null too, so this covers the priority
    // way of opening as well.
    EXPECT_FALSE(ModalLayer::openPriority(GeneralDialogCreator::createLayer(true, "x")));
    // One message for each of the two failed openings.
    EXPECT_EQ(log.count("no dialog (its scene file could not be read)"), 2u);
    EXPECT_EQ(container->getChildrenCount(), 0u);
}

struct BrokenMember {
    const char* name;
    // Text in the scene file to be replaced, at its first occurrence only.
    const char* find;
    const char* replace;
    // Part of the message the binding of members must log for this damage.
    const char* logged;
};

class GeneralDialogBrokenMember : public GeneralDialogTest, public ::testing::WithParamInterface<BrokenMember> {};

// Damages one member in a copy of the scene file. The factory must still return a dialog, log the
// member, and leave it able to open and to close by a tap.
TEST_P(GeneralDialogBrokenMember, IsLoggedAndItsStepsAreSkipped) {
    std::string text = readBuilt("ccbItems/GeneralDialog.ccbi");
    const auto at = text.find(GetParam().find);
    // Stops when the scene file no longer contains the text, since replacing at npos would throw.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().find).size(), GetParam().replace);
    writeOverride("ccbItems/GeneralDialog.ccbi", text);

    // Starts before the factory runs, because the members are bound and reported there.
    engine::LogCapture log;
    engine::RefPtr<GeneralDialog> d(GeneralDialogCreator::createLayer("quest_not_clear"));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(log.contains(GetParam().logged)) << GetParam().logged;
    shown(d);
    seconds(0.3);
    tap(kAnywhere);
    EXPECT_EQ(d->getParent(), nullptr) << "the dialog still opens and closes";
}

// An empty replacement removes the member's line, so the name is never bound. The wrong-kind case
// keeps the name but changes the node's type, so the owner is offered a Sprite where it takes a
// Label.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralDialogBrokenMember,
    ::testing::Values(BrokenMember{"LabelMissing", "member = label", "", "no member \"label\" (Label)"},
                      BrokenMember{"LabelOfTheWrongKind", "Label label {", "Sprite label {", "the owner takes Label"},
                      BrokenMember{"BaseMissing", "member = dialogBase", "", "no member \"dialogBase\" (Sprite)"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
