// The restart question: one press from the settings, two after a game clear, a cancel that posts
// nothing, what the store keeps and resets when the main scene restarts the run, and what the
// dialog lets go of.
#include "DialogFixture.h"

#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/PointManager.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/RestartDialogCreator.h"

using namespace dialogs_test;

namespace {

// Fixture that stands in for the listener of the restart notification. The dialog itself only asks
// and posts; restarts counts the posts, and no data is reset unless a test adds an observer that
// does so.
class RestartDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The observer is registered under this and its lambda captures this, so TearDown has to
        // remove it before the fixture goes away.
        engine::NotificationCenter::getInstance().addObserver(this, Notify::kRestart, nullptr,
                                                              [this](engine::Ref*) { ++restarts; });
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        DialogTest::TearDown();
    }
    // Passing 0 asks for the two-press question, non-zero for the single press. The returned
    // RefPtr keeps the dialog alive after it closes, which is what allows a test to check that
    // getParent() has become null.
    engine::RefPtr<RestartDialog> opened(int singleStep) {
        engine::RefPtr<RestartDialog> d(RestartDialogCreator::createLayer(singleStep));
        EXPECT_TRUE(ModalLayer::open(d));
        seconds(0.3);
        EXPECT_TRUE(d->isReady());
        return d;
    }
    static engine::Node* button(RestartDialog* d, const char* name) { return d->getDialogBase()->getChildByName(name); }

    int restarts = 0;
};

struct StepCase {
    const char* name;
    int singleStep;
    int pressesToConfirm;
};

class RestartSteps : public RestartDialogTest, public ::testing::WithParamInterface<StepCase> {};

