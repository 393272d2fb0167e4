// The item list, the item-use dialog and the quest list in the real main scene: opened from the
// menu's buttons, driven by taps on the virtual clock, asserted on the store, the field, the
// dialogs shown, the sounds and the recorded analytics.
#include "GameFixture.h"

#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/PointManager.h"
#include "Classes/GameDialog/GeneralDialog.h"
#include "Classes/GameDialog/ItemDialog.h"
#include "Classes/GameDialog/ItemUseDialog.h"
#include "Classes/GameDialog/QuestDialog.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/ExpItem.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"
#include "engine/audio/RecordingAudioEngine.h"

namespace {

common::DataManager& data() { return *common::DataManager::getInstance(); }

// Depth first, with the root itself tested before its children, so the first match in child order
// wins. A null root or an unknown name gives null, which callers have to check before they tap.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* c : root->getChildren())
        if (engine::Node* hit = findNamed(c, name)) return hit;
    return nullptr;
}

// Puts a returning player into the main scene before each test and reads the outcome back through
// small helpers. They query the scene, the audio recording or the host bridge anew on each call,
// so a result holds only for the moment it was taken.
class ItemsAndQuests : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        data().setMainCharacterLevel(2);  // a returning player: no tutorial
        runScene(MainGame::createScene());
        seconds(0.1);
        g = MainGame::getRunning();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use g
        // unchecked.
        ASSERT_NE(g, nullptr);
    }

    template <class D>
    std::vector<D*> dialogs() {
        // Collected in the container's child order. The pointers are plain ones: after a frame in
        // which a dialog closes, ask again or hold a RefPtr.
        std::vector<D*> out;
        for (engine::Node* n : g->getDialogContainer()->getChildren())
            if (auto* d = dynamic_cast<D*>(n)) out.push_back(d);
        return out;
    }
    template <class D>
    D* top() {
        // The last dialog of the type in child order, or null when there is none, so comparing
        // with null is how the tests check that a dialog has closed.
        auto all = dialogs<D>();
        return all.empty() ? nullptr : all.back();
    }
    // The general messages on screen, by text key or by text.
    std::vector<std::string> messages() {
        // A dialog made with ready text carries kGivenTextKey, and then its label is read.
        // Expected lists can thus hold a key such as "quest_not_clear" or the shown words
        // themselves.
        std::vector<std::string> out;
        for (GeneralDialog* d : dialogs<GeneralDialog>())
            out.push_back(d->getTextKey().asString() == GeneralDialog::kGivenTextKey ? d->getLabel()->getString()
                                                                                     : d->getTextKey().asString());
        return out;
    }
    void tapMenu(const char* name) {
        engine::Node* b = findNamed(g->getMenuLayer(), name);
        // A fatal assertion leaves only this helper, not the test that called it. Callers that
        // depend on the dialog check for it themselves.
        ASSERT_NE(b, nullptr) << name;
        tap(b);
        seconds(0.3);  // the dialog appears
    }
    // Paths in the order they were played since the recording was last cleared. Tests that compare
    // the whole list clear it just before the tap they are about.
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        for (const auto& c : engine::Audio::recording()->callsOf("playEffect")) out.push_back(c.path);
        return out;
    }
    bool played(const std::string& path) {
        for (const auto& e : effects())
            if (e == path) return true;
        return false;
    }
    // Keeps only the trackEvent calls of the host bridge, so other host calls don't disturb a
    // comparison of the full list.
    std::vector<std::string> analytics() {
        std::vector<std::string> out;
        for (const auto& c : host->callsOf("trackEvent")) out.push_back(Ext::describe(c));
        return out;
    }
    int presentsOnField() {
        int n = 0;
        // Counts only items flagged as presents; other dropped items on the field are left out, so
        // natural drops can't spoil an exact count.
        for (engine::Node* c : g->getChildren())
            if (auto* i = dynamic_cast<ExpItem*>(c)) n += i->isPresent() ? 1 : 0;
        return n;
    }
    void closeGenerals() {
        // dialogs() returns a copy, so hiding a dialog can't upset this loop even if the container
        // changes; the frame after it lets the removal happen.
        for (GeneralDialog* d : dialogs<GeneralDialog>()) d->hide();
        frames(1);
    }

    MainGame* g = nullptr;
};

