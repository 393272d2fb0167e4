// The scratch card from the real menu: no life, no card; a life opens it and is spent; a
// card scratched and closed pays its prize on the field.
#include "GameFixture.h"

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/GameDialog/ScratchDialog.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"
#include "Classes/MainGameContract.h"

namespace {

class ScratchCard : public GameTest {
protected:
    static common::DataManager& data() { return *common::DataManager::getInstance(); }
    MainGame* enter() {
        data().setMainCharacterLevel(2);
        data().setEnemyPrevSummonsTime(common::CommFunc::getNowTime());  // a quiet field
        runScene(MainGame::createScene());
        seconds(0.5);
        return MainGame::getRunning();
    }
    // Returns the first scratch dialog among the container's direct children, or null when none is
    // open, which is what the case without lives expects.
    static ScratchDialog* card(MainGame* g) {
        engine::Node* container = g->getChildByTag(MainGameContract::kTagDialogContainer);
        for (engine::Node* c : container->getChildren())
            if (auto* d = dynamic_cast<ScratchDialog*>(c)) return d;
        return nullptr;
    }
};

// Taps the scratch button once each with 0, 1 and 5 lives. With 5, one life goes, 4 are left and
// the total of plays grows by 1; with 0, neither value moves.
TEST_F(ScratchCard, ALifeOpensTheCardAndIsSpentNoLifeOpensNothing) {
    struct Case {
        int lives;
        bool opens;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{5, true}}) {
        SCOPED_TRACE(c.lives);
        engine::Director::getInstance().reset();
        data().setScratchLife(c.lives);
        data().setScratchPrevPlayTime(common::CommFunc::getNowTime());  // none back yet
        const int plays = data().getTotalScratch();
        MainGame* g = enter();
        ASSERT_NE(g, nullptr);
        tap(g->getMenuLayer()->getScratchBaseBtn());
        frames(1);
        EXPECT_EQ(card(g) != nullptr, c.opens);
        EXPECT_EQ(data().getScratchLife(), c.opens ? c.lives - 1 : c.lives);
        EXPECT_EQ(data().getTotalScratch(), plays + (c.opens ? 1 : 0));
        // Below the full five lives a countdown to the next one must be running.
        if (c.opens) { EXPECT_TRUE(g->getMenuLayer()->isScratchCounting()); }
    }
}

TEST_F(ScratchCard, ACardScratchedAndClosedPaysItsPrizeOnTheField) {
    MainGame* g = enter();
    ASSERT_NE(g, nullptr);
    tap(g->getMenuLayer()->getScratchBaseBtn());
    seconds(0.5);
    ScratchDialog* d = card(g);
    ASSERT_NE(d, nullptr);
    // The square over the ten stones (every card has one): the rain is what is checked.
    int n = 1;
    while (n < ScratchDialog::kSquares && d->getPrizeUnder(n) != 10) ++n;
    // The loop also stops at the last square without looking at it, so the prize is confirmed
    // here.
    ASSERT_EQ(d->getPrizeUnder(n), 10);
    engine::Node* square = d->getSquare(n);
    // A node's position is relative to its parent, so the parent converts it to the coordinates
    // the swipe needs.
    const engine::Vec2 at = square->getParent()->convertToWorldSpace(square->getPosition());
    swipe(at + engine::Vec2(-40, 0), at + engine::Vec2(40, 0), 6);
    const int prize = d->getPrize();
    EXPECT_EQ(prize, 10);
    seconds(1.5);
    ASSERT_TRUE(d->getResults()->isVisible());
    // Both counts are taken before the card is closed, because closing is what brings the prize to
    // the field.
    const int items = g->getExpItemCount();
    const int bells = data().isItemExpAppear();
    tap(d->getDialogBase()->getChildByName("closeButton"));
    // Gives the prize time to arrive before the items are counted.
    seconds(4.0);
    EXPECT_EQ(card(g), nullptr);
    EXPECT_EQ(g->getExpItemCount(), items + prize);
    // The prize comes as items on the field, so this stored count stays as it was.
    EXPECT_EQ(data().isItemExpAppear(), bells);
}

}  // namespace