// With singleStep 0 the cleared question shows first, the first press swaps it for the plain one,
// and the second press posts and closes. With singleStep 1 the plain question is there from the
// start and one press is enough.
TEST_P(RestartSteps, ConfirmsAfterItsPressesAndPostsOnce) {
    const StepCase& c = GetParam();
    engine::RefPtr<RestartDialog> d = opened(c.singleStep);
    ASSERT_NE(d->getConfirmText(), nullptr);
    ASSERT_NE(d->getClearedConfirmText(), nullptr);
    EXPECT_EQ(d->getClearedConfirmText()->isVisible(), c.singleStep == 0);
    EXPECT_EQ(d->getConfirmText()->isVisible(), c.singleStep != 0);

    // Runs for the presses before the last: no round for pressesToConfirm 1, one round for 2.
    for (int press = 1; press < c.pressesToConfirm; ++press) {
        tap(button(d, "restart"));
        frames(1);
        EXPECT_EQ(d->getParent(), container) << "the cleared question gives way and the dialog stays";
        EXPECT_FALSE(d->getClearedConfirmText()->isVisible());
        EXPECT_TRUE(d->getConfirmText()->isVisible());
        EXPECT_EQ(restarts, 0);
    }
    tap(button(d, "restart"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(d->getParent(), nullptr);
    // The vector holds pressesToConfirm copies of the button sound, so each press must click
    // exactly once.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>(c.pressesToConfirm, "Sounds/button00.mp3"));
    // Two more frames show that nothing posts a second time after the dialog has closed.
    frames(2);
    EXPECT_EQ(restarts, 1);
}

// The name field becomes part of the test's name, so it must be unique in this list and hold only
// characters that GoogleTest accepts there, with no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, RestartSteps,
                         ::testing::Values(StepCase{"FromTheSettings", 1, 1}, StepCase{"AfterAGameClear", 0, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RestartDialogTest, CancelClosesWithoutPostingAndTheDialogTakesEveryTouch) {
    engine::RefPtr<RestartDialog> d = opened(0);
    // Both field points are tapped while the dialog is open and neither may count. The tap at
    // point 1 after the cancel does count, which proves that the field was listening and that the
    // dialog had been taking the touches.
    tapField(1);
    tapField(0);
    EXPECT_EQ(fieldTaps, (std::vector<int>{0, 0}));
    EXPECT_EQ(d->getParent(), container);
    tap(button(d, "cancel"));
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/cancell.mp3"});
    frames(2);
    EXPECT_EQ(restarts, 0);
    tapField(1);
    EXPECT_EQ(fieldTaps, (std::vector<int>{0, 1}));
}

TEST_F(RestartDialogTest, TheRestartResetsTheRunAndKeepsEverythingCollected) {
    auto& data = *common::DataManager::getInstance();
    // Each value is set away from what a restart would leave, so a reset and a kept value cannot
    // be confused. The first five belong to the current run and must go back; the rest, from the
    // points on, must survive.
    data.setMainCharacterKey(engine::Value(std::string("5a")));
    data.setMainCharacterLevel(7);
    data.setExp(42);
    data.setNowGameCleared(true);
    data.setEvolutionChoiced(2);
    common::PointManager::setAddPoint(300);
    data.addItemExpAppear(2);
    data.addItemEnemyAppear(3);
    data.setOpenStory("story_3", true);
    data.setOpenEnding("gameclear_7a", true);
    data.setHaveMainCharacter("5a", true);
    data.setHaveEnemy("rare_a", true);
    data.addTotalGameClear();
    data.setBatchList("story_3", true);
    data.setOpenSubStory(66);
    data.setBgmEnable(false);
    data.setReviewed(true);

    // The main scene's part: the store side of the reset.
    engine::NotificationCenter::getInstance().addObserver(&data, Notify::kRestart, nullptr,
                                                          [&data](engine::Ref*) { data.restartRun(); });
    engine::RefPtr<RestartDialog> d = opened(1);
    tap(button(d, "restart"));
    // The data manager is a singleton that outlives the test, and this observer is registered
    // under it, so the fixture's own clean-up would not remove it. Left in place, it would reset
    // the store whenever a later test posts a restart.
    engine::NotificationCenter::getInstance().removeAllObservers(&data);

    // Form 5a at level 7 with 42 experience goes back to form 1 at level 1 with none.
    EXPECT_EQ(data.getMainCharacterKey().asString(), "1");
    EXPECT_EQ(data.getMainCharacterLevel(), 1);
    EXPECT_EQ(data.getCurrentExp(), 0);
    EXPECT_FALSE(data.isNowGameCleared());
    EXPECT_EQ(data.getEvolutionChoiced(), 0);

    EXPECT_EQ(common::PointManager::getPoint(), 300);
    // Despite its name this returns a count, here the 2 lanterns added above.
    EXPECT_EQ(data.isItemExpAppear(), 2);
    EXPECT_EQ(data.isItemEnemyAppear(), 3);
    EXPECT_TRUE(data.openedStory("story_3"));
    EXPECT_TRUE(data.isOpenEnding("gameclear_7a"));
    EXPECT_TRUE(data.haveMainCharacter("5a"));
    EXPECT_TRUE(data.haveEnemy("rare_a"));
    EXPECT_EQ(data.getTotalGameClear(), 1);
    EXPECT_TRUE(data.isBatchList("story_3"));
    EXPECT_EQ(data.openedSubStory(), 66);
    EXPECT_FALSE(data.isBgmEnable());
    EXPECT_TRUE(data.isReviewed());
}

TEST_F(RestartDialogTest, DestroyedItDropsItsSheetAndTheFramePicture) {
    {
        // Held in an inner scope because opened() returns a counted reference: the sheet and
        // picture are let go when the dialog is destroyed, and that cannot happen while this
        // reference lives, even after the cancel.
        engine::RefPtr<RestartDialog> d = opened(1);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(RestartDialog::kSheet));
        EXPECT_NE(engine::TextureCache::getInstance().getTextureForKey(RestartDialog::kFramePicture), nullptr);
        tap(button(d, "cancel"));
        frames(1);
    }
    frames(1);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(RestartDialog::kSheet));
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(RestartDialog::kFramePicture), nullptr);
    // Looks up a single frame as well, to show that the sheet's frames have left the cache along
    // with its loaded mark.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("restart_btn.png"), nullptr);
    // A later one loads them again.
    engine::RefPtr<RestartDialog> again = opened(0);
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("restart_btn.png"), nullptr);
}