// ---- buying ----

struct Buy {
    // Also becomes the name of the generated test, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    // The row in the item list: 0 is the lantern at 5 points, 1 the bell at 8.
    int item;
    bool boughtBefore;
    int balance;
    bool buys;
    int balanceAfter;
    // The label of the analytics event for a purchase. Refused cases leave it empty, as no event
    // at all is expected there.
    const char* label;
    const char* sum;  // the log line of canBuyItem
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Buy.
// Failures then show the case name instead of raw bytes.
void PrintTo(const Buy& b, std::ostream* os) { *os << b.name; }

class Buying : public ItemsAndQuests, public ::testing::WithParamInterface<Buy> {};

// One path for both outcomes: open the list, ask to buy, press, then compare points, stock,
// analytics and dialogs. The checks before the press show what the player is told, those after it
// what really happened.
TEST_P(Buying, PaysExactlyThePriceOrGivesNothing) {
    const Buy& c = GetParam();
    // This adds to the balance; the store is fresh for each test, so the sum is the balance
    // itself.
    common::PointManager::setAddPoint(c.balance);
    if (c.boughtBefore) {
        // Both marks are set whichever item is bought, so neither row offers its free first
        // purchase.
        data().setFirstItemExpAppear(true);
        data().setFirstItemEnemyAppear(true);
    }
    tapMenu("menuItems");
    ItemDialog* list = top<ItemDialog>();
    ASSERT_NE(list, nullptr);
    // A reference into the open list, not a copy. The checks after the purchase read the same row
    // again and so see its refreshed text.
    const ItemContentsLayer::Row& row = list->getContents()->row(c.item);
    const int price = c.item == 0 ? 5 : 8;
    // A free first purchase shows the full price and what is paid now, as in "5→0"; afterwards
    // just "5".
    EXPECT_EQ(row.priceText->getString(), c.boughtBefore ? std::to_string(price) : std::to_string(price) + "→0");
    EXPECT_EQ(row.freeMark->isVisible(), !c.boughtBefore);
    EXPECT_EQ(list->getPayItem()->getString(), std::to_string(c.balance));

    engine::Audio::recording()->clear();
    tap(row.buyButton.get());
    seconds(0.3);
    EXPECT_EQ(effects(), std::vector<std::string>{"Sounds/cancell.mp3"});
    EXPECT_TRUE(logs.contains("itemContentsDialog::onItemBuy tag[" + std::to_string(c.item) + "]"));
    ItemUseDialog* ask = top<ItemUseDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getMode(), ItemUseDialog::kBuyBefore);
    EXPECT_TRUE(logs.contains(c.sum)) << c.sum;
    EXPECT_EQ(ask->getBuyControl()->isEnabled(), c.buys);
    // Keeps the question alive through a purchase that closes it, so ask stays valid for the press
    // and the later comparison.
    engine::RefPtr<ItemUseDialog> keep(ask);
    // From here on the analytics hold nothing but what the press itself causes.
    host->clear();
    // A disabled button takes no tap; the press itself is refused by the payment all the same.
    ask->onBuy(ask->getBuyControl());
    frames(2);

