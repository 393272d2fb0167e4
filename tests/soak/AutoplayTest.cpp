#include "game/GameFixture.h"

#include "Classes/Autoplay.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/GameItems/SubMessage.h"
#include "Classes/Loading.h"
#include "Classes/MainGame.h"

namespace {

class AutoplayDialogs : public GameTest {
protected:
    void TearDown() override {
        Autoplay::getInstance().stop();
        GameTest::TearDown();
    }
};

// A dialog left open stops the autoplayer for the rest of the run: every later act only taps at
// it. The message shown after ten taps on the reservation item closes only by its button.
TEST_F(AutoplayDialogs, ClosesMessagesByTapAndByTheirCloseButton) {
    auto* data = common::DataManager::getInstance();
    data->setMainCharacterLevel(2);
    // A countdown just started: no prey come while the dialog is open.
    data->setEnemyPrevSummonsTime(common::CommFunc::getNowTime());
    runScene(MainGame::createScene());
    MainGame* game = MainGame::getRunning();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(runUntil([&] { return game->isTouchReady(); }, 1.0));

    for (bool closeButtonMode : {false, true}) {
        SCOPED_TRACE(closeButtonMode ? "close button" : "tap to close");
        ASSERT_TRUE(ModalLayer::open(GeneralDialogCreator::createLayer("review_item_present", closeButtonMode)));
        ASSERT_EQ(game->getDialogContainer()->getChildrenCount(), 1u);
        Autoplay::getInstance().start();
        EXPECT_TRUE(runUntil([&] { return game->getDialogContainer()->getChildrenCount() == 0; }, 3.0));
        Autoplay::getInstance().stop();
    }
}

// A fresh install: the loading screen hands over to the opening and the first start, and the
// player reads the opening, taps through the welcome conversation and gets through
// the tutorial by its own taps (the text box, the prey, the items, the tutorial button, the help
// overlay) and then plays on, collecting more.
TEST_F(AutoplayDialogs, GetsThroughTheTutorialFromAFreshStoreAndPlaysOn) {
    engine::Random::getInstance().seed(1);
    runScene(Loading::createScene());
    Autoplay::getInstance().start();
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 180.0));
    MainGame* game = MainGame::getRunning();
    ASSERT_TRUE(runUntil([&] { return game->getSubMessage() && game->getSubMessage()->getTutorialStep() > 0; }, 120.0));
    ASSERT_TRUE(runUntil(
        [&] {
            return game->getSubMessage()->getTutorialStep() == SubMessage::kLastStep &&
                   game->getDialogContainer()->getChildrenCount() == 0;
        },
        120.0));
    EXPECT_FALSE(game->getSubMessage()->isVisible());
    auto* data = common::DataManager::getInstance();
    const int collected = data->getTotalExpItem();
    seconds(60);
    EXPECT_GT(data->getTotalExpItem(), collected);
    EXPECT_GT(Autoplay::getInstance().getTaps(), 0);
}

}  // namespace
