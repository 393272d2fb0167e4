#include "game/GameFixture.h"

#include "Classes/Autoplay.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ModalLayer.h"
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

}  // namespace