    // Despite their names these two return the number of items held. Both start at 0 in the fresh
    // store, so one purchase must give exactly 1.
    const int held = c.item == 0 ? data().isItemExpAppear() : data().isItemEnemyAppear();
    EXPECT_EQ(common::PointManager::getPoint(), c.balanceAfter);
    EXPECT_EQ(held, c.buys ? 1 : 0);
    if (c.buys) {
        EXPECT_EQ(analytics(),
                  std::vector<std::string>{std::string("trackEvent(\"Item\", \"Buy\", \"") + c.label + "\")"});
        EXPECT_TRUE(played("Sounds/magical-watch.mp3"));
        ItemUseDialog* result = top<ItemUseDialog>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getMode(), ItemUseDialog::kBuyAfter);
        EXPECT_EQ(dialogs<ItemUseDialog>().size(), 1u) << "the question gave way to the result";
        // The list refreshed: the full price now, no free mark, the new balance.
        EXPECT_EQ(row.priceText->getString(), std::to_string(price));
        EXPECT_FALSE(row.freeMark->isVisible());
        EXPECT_EQ(row.keepingText->getString(), "1");
        EXPECT_EQ(list->getPayItem()->getString(), std::to_string(c.balanceAfter));
    } else {
        EXPECT_TRUE(analytics().empty());
        // The same object must still be on top: a refusal neither closes the question nor opens a
        // result.
        EXPECT_EQ(top<ItemUseDialog>(), ask) << "no result dialog";
        EXPECT_TRUE(logs.contains("アイテム買えないよ！！"));
    }
}

// The paid cases sit on both sides of the limit: 5 - 5 = 0 buys and 4 - 5 = -1 does not, likewise
// 8 and 7 for the bell. Seven points, too few for a bell, still buy a lantern and leave 2.
INSTANTIATE_TEST_SUITE_P(
    Items, Buying,
    ::testing::Values(
        Buy{"FirstLanternIsFreeWithNoPoints", 0, false, 0, true, 0, "EXP_APPEAR_FIRST", "itemNo[0]::0 - 0 = 0"},
        Buy{"FirstBellIsFreeWithNoPoints", 1, false, 0, true, 0, "ENEMY_APPEAR_FIRST", "itemNo[1]::0 - 0 = 0"},
        Buy{"LanternWithExactlyEnough", 0, true, 5, true, 0, "EXP_APPEAR", "itemNo[0]::5 - 5 = 0"},
        Buy{"LanternOnePointShort", 0, true, 4, false, 4, "", "itemNo[0]::4 - 5 = -1"},
        Buy{"BellWithExactlyEnough", 1, true, 8, true, 0, "ENEMY_APPEAR", "itemNo[1]::8 - 8 = 0"},
        Buy{"BellOnePointShort", 1, true, 7, false, 7, "", "itemNo[1]::7 - 8 = -1"},
        Buy{"SevenPointsBuyALantern", 0, true, 7, true, 2, "EXP_APPEAR", "itemNo[0]::7 - 5 = 2"}),
    [](const auto& p) { return std::string(p.param.name); });

// The question decides whether its button is enabled when it opens. This test changes the balance
// afterwards, so the payment has to check again by itself.
TEST_F(ItemsAndQuests, ABalanceSpentSinceTheQuestionBuysNothing) {
    data().setFirstItemExpAppear(true);
    common::PointManager::setAddPoint(5);
    tapMenu("menuItems");
    tap(top<ItemDialog>()->getContents()->row(0).buyButton.get());
    seconds(0.3);
    ItemUseDialog* ask = top<ItemUseDialog>();
    ASSERT_TRUE(ask->getBuyControl()->isEnabled());
    ASSERT_TRUE(common::PointManager::setUsePoint(1));  // the balance drops to 4 behind the dialog
    host->clear();
    // The button is still enabled from when there were 5 points, so the tap gets through and only
    // the check against the remaining 4 stops it.
    tap(ask->getBuyControl());
    frames(2);
    EXPECT_EQ(common::PointManager::getPoint(), 4);
    EXPECT_EQ(data().isItemExpAppear(), 0);
    EXPECT_TRUE(analytics().empty());
    EXPECT_EQ(top<ItemUseDialog>(), ask);
    EXPECT_EQ(ask->getMode(), ItemUseDialog::kBuyBefore);
    EXPECT_FALSE(played("Sounds/magical-watch.mp3"));
}

// ---- using ----

