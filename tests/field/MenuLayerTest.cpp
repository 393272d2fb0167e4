// The menu and status layer from its real scene file, on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/PointManager.h"
#include "Classes/GameDialog/GeneralDialog.h"
#include "Classes/GameDialog/PicBookDialog.h"
#include "Classes/GameDialog/RecommendDialog.h"
#include "Classes/GameDialog/SettingDialog.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGameContract.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "field/FieldFixture.h"

namespace {

using engine::Vec2;
using field_test::FieldTest;
using field_test::PostCounter;

common::DataManager& dm() { return *common::DataManager::getInstance(); }
int now() { return common::CommFunc::getNowTime(); }

// The digit a countdown picture shows, or -1.
int digitOf(engine::Sprite* sprite) {
    for (int d = 0; d <= 9; ++d) {
        auto* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame("emerge_nb" + std::to_string(d) + ".png");
        if (frame && sprite->isFrameDisplayed(frame)) return d;
    }
    return -1;
}

class Menu : public FieldTest {
protected:
    // A menu layer shown on the field, as the main game adds it.
    MenuLayer* show() {
        MenuLayer* layer = MenuLayer::create();
        EXPECT_NE(layer, nullptr);
        if (layer) field->addChild(layer, MainGameContract::kZMenuLayer, MainGameContract::kTagMenuLayer);
        return layer;
    }
    // Runs frames up to the next countdown tick (ticks come every 1.0 s of frame time).
    void toNextTick(MenuLayer* menu, int& remain) {
        const int before = menu->getAdventRemainSeconds();
        for (int i = 0; i < 70 && menu->getAdventRemainSeconds() == before && menu->isAdventCounting(); ++i) frames(1);
        remain = menu->getAdventRemainSeconds();
    }
    void press(engine::Node* button) { tap(button); }
    std::string digits(MenuLayer* menu) {
        return std::to_string(digitOf(menu->getAdventTensDigit())) +
               std::to_string(digitOf(menu->getAdventOnesDigit()));
    }
    // Both digits show the dimmed dash of a field where no countdown runs.
    static bool showsIdle(MenuLayer* menu) {
        auto* dash = engine::SpriteFrameCache::getInstance().findSpriteFrame(MenuLayer::kAdventIdleFrame);
        return dash && menu->getAdventTensDigit()->isFrameDisplayed(dash) &&
               menu->getAdventOnesDigit()->isFrameDisplayed(dash);
    }
};

TEST_F(Menu, FileBindsEveryMember) {
    engine::LogCapture log;
    MenuLayer* menu = show();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(log.contains("no member"));
    for (engine::Node* member : std::initializer_list<engine::Node*>{
             menu->getStatusBase(), menu->getAdventTensDigit(), menu->getAdventOnesDigit(),
             menu->getAdventTimeMinusBtn(), menu->getScratchBaseBtn(), menu->getReservationItemBtn(),
             menu->getStatusExpLabel(), menu->getScratchTimeLabel(), menu->getStatusLevelNo(), menu->getStatusItems(),
             menu->getScratchPoints(), menu->getAdventBase(), menu->getBadge(0), menu->getBadge(1), menu->getBadge(3)})
        EXPECT_NE(member, nullptr);
    EXPECT_EQ(menu->getScratchPoints()->getChildrenCount(), 5u);
    for (int tag = 0; tag <= 4; ++tag)
        EXPECT_NE(dynamic_cast<engine::ControlButton*>(menu->getChildByTag(tag)), nullptr);
}

TEST_F(Menu, CountdownShowsTwoDigitsAndSummonsAtZero) {
    MenuLayer* menu = show();
    // Shown with no countdown (a full field after time away): no number pretends to count.
    EXPECT_TRUE(showsIdle(menu));
    seconds(2);
    EXPECT_TRUE(showsIdle(menu));
    PostCounter summon(Notify::kEnemySummonStart);
    menu->adventStartCountDown(40);
    EXPECT_EQ(dm().getEnemyPrevSummonsTime(), now());
    EXPECT_EQ(digits(menu), "40");
    EXPECT_TRUE(menu->getAdventTimeMinusBtn()->isVisible());
    int remain = 40;
    toNextTick(menu, remain);
    EXPECT_EQ(remain, 39);
    EXPECT_EQ(digits(menu), "39");
    menu->adventStartCountDown(40);  // ignored while counting
    EXPECT_EQ(menu->getAdventRemainSeconds(), 39);
    while (remain > 9) toNextTick(menu, remain);
    EXPECT_EQ(digits(menu), "09");
    EXPECT_EQ(summon.count, 0);
    while (remain > 1) toNextTick(menu, remain);
    EXPECT_EQ(digits(menu), "01");
    while (menu->isAdventCounting()) toNextTick(menu, remain);
    // At zero the wave is on its way and nothing counts until the next prey touch.
    EXPECT_TRUE(showsIdle(menu));
    EXPECT_EQ(summon.count, 1);
    EXPECT_FALSE(menu->getAdventTimeMinusBtn()->isVisible());
    seconds(3);
    EXPECT_EQ(summon.count, 1);

    // A shorter start (the entry's catch-up) keeps the true start of the countdown, so a later
    // entry ends it at the same moment; it offers no -10 s.
    menu->adventStartCountDown(15);
    EXPECT_EQ(dm().getEnemyPrevSummonsTime(), now() - 25);
    EXPECT_EQ(digits(menu), "15");
    EXPECT_FALSE(menu->getAdventTimeMinusBtn()->isVisible());
}

TEST_F(Menu, CountdownCatchesUpTimeAwayAndIgnoresAClockSetBack) {
    MenuLayer* menu = show();
    menu->adventStartCountDown(40);
    int remain = 40;
    while (remain > 30) toNextTick(menu, remain);
    // 25 s pass before the next tick, 24 of them away, where no frame runs.
    away(24);
    toNextTick(menu, remain);
    EXPECT_EQ(remain, 5);
    EXPECT_EQ(digits(menu), "05");
    // The clock set back an hour: the tick counts one second.
    engine::Clock::getInstance().advance(-3600);
    toNextTick(menu, remain);
    EXPECT_EQ(remain, 4);
}

TEST_F(Menu, AppearAtOnceItemEndsTheCountdownWithAnItemWave) {
    MenuLayer* menu = show();
    PostCounter regular(Notify::kEnemySummonStart);
    PostCounter item(Notify::kEnemySummonItemStart);
    menu->adventStartCountDown(40);
    seconds(2);
    engine::NotificationCenter::getInstance().postNotification(Notify::kItemUseEnemyAppearCall);
    EXPECT_EQ(item.count, 1);
    EXPECT_FALSE(menu->isAdventCounting());
    // Also without a countdown running.
    engine::NotificationCenter::getInstance().postNotification(Notify::kItemUseEnemyAppearCall);
    EXPECT_EQ(item.count, 2);
    seconds(2);
    EXPECT_EQ(regular.count, 0);
}

TEST_F(Menu, MinusTenSecondsButton) {
    dm().setMainCharacterLevel(2);
    MenuLayer* menu = show();
    PostCounter summon(Notify::kEnemySummonStart);
    menu->adventStartCountDown(40);
    const int start = dm().getEnemyPrevSummonsTime();
    int remain = 40;
    while (remain > 7) toNextTick(menu, remain);
    press(menu->getAdventTimeMinusBtn());
    EXPECT_EQ(effects().back(), "Sounds/button01.mp3");
    EXPECT_FALSE(menu->getAdventTimeMinusBtn()->isVisible());
    EXPECT_EQ(dm().getEnemyPrevSummonsTime(), start - 10);
    ASSERT_EQ(dialogs->getChildrenCount(), 1u);  // offered from level 2
    EXPECT_NE(dynamic_cast<RecommendDialog*>(dialogs->getChildren().at(0)), nullptr);
    toNextTick(menu, remain);
    EXPECT_EQ(remain, 0);
    EXPECT_EQ(summon.count, 1);
    // Hidden, it does nothing.
    press(menu->getAdventTimeMinusBtn());
    EXPECT_EQ(dm().getEnemyPrevSummonsTime(), start - 10);
}

TEST_F(Menu, MinusTenSecondsOpensTheRecommendationExceptAtTheVeryStart) {
    struct Case {
        int level, clears;
        bool opens;
    } cases[] = {{1, 0, false}, {2, 0, true}, {1, 1, true}, {9, 3, true}};  // clears only grow
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.clears << " clears");
        dm().setMainCharacterLevel(c.level);
        while (dm().getTotalGameClear() < c.clears) dm().addTotalGameClear();
        MenuLayer* menu = show();
        menu->adventStartCountDown(40);
        press(menu->getAdventTimeMinusBtn());
        frames(1);
        EXPECT_EQ(dialogs->getChildrenCount(), c.opens ? 1u : 0u);
        if (c.opens) { EXPECT_NE(dynamic_cast<RecommendDialog*>(dialogs->getChildren().at(0)), nullptr); }
        dialogs->removeAllChildren();
        menu->removeFromParent();
        frames(1);
    }
}