TEST_F(RestartDialogTest, AMessageClosingOverItLeavesItsFrameDrawn) {
    engine::RefPtr<RestartDialog> d = opened(0);
    // Kept as a plain pointer purely for the comparison below. The open dialog's sprite must keep
    // the texture alive by itself once the cache has dropped it.
    engine::Texture2D* frame = d->getDialogBase()->getTexture();
    ASSERT_NE(frame, nullptr);
    {
        engine::RefPtr<GeneralDialog> note(GeneralDialogCreator::createLayer("quest_item_present"));
        ASSERT_TRUE(ModalLayer::open(note));
        seconds(0.3);
        tap({320, 300});  // closes the message, which drops the shared frame picture from the cache
        frames(1);
    }
    frames(1);
    EXPECT_EQ(d->getDialogBase()->getTexture(), frame) << "the open dialog keeps drawing its frame";
    EXPECT_EQ(d->getParent(), container);
    // Created after the cache lost the picture while the restart dialog is still open, so it has
    // to get a usable texture of its own, checked by a width above zero.
    engine::RefPtr<GeneralDialog> next(GeneralDialogCreator::createLayer("quest_item_present"));
    ASSERT_TRUE(ModalLayer::open(next));
    ASSERT_NE(next->getDialogBase()->getTexture(), nullptr) << "the next one loads it again";
    EXPECT_GT(next->getDialogBase()->getTexture()->getContentSize().width, 0);
}

}  // namespace

namespace {

// A dialog of no close path, over which Escape must do nothing.
class NoCloseDialog : public ModalLayer {
public:
    // The object goes to the autorelease pool, so a caller that needs it past the current frame
    // has to hold it or add it to a parent.
    static NoCloseDialog* create() {
        auto* d = new NoCloseDialog();
        d->init();
        d->autorelease();
        return d;
    }
};

}  // namespace

// Escape is the phone's back key: it runs the top dialog's own close path once it is open (the
// restart question's cancel, the message's close), one dialog a press, and nothing over a dialog
// without one or with nothing open.
TEST_F(RestartDialogTest, EscapeClosesTheTopDialogThroughItsOwnClosePath) {
    using engine::KeyCode;
    engine::RefPtr<RestartDialog> restart = opened(0);
    // Opened second, so the message is on top and the restart question must wait for its turn.
    engine::RefPtr<GeneralDialog> message(GeneralDialogCreator::createLayer("quest_not_clear"));
    ASSERT_TRUE(ModalLayer::open(message));
    frames(1);
    // True means that the key was taken, not that something closed: one frame after opening, the
    // message swallows the press and stays.
    EXPECT_TRUE(key(KeyCode::Escape));
    EXPECT_EQ(message->getParent(), container) << "too early: the message is still opening";
    seconds(0.3);
    EXPECT_TRUE(key(KeyCode::Escape));
    EXPECT_EQ(message->getParent(), nullptr);
    EXPECT_EQ(restart->getParent(), container);
    EXPECT_TRUE(key(KeyCode::Escape));
    EXPECT_EQ(restart->getParent(), nullptr);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/cancell.mp3", "Sounds/cancell.mp3"}));
    frames(2);
    EXPECT_EQ(restarts, 0);
    // With no dialog left the key is not taken, so it is free for whatever else handles it.
    EXPECT_FALSE(key(KeyCode::Escape));

    engine::RefPtr<NoCloseDialog> stuck(NoCloseDialog::create());
    container->addChild(stuck.get());
    // A dialog without a close path still takes the key, and takes Space as well, so neither
    // passes through to what lies beneath.
    EXPECT_TRUE(key(KeyCode::Escape));
    EXPECT_TRUE(key(KeyCode::Space));
    EXPECT_EQ(stuck->getParent(), container);
}