TEST_F(ItemsAndQuests, TheLanternRainsFifteenStonesAndTheResultShowsTheCounts) {
    // Puts one lantern in stock without a purchase, so the result dialog has to count from 1 down
    // to 0.
    data().addItemExpAppear(1);
    int recommendations = 0;
    // The address of the counter serves only as the observer's identity; the lambda does the
    // counting.
    engine::NotificationCenter::getInstance().addObserver(&recommendations, Notify::kItemUseEnemyAppear, nullptr,
                                                          [&](engine::Ref*) { ++recommendations; });
    tapMenu("menuItems");
    engine::Audio::recording()->clear();
    tap(top<ItemDialog>()->getContents()->row(0).useButton.get());
    seconds(0.3);
    EXPECT_EQ(effects(), std::vector<std::string>{"Sounds/menu.mp3"});
    ItemUseDialog* ask = top<ItemUseDialog>();
    ASSERT_EQ(ask->getMode(), ItemUseDialog::kUseBefore);
    ASSERT_TRUE(ask->getUseControl()->isEnabled());
    tap(ask->getUseControl());
    frames(1);
    EXPECT_EQ(data().isItemExpAppear(), 0);
    // Using the lantern posts kItemUseEnemyAppear too, whatever the name suggests, and exactly
    // once.
    EXPECT_EQ(recommendations, 1);
    EXPECT_TRUE(dialogs<ItemDialog>().empty()) << "the list closes on use";
    ItemUseDialog* result = top<ItemUseDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getMode(), ItemUseDialog::kUseAfter);
    EXPECT_EQ(result->getAfterPointLabel()->getString(), "0");
    EXPECT_EQ(result->getBeforePointLabel()->getString(), "1");
    // Only the last event is compared, because the host calls were not cleared and earlier ones
    // may precede it.
    EXPECT_EQ(analytics().back(), "trackEvent(\"Item\", \"Use\", \"EXP_APPEAR\")");
    EXPECT_TRUE(g->isPresentRaining());
    // Not closable until it has appeared, then a tap anywhere closes it.
    tap(engine::Vec2{320, 900});
    frames(1);
    EXPECT_EQ(top<ItemUseDialog>(), result);
    // The same 0.3 seconds tapMenu() waits for a dialog to appear. The tap before this wait had to
    // be ignored, the one after it closes the result.
    seconds(0.3);
    tap(engine::Vec2{320, 900});
    frames(1);
    EXPECT_EQ(top<ItemUseDialog>(), nullptr);
    // Long enough for the whole rain: all fifteen stones are down and the raining flag has been
    // lowered again.
    seconds(3.0);
    EXPECT_EQ(presentsOnField(), 15);
    EXPECT_FALSE(g->isPresentRaining());
}

TEST_F(ItemsAndQuests, TheBellClearsThePreyAndBringsAFreshSet) {
    data().addItemEnemyAppear(1);
    seconds(30);
    tapMenu("menuItems");
    tap(top<ItemDialog>()->getContents()->row(1).useButton.get());
    seconds(0.3);
    tap(top<ItemUseDialog>()->getUseControl());
    frames(1);
    // The field is empty one frame after use, so the sixteen counted later all belong to the new
    // wave.
    EXPECT_EQ(g->getEnemyCount(), 0);
    EXPECT_EQ(data().isItemEnemyAppear(), 0);
    EXPECT_TRUE(logs.contains("ENEMY_APPEAR"));
    EXPECT_EQ(analytics().back(), "trackEvent(\"Item\", \"Use\", \"ENEMY_APPEAR\")");
    seconds(24);
    EXPECT_EQ(g->getEnemyCount(), 16) << "an item wave fills the field";
}

// The list still opens the question when the stock is empty; the refusal lies in the question,
// first as a disabled button and then in the handler.
TEST_F(ItemsAndQuests, NoItemHeldMeansNoUse) {
    tapMenu("menuItems");
    tap(top<ItemDialog>()->getContents()->row(0).useButton.get());
    seconds(0.3);
    ItemUseDialog* ask = top<ItemUseDialog>();
    EXPECT_FALSE(ask->getUseControl()->isEnabled());
    EXPECT_TRUE(logs.contains("アイテム使えないよ！！"));
    // Calls the handler directly, past the disabled button, to show that it refuses by itself. The
    // stock must stay at 0 and not fall to -1.
    ask->onUse(ask->getUseControl());
    frames(1);
    EXPECT_EQ(data().isItemExpAppear(), 0);
    EXPECT_FALSE(g->isPresentRaining());
    EXPECT_EQ(top<ItemUseDialog>(), ask);
}