TEST_F(Menu, ScratchLivesComeBackForWholeWindowsAway) {
    struct Case {
        int lives, away;  // lives stored, seconds since the window's start
        int livesAfter;   // after entry
        int countdown;    // seconds left to the next life, 0 when none runs
    } cases[] = {
        {2, 100, 2, 500}, {2, 599, 2, 1},  {2, 600, 3, 600}, {2, 1300, 4, 500},
        {4, 5000, 5, 0},  {0, 3000, 5, 0}, {5, 9000, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, " << c.away << " s away");
        dm().setScratchLife(c.lives);
        dm().setScratchPrevPlayTime(now() - c.away);
        MenuLayer* menu = show();
        EXPECT_EQ(dm().getScratchLife(), c.livesAfter);
        EXPECT_EQ(menu->isScratchCounting(), c.countdown > 0);
        if (c.countdown > 0) { EXPECT_EQ(menu->getScratchRemainSeconds(), c.countdown); }
        for (engine::Node* life : menu->getScratchPoints()->getChildren())
            EXPECT_EQ(life->isVisible(), life->getTag() <= c.livesAfter);
        menu->removeFromParent();
    }
    // A second scene a little later grants nothing again.
    dm().setScratchLife(2);
    dm().setScratchPrevPlayTime(now() - 1300);
    show()->removeFromParent();
    EXPECT_EQ(dm().getScratchLife(), 4);
    engine::Clock::getInstance().advance(10);
    MenuLayer* again = show();
    EXPECT_EQ(dm().getScratchLife(), 4);
    EXPECT_EQ(again->getScratchRemainSeconds(), 490);
}

TEST_F(Menu, ScratchCountdownThatSkipsZeroStillGrantsALife) {
    dm().setScratchLife(3);
    dm().setScratchPrevPlayTime(now() - 598);
    MenuLayer* menu = show();
    ASSERT_EQ(menu->getScratchRemainSeconds(), 2);
    seconds(1.0);
    EXPECT_EQ(menu->getScratchTimeLabel()->getString(), "00 : 01");
    // The next tick finds 3 s gone (a stalled frame): past zero, the life still comes.
    engine::Clock::getInstance().advance(2);
    seconds(1.0);
    EXPECT_EQ(dm().getScratchLife(), 4);
    EXPECT_TRUE(menu->isScratchCounting());
    EXPECT_EQ(menu->getScratchRemainSeconds(), 598);  // the 2 s beyond zero carried over
    EXPECT_EQ(menu->getScratchTimeLabel()->getString(), "09 : 58");
    // The last life: the label stops at "00 : 00" and the countdown ends.
    engine::Clock::getInstance().advance(597);
    seconds(1.0);
    EXPECT_EQ(dm().getScratchLife(), 5);
    EXPECT_FALSE(menu->isScratchCounting());
    EXPECT_EQ(menu->getScratchTimeLabel()->getString(), "00 : 00");
    seconds(3);
    EXPECT_EQ(menu->getScratchTimeLabel()->getString(), "00 : 00");
}

TEST_F(Menu, ScratchButtonWithoutLivesDoesNothing) {
    dm().setScratchLife(0);
    dm().setScratchPrevPlayTime(now());
    MenuLayer* menu = show();
    press(menu->getScratchBaseBtn());
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(dm().getScratchLife(), 0);
    EXPECT_EQ(dm().getTotalScratch(), 0);
}

TEST_F(Menu, TenthTapOnTheGiftGivesFifteenPointsOnce) {
    MenuLayer* menu = show();
    for (int i = 0; i < 9; ++i) press(menu->getReservationItemBtn());
    EXPECT_EQ(common::PointManager::getPoint(), 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(dialogs->getChildrenCount(), 0u);
    press(menu->getReservationItemBtn());
    EXPECT_EQ(common::PointManager::getPoint(), 15);
    EXPECT_TRUE(dm().receivedReservationPrivilege());
    EXPECT_EQ(effects(), std::vector<std::string>{"Sounds/button00.mp3"});
    ASSERT_EQ(dialogs->getChildrenCount(), 1u);
    auto* dialog = dynamic_cast<GeneralDialog*>(dialogs->getChildren()[0]);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTextKey().asString(), "review_item_present");
    EXPECT_TRUE(dialog->isCloseButtonMode());
    press(menu->getReservationItemBtn());
    EXPECT_EQ(common::PointManager::getPoint(), 15);

    // A later scene: ten more taps give nothing.
    menu->removeFromParent();
    dialogs->removeAllChildren();
    MenuLayer* later = show();
    for (int i = 0; i < 10; ++i) press(later->getReservationItemBtn());
    EXPECT_EQ(common::PointManager::getPoint(), 15);
    EXPECT_EQ(dialogs->getChildrenCount(), 0u);
}

TEST_F(Menu, BadgesFollowTheirNotifications) {
    MenuLayer* menu = show();
    auto& n = engine::NotificationCenter::getInstance();
    EXPECT_FALSE(menu->getBadge(0)->isVisible());
    n.postNotification(Notify::kMenuBatch0On);
    n.postNotification(Notify::kMenuBatch3On);
    EXPECT_TRUE(menu->getBadge(0)->isVisible());
    EXPECT_TRUE(menu->getBadge(3)->isVisible());
    EXPECT_FALSE(menu->getBadge(1)->isVisible());  // no notification drives it
    // Opening the picture book or the quests lowers their badge.
    press(menu->getChildByTag(MenuLayer::kPictureBook));
    EXPECT_FALSE(menu->getBadge(0)->isVisible());
    EXPECT_TRUE(menu->getBadge(3)->isVisible());
    ASSERT_EQ(dialogs->getChildrenCount(), 1u);
    auto* book = dynamic_cast<PicBookDialog*>(dialogs->getChildren().at(0));
    ASSERT_NE(book, nullptr) << "the book button opens the picture book";
    EXPECT_EQ(book->getTab(), 1);
    book->hide();  // it covers the menu
    press(menu->getChildByTag(MenuLayer::kQuests));
    EXPECT_FALSE(menu->getBadge(3)->isVisible());
    EXPECT_EQ(effects(), (std::vector<std::string>{"Sounds/menu.mp3", "Sounds/menu.mp3"}));
    // Gone from the stage, the layer hears nothing.
    menu->removeFromParent();
    EXPECT_EQ(n.observerCount(Notify::kMenuBatch0On), 0u);
}

TEST_F(Menu, SettingsButtonOpensTheSettings) {
    MenuLayer* menu = show();
    press(menu->getChildByTag(MenuLayer::kSettings));
    ASSERT_EQ(dialogs->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SettingDialog*>(dialogs->getChildren().at(0)), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"Sounds/menu.mp3"});
}