TEST_F(ItemsAndQuests, TheListClosesWithItsSoundAndTheCancelKeepsEverything) {
    tapMenu("menuItems");
    tap(top<ItemDialog>()->getContents()->row(1).buyButton.get());
    seconds(0.3);
    engine::Audio::recording()->clear();
    tap(findNamed(top<ItemUseDialog>(), "cancelControl"));
    frames(1);
    EXPECT_EQ(top<ItemUseDialog>(), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"Sounds/cancell.mp3"});
    // Asking and then cancelling must not use up the free first purchase.
    EXPECT_FALSE(data().isFirstItemEnemyAppear());
    ASSERT_NE(top<ItemDialog>(), nullptr);
    ItemDialog* list = top<ItemDialog>();
    // Closes the list through its handler, with no sender, so a null argument has to be accepted
    // here.
    list->onMenu(nullptr);
    frames(1);
    EXPECT_TRUE(dialogs<ItemDialog>().empty());
}

// ---- quests ----

struct Reward {
    const char* name;
    int launches;     // "APP_LAUNCH" quests: 1 (ExpItem 10), 3 (ItemNo0 1), 7 (EnemyItem 2)
    const char* key;  // the quest tapped
    // Whether the number of launches meets this quest; it decides both the mark on the button and
    // whether a reward is paid.
    bool cleared;
    // The text key of the message after a reward. Stones show none, as the dialog closes for the
    // rain, and an open quest is checked against "quest_not_clear" instead.
    const char* message;
    // Of the three open cases only the stones quest expects the refusal sound.
    bool ng;
};

void PrintTo(const Reward& r, std::ostream* os) { *os << r.name; }

class QuestRewards : public ItemsAndQuests, public ::testing::WithParamInterface<Reward> {};

// Taps one quest and follows one of three ways out: an open quest pays nothing, stones close the
// dialog and rain, items go into the stock with a message. Only the last way leaves a button that
// can be pressed a second time.
TEST_P(QuestRewards, AClearedQuestPaysOnceAndAnOpenOneNothing) {
    const Reward& c = GetParam();
    for (int i = 0; i < c.launches; ++i) data().addTotalAppLaunch();
    tapMenu("menuQuests");
    QuestDialog* quests = top<QuestDialog>();
    ASSERT_NE(quests, nullptr);
    engine::ControlButton* button = quests->getQuestButton(c.key);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getChildByName(QuestDialog::kClearName) != nullptr, c.cleared);
    engine::Audio::recording()->clear();
    const int exp0 = data().isItemExpAppear(), enemy0 = data().isItemEnemyAppear();
    tap(button);
    frames(1);
    EXPECT_EQ(effects().front(), "Sounds/button00.mp3");
    EXPECT_EQ(played("Sounds/ng.mp3"), c.ng);
    EXPECT_EQ(data().isQuestItemReceived(c.key), c.cleared);
    const std::string key = c.key;
    // True when the key's first "_1" is also its end: in "APP_LAUNCH_1" it is found at 10, and the
    // length is 12 - 2 = 10. The other keys have no "_1", so the search gives npos.
    const bool exp = key.find("_1") == key.size() - 2;
    if (!c.cleared) {
        EXPECT_EQ(messages(), std::vector<std::string>{"quest_not_clear"});
        EXPECT_FALSE(g->isPresentRaining());
        EXPECT_EQ(data().isItemExpAppear(), exp0);
        EXPECT_EQ(data().isItemEnemyAppear(), enemy0);
        return;
    }
    // The host calls were never cleared, so this also shows that opening the quest list sends no
    // event.
    EXPECT_EQ(analytics(),
              std::vector<std::string>{"trackEvent(\"Quest\", \"QuestPresentReceived\", \"" + key + "\")"});
    if (exp) {
        EXPECT_EQ(top<QuestDialog>(), nullptr) << "the dialog makes way for the rain";
        seconds(3.0);
        EXPECT_EQ(presentsOnField(), 10);
        return;
    }
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    // The gain of both stocks together, so an item of the wrong kind would show: one lantern for
    // three launches, two bells for seven. The next check tells which stock it went to.
    EXPECT_EQ(data().isItemExpAppear() - exp0 + data().isItemEnemyAppear() - enemy0, key == "APP_LAUNCH_3" ? 1 : 2);
    EXPECT_EQ(key == "APP_LAUNCH_3" ? data().isItemExpAppear() : data().isItemEnemyAppear(),
              key == "APP_LAUNCH_3" ? exp0 + 1 : enemy0 + 2);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getColor(), (engine::Color3B{180, 180, 180}));
    // A second tap in the same opening pays nothing more.
    closeGenerals();
    // Enabling the button and calling the handler directly removes the visible barrier, so only
    // the record of the reward can refuse the second payment.
    button->setEnabled(true);  // even if the button took the tap
    quests->onQuest(button);
    frames(1);
    EXPECT_EQ(data().isItemExpAppear() - exp0 + data().isItemEnemyAppear() - enemy0, key == "APP_LAUNCH_3" ? 1 : 2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(analytics().size(), 1u);
}