TEST_F(Menu, ExperienceTextAndBar) {
    MenuLayer* menu = show();
    struct Case {
        int exp, threshold;
        const char* text;
        float percent;
    } cases[] = {
        {12, 30, "EXP 12 / 30 P", 40.0f}, {0, 30, "EXP 0 / 30 P", 0.0f},    {29, 30, "EXP 29 / 30 P", 96.6667f},
        {30, 30, "EXP 30 / 30 P", 99.9f}, {45, 40, "EXP 40 / 40 P", 99.9f}, {6, 0, "EXP 0 / 0 P", 99.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        menu->setStatusExp(c.exp, c.threshold);
        EXPECT_EQ(menu->getStatusExpLabel()->getString(), c.text);
        EXPECT_NEAR(menu->getStatusExpProgress()->getPercentage(), c.percent, 1e-3);
    }
    // From the store: the form's threshold, or 30 without a record (the level picture stays).
    dm().setExp(12);
    menu->setStatusExp();
    EXPECT_NE(menu->getStatusExpLabel()->getString(), "EXP 12 / 30 P");
    auto* shownLevel = menu->getStatusLevelNo()->getSpriteFrame();
    dm().setMainCharacterLevel(9);
    dm().setMainCharacterKey(engine::Value("zz"));
    menu->setStatusExp();
    menu->setStatusLevel();
    EXPECT_EQ(menu->getStatusExpLabel()->getString(), "EXP 12 / 30 P");
    EXPECT_EQ(menu->getStatusLevelNo()->getSpriteFrame(), shownLevel);
}

}  // namespace