// Each quest is tried one launch short and exactly met: 0 and 1, 2 and 3, 6 and 7. Seven launches
// meet the smaller quests as well, but only the named one is tapped.
INSTANTIATE_TEST_SUITE_P(
    Quests, QuestRewards,
    ::testing::Values(Reward{"StonesOneLaunchShort", 0, "APP_LAUNCH_1", false, "", true},
                      Reward{"StonesExactlyMet", 1, "APP_LAUNCH_1", true, "", false},
                      Reward{"LanternsOneLaunchShort", 2, "APP_LAUNCH_3", false, "", false},
                      Reward{"LanternsExactlyMet", 3, "APP_LAUNCH_3", true, "quest_item_present", false},
                      Reward{"BellsOneLaunchShort", 6, "APP_LAUNCH_7", false, "", false},
                      Reward{"BellsExactlyMet", 7, "APP_LAUNCH_7", true, "quest_item_enemy_present", false}),
    [](const auto& p) { return std::string(p.param.name); });

// The stamp is checked on a newly opened list: the first one is closed after the reward, then the
// menu builds another from the stored state.
TEST_F(ItemsAndQuests, ATakenRewardShowsItsStampAtTheNextOpening) {
    for (int i = 0; i < 3; ++i) data().addTotalAppLaunch();
    tapMenu("menuQuests");
    tap(top<QuestDialog>()->getQuestButton("APP_LAUNCH_3"));
    frames(1);
    closeGenerals();
    top<QuestDialog>()->onClose(nullptr);
    frames(1);
    ASSERT_EQ(top<QuestDialog>(), nullptr);
    tapMenu("menuQuests");
    engine::ControlButton* b = top<QuestDialog>()->getQuestButton("APP_LAUNCH_3");
    engine::Node* ok = b->getChildByName(QuestDialog::kTakenName);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), (engine::Vec2{b->getContentSize().width - 68, b->getContentSize().height / 2}));
    EXPECT_EQ(b->getColor(), (engine::Color3B{180, 180, 180}));
    EXPECT_FALSE(b->getZoomOnTouchDown());
    EXPECT_EQ(b->getChildByName(QuestDialog::kIconName), nullptr);
    engine::Audio::recording()->clear();
    // A taken quest still clicks, but the lantern count stays at the 1 from the first tap and no
    // message appears.
    tap(b);
    frames(1);
    EXPECT_EQ(effects(), std::vector<std::string>{"Sounds/button00.mp3"});
    EXPECT_EQ(data().isItemExpAppear(), 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ItemsAndQuests, StonesWaitWhileAnEarlierPresentStillRains) {
    data().addTotalAppLaunch();
    // The notification takes the number of stones from the tag of the node it is given, here ten.
    engine::RefPtr<engine::Node> ten = engine::Node::create();
    ten->setTag(10);
    engine::NotificationCenter::getInstance().postNotification(Notify::kExpItemPresent, ten.get());
    // Half a second into the rain, so it is still going on when the quest is tapped.
    seconds(0.5);
    tapMenu("menuQuests");
    tap(top<QuestDialog>()->getQuestButton("APP_LAUNCH_1"));
    frames(1);
    EXPECT_EQ(messages(), std::vector<std::string>{"アイテム受け取り中"});
    // The refused quest is not marked as received, so its reward is not lost and can be fetched
    // once the rain is over.
    EXPECT_FALSE(data().isQuestItemReceived("APP_LAUNCH_1"));
    ASSERT_NE(top<QuestDialog>(), nullptr);
    seconds(3.0);
    // Ten is the earlier present alone; had the quest paid as well, there would be twenty.
    EXPECT_EQ(presentsOnField(), 10);
}

TEST_F(ItemsAndQuests, TheListHoldsEveryQuestFromTheTop) {
    tapMenu("menuQuests");
    QuestDialog* q = top<QuestDialog>();
    const engine::ValueVector quests = common::GameData::quests();
    const float n = static_cast<float>(quests.size());
    ASSERT_GT(n, 1);
    EXPECT_EQ(q->getScrollView()->getViewSize(), (engine::Size{550, 465}));
    // The container is one row of 95 taller than the quests need: three quests would give 4 * 95 =
    // 380.
    EXPECT_EQ(q->getScrollView()->getContainerSize(), (engine::Size{500, (n + 1) * 95}));
    for (std::size_t i = 0; i < quests.size(); ++i) {
        engine::ControlButton* b = q->getQuestButton(common::GameData::questKey(quests[i].asValueMap()));
        ASSERT_NE(b, nullptr) << i;
        const engine::Size s = b->getContentSize();
        // Counted from the top, as y grows upwards. With three quests and buttons 90 high, the
        // first lies at 380 - 45 - 35 = 300 and the next at 205, each 95 below the last.
        EXPECT_EQ(b->getPosition(), (engine::Vec2{s.width / 2, (n + 1 - i) * 95 - s.height / 2 - 35})) << i;
    }
    engine::Audio::recording()->clear();
    // This handler leaves the list open, whereas onClose removes it. Together they must give
    // exactly two cancel sounds.
    q->onMetaps(nullptr);
    frames(1);
    EXPECT_EQ(top<QuestDialog>(), q);
    q->onClose(nullptr);
    frames(1);
    EXPECT_EQ(top<QuestDialog>(), nullptr);
    EXPECT_EQ(effects(), (std::vector<std::string>{"Sounds/cancell.mp3", "Sounds/cancell.mp3"}));
}

// The badge on the menu and the marks in the list both tell which quests are met; this holds them
// to the same answer for every quest.
TEST_F(ItemsAndQuests, TheQuestCheckAndTheListAgree) {
    for (int i = 0; i < 3; ++i) data().addTotalAppLaunch();
    // Gives the check in the main scene time to run and raise the badge for the three launches.
    seconds(10.0);
    engine::Node* badge = findNamed(g->getMenuLayer(), "Button3Batch");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    tapMenu("menuQuests");
    EXPECT_FALSE(badge->isVisible()) << "opening the quests lowers the badge";
    QuestDialog* q = top<QuestDialog>();
    for (const auto& quest : common::GameData::quests()) {
        const std::string key = common::GameData::questKey(quest.asValueMap());
        EXPECT_EQ(q->getQuestButton(key)->getChildByName(QuestDialog::kClearName) != nullptr, data().isBatchList(key))
            << key;
    }
    // With three launches one quest is met and another is not, so the loop above can't have passed
    // merely because both sides were empty.
    EXPECT_TRUE(data().isBatchList("APP_LAUNCH_3"));
    EXPECT_FALSE(data().isBatchList("APP_LAUNCH_7"));
}

}  // namespace
