/*
 * Plays the field scene for set stretches of time and checks how prey are summoned, items
 * collected, presents rained down, the badge raised, music started and saved numbers kept in
 * range. A test first writes the saved state it needs, then calls enter(), because the scene acts
 * on that state as it starts. From there notifications, swipes and taps drive the scene while time
 * is moved on in measured steps. Results are read back from the scene, the data manager, the store
 * and the logs, whose Japanese texts must match exactly.
 */
#include "GameFixture.h"

#include <climits>
#include <functional>
#include <set>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/ExpItem.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"

namespace {

// Shared entry and notification helpers; both work on process-wide singletons, so a test that
// enters more than once has to reset those itself.
class Field : public GameTest {
protected:
    // The level has to be stored before the scene is created: level 1 counts as a first start with
    // no countdown, and the default of 2 gives an ordinary entry. Any summons time must also be
    // stored before this call. The 0.1 s spent here counts towards the waits in the tests.
    MainGame* enter(int level = 2) {
        common::DataManager::getInstance()->setMainCharacterLevel(level);
        runScene(MainGame::createScene());
        seconds(0.1);
        return MainGame::getRunning();
    }
    // The payload goes out as a raw pointer, so callers that pass a node hold it in a RefPtr.
    void post(const char* name, engine::Ref* payload = nullptr) {
        engine::NotificationCenter::getInstance().postNotification(name, payload);
    }
};

// One row of the catch-up table: seconds away, whether a countdown still runs at entry, its
// remaining seconds (compared only when it runs), and the prey on the field 24 s after entry.
struct CatchUp {
    int away;
    bool countdown;
    int remaining;
    int preyAfter24s;
};

TEST_F(Field, EntryCatchUpAfterTimeAway) {
    // 39 s away leaves 1 s: that countdown ends and its regular wave (first after 1.0 s, then
    // every 1.5 s) has brought 15 prey by 23.9 s.
    const CatchUp cases[] = {{0, true, 40, 0}, {39, true, 1, 15}, {40, false, 0, 16}, {7200, false, 0, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        // The loop shares one fixture, so the previous row's scene and observers are dropped
        // before the next entry; otherwise an old field could still answer the notifications.
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        const std::int64_t now = common::CommFunc::getNowTime();
        common::DataManager::getInstance()->setEnemyPrevSummonsTime(now - c.away);
        MainGame* g = enter();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->getMenuLayer(), nullptr);
        EXPECT_EQ(g->getMenuLayer()->isAdventCounting(), c.countdown);
        if (c.countdown) { EXPECT_EQ(g->getMenuLayer()->getAdventRemainSeconds(), c.remaining); }
        // With 40 s or more away the wave starts at entry, so its 16th prey comes at 1.0 + 15 ×
        // 1.5 = 23.5 s, inside the 24 s. Being away for 7200 s brings no more than 40 s does. With
        // 0 s away the countdown is still running and the field stays empty.
        seconds(23.9);
        EXPECT_EQ(g->getEnemyCount(), c.preyAfter24s);
    }
}

// A stored time 3600 s ahead makes the time away negative. Taken as it is, it would stretch the
// countdown to 40 + 3600 = 3640 s, hence the upper bound of 40.
TEST_F(Field, ClockSetBackwardsCountsAsNoTimeAway) {
    common::DataManager::getInstance()->setEnemyPrevSummonsTime(common::CommFunc::getNowTime() + 3600);
    MainGame* g = enter();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->getMenuLayer()->isAdventCounting());
    EXPECT_LE(g->getMenuLayer()->getAdventRemainSeconds(), 40);
    EXPECT_EQ(g->getEnemyCount(), 0);
}

TEST_F(Field, FirstStartSummonsNothingAtEntry) {
    MainGame* g = enter(1);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->getMenuLayer()->isAdventCounting());
    seconds(30);
    EXPECT_EQ(g->getEnemyCount(), 0);
}

TEST_F(Field, RegularWaveFillsToTheLimitAndNoFurther) {
    common::DataManager::getInstance()->setEnemyPrevSummonsTime(common::CommFunc::getNowTime());
    MainGame* g = enter();
    post(Notify::kEnemySummonStart);
    seconds(0.95);
    EXPECT_EQ(g->getEnemyCount(), 0);
    seconds(0.1);
    EXPECT_EQ(g->getEnemyCount(), 1);
    // This reaches 23.55 s after the post, just past the 16th prey at 23.5 s.
    seconds(22.5);
    EXPECT_EQ(g->getEnemyCount(), 16);
    // The logged number of summons is the limit less the prey present: 16 - 0 = 16 here, and 16 -
    // 16 = 0 for the second wave, which still brings its one prey.
    EXPECT_TRUE(logs.contains("召喚上限:16, 今のエモノ数:0, 召喚回数:16"));
    // A countdown that ends on a full field still brings one.
    post(Notify::kEnemySummonStart);
    seconds(2);  // still inside the 40 s countdown started at entry
    EXPECT_EQ(g->getEnemyCount(), 17);
    EXPECT_TRUE(logs.contains("召喚上限:16, 今のエモノ数:16, 召喚回数:0"));
}

TEST_F(Field, ItemWaveStartsWithASpecialRarityAndRepeatsNoRareKind) {
    common::DataManager::getInstance()->setEnemyPrevSummonsTime(common::CommFunc::getNowTime());
    MainGame* g = enter();
    post(Notify::kEnemySummonStart);
    seconds(10);
    ASSERT_GT(g->getEnemyCount(), 0);
    post(Notify::kCallAllEnemyKill);
    EXPECT_EQ(g->getEnemyCount(), 0);
    // Only about 34 s have passed since entry by the end of this wait, so the 40 s entry countdown
    // has not ended and cannot add prey to the 16 expected.
    seconds(24);
    auto all = prey(g);
    ASSERT_EQ(all.size(), 16u);
    std::set<std::string> specials{"sp_rare_a", "sp_rare_b", "sp_rare_c"};
    EXPECT_TRUE(specials.count(all[0]->getKindKey())) << all[0]->getKindKey();
    std::map<std::string, int> seen;
    for (auto* e : all) ++seen[e->getKindKey()];
    // A kind that did not turn up reads as 0 through operator[] and passes; the rule is at most
    // one of each, not that each appears.
    for (const char* k : {"sp_rare_a", "sp_rare_b", "sp_rare_c", "rare_a"}) EXPECT_LE(seen[k], 1) << k;
    EXPECT_TRUE(logs.contains("SummonItem　召喚上限:16, 今のエモノ数:0, 召喚回数:16"));
}

TEST_F(Field, SwipeCollectsOneVisibleItemPerMoveAndNothingWhileADialogIsOpen) {
    MainGame* g = enter();
    ExpItem* item = ExpItem::createItem(false);
    item->setPosition(320, 400);
    g->addChild(item, MainGameContract::kZDroppedItem, MainGameContract::kTagExpItem);
    // The position is read only after the landing, since a point taken during the fall would make
    // the swipe miss.
    seconds(1.0);  // lands
    engine::Vec2 at = g->convertToWorldSpace(item->getPosition());
    // Collecting removes the item from its parent, and this reference keeps it alive for the tag
    // and parent checks afterwards.
    engine::RefPtr<ExpItem> keep(item);
    // A bare node is enough: a child in the dialog container is what counts as an open dialog.
    auto* blocker = engine::Node::create();
    g->getDialogContainer()->addChild(blocker);
    swipe(at - engine::Vec2(60, 0), at, 1);
    EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItem);
    EXPECT_TRUE(logs.contains("ダイアログ表示中なので経験値アイテムはゲットできない"));
    blocker->removeFromParent();
    int before = common::DataManager::getInstance()->getCurrentExp();
    swipe(at - engine::Vec2(60, 0), at, 1);
    EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItemTaken);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(common::DataManager::getInstance()->getCurrentExp(), before + common::SimFunc::kExpPerItem);
}

TEST_F(Field, SwipeCollectsNothingFromAHiddenItemOrUnderAConversation) {
    MainGame* g = enter();
    auto* item = ExpItem::createItem(false);
    item->setPosition(320, 400);
    g->addChild(item, MainGameContract::kZDroppedItem, MainGameContract::kTagExpItem);
    engine::RefPtr<ExpItem> keep(item);
    seconds(1.0);  // lands
    const engine::Vec2 at = g->convertToWorldSpace(item->getPosition());
    // Held here because the conversation case adds the node to the field and then removes it,
    // which would otherwise release it.
    engine::RefPtr<engine::Node> talk(engine::Node::create());
    const struct {
        const char* what;
        std::function<void()> block, unblock;
    } cases[] = {
        {"hidden", [&] { item->setExpItemVisible(false); }, [&] { item->setExpItemVisible(true); }},
        {"conversation",
         [&] { g->addChild(talk.get(), MainGameContract::kZTalkLayer, MainGameContract::kTagTalkLayer); },
         [&] { talk->removeFromParent(); }},
    };
    auto* data = common::DataManager::getInstance();
    // Each obstacle is lifted before the next is tried, so a refusal can only come from the one
    // named in the trace. The final swipe over the same points shows that the blocked ones were
    // aimed correctly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.block();
        swipe(at - engine::Vec2(60, 0), at, 2);
        EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItem);
        EXPECT_EQ(item->getParent(), g);
        EXPECT_EQ(data->getCurrentExp(), 0);
        c.unblock();
    }
    // The same swipe with nothing in the way collects it.
    swipe(at - engine::Vec2(60, 0), at, 2);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(data->getCurrentExp(), common::SimFunc::kExpPerItem);
}

TEST_F(Field, PresentOfNoItemsRainsNone) {
    MainGame* g = enter();
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        engine::RefPtr<engine::Node> payload(engine::Node::create());
        // The tag of the payload node carries the number of items to drop.
        payload->setTag(count);
        post(Notify::kExpItemPresent, payload.get());
        EXPECT_FALSE(g->isPresentRaining());
        seconds(3);
        EXPECT_EQ(g->getExpItemCount(), 0);
    }
}

TEST_F(Field, QuestCheckRaisesTheBadgeWithinTenSeconds) {
    MainGame* g = enter();
    ASSERT_NE(g, nullptr);
    int raised = 0;
    // Registered after entry, so badges raised while the scene starts are not counted, and before
    // the scratch that clears the quest.
    engine::NotificationCenter::getInstance().addObserver(&raised, Notify::kMenuBatch3On, nullptr,
                                                          [&](engine::Ref*) { ++raised; });
    common::DataManager::getInstance()->addTotalScratch();
    seconds(10.0);
    EXPECT_EQ(raised, 1);
    seconds(20.0);
    EXPECT_EQ(raised, 1);  // the badge is raised once per cleared quest
}

TEST_F(Field, EntryMusicPlaysEvenWhenTheRecordNamesIt) {
    // The saved record names the track although nothing is playing yet; entry must not take the
    // record as a reason to skip starting it.
    store().setStringForKey("playing_bgm", "Sounds/game.mp3");
    enter();
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->currentMusic(), "Sounds/game.mp3");
}

TEST_F(Field, OverlappingPresentRainsDropAllTheirItems) {
    MainGame* g = enter();
    auto* ten = engine::Node::create();
    ten->setTag(10);
    auto* fifteen = engine::Node::create();
    fifteen->setTag(15);
    // Both payloads stay alive until the end, as the rains go on after the posts return.
    engine::RefPtr<engine::Node> a(ten), b(fifteen);
    post(Notify::kExpItemPresent, ten);
    seconds(0.5);
    post(Notify::kExpItemPresent, fifteen);
    EXPECT_TRUE(g->isPresentRaining());
    seconds(2.7);
    int presents = 0;
    for (engine::Node* n : g->getChildren())
        if (auto* i = dynamic_cast<ExpItem*>(n)) presents += i->isPresent() ? 1 : 0;
    // 10 + 15 = 25: the second present adds to the rain in progress. Had it replaced the first,
    // the items still due from that one would be lacking.
    EXPECT_EQ(presents, 25);
    EXPECT_FALSE(g->isPresentRaining());
}

// Past 2038 a time no longer fits 32 bits: a countdown started 39 s ago must still end in 1 s,
// not read as a start time of 0 (or a wrapped negative one) and summon at once.
TEST_F(Field, TimesPast2038KeepTheirMeaning) {
    engine::Clock::getInstance().set(4102444800.0);  // 2100-01-01
    const std::int64_t now = common::CommFunc::getNowTime();
    // Cut to a signed 32-bit value, this time would read as 4102444800 - 4294967296 = -192522496.
    EXPECT_EQ(now, 4102444800);
    common::DataManager::getInstance()->setEnemyPrevSummonsTime(now - 39);
    EXPECT_EQ(common::DataManager::getInstance()->getEnemyPrevSummonsTime(), now - 39);
    MainGame* g = enter();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->getMenuLayer()->isAdventCounting());
    EXPECT_EQ(g->getMenuLayer()->getAdventRemainSeconds(), 1);
    EXPECT_EQ(g->getEnemyCount(), 0);
    // The countdown ends after 1 s and the first prey follows 1.0 s later, so 3 s leaves room to
    // spare.
    seconds(3);
    EXPECT_GT(g->getEnemyCount(), 0);
    EXPECT_TRUE(logs.contains("現在の時間(UNIXTIME):4102444800"));
}

// Every integer the game keeps, seeded at INT_MAX and then INT_MIN (as a damaged or hostile file
// might hold them), through a stretch of play: counters stop at the limit instead of wrapping,
// and nothing on the way overflows (the asan preset's UBSan turns any overflow into a failure).
TEST_F(Field, AStoreAtTheIntegerLimitsNeitherWrapsNorTrips) {
    const char* counts[] = {"sim_current_exp",    "sim_open_substory",    "sim_evolution_choiced",
                            "sim_scratch_life",   "sim_total_app_launch", "sim_total_scratch",
                            "sim_total_exp_item", "sim_total_game_clear", "sim_total_pic_book_sns_shared_count",
                            "simExpAppear",       "simEnemyAppear",       "sim_point"};
    const char* times[] = {"sim_enemy_previous_summons_time", "sim_summons_countdown_latest_log_time",
                           "sim_scratch_previous_play_time", "sim_scratch_countdown_latest_log_time"};
    for (const int limit : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(limit);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        for (const char* key : counts) store().setIntegerForKey(key, limit);
        for (const char* key : times) store().setIntegerForKey(key, limit);
        auto* data = common::DataManager::getInstance();
        data->addTotalExpItem();
        data->addItemExpAppear(5);
        data->useItemEnemyAppear(5);
        data->addTotalScratch();
        // Each counter stops at the end it is pushed towards and moves normally from the other:
        // adding 5 to INT_MIN gives INT_MIN + 5, while using 5 from INT_MIN leaves it there. The
        // two "is" getters return counts.
        EXPECT_EQ(data->getTotalExpItem(), limit == INT_MAX ? INT_MAX : INT_MIN + 1);
        EXPECT_EQ(data->isItemExpAppear(), limit == INT_MAX ? INT_MAX : INT_MIN + 5);
        EXPECT_EQ(data->isItemEnemyAppear(), limit == INT_MAX ? INT_MAX - 5 : INT_MIN);
        common::SimFunc::setLocalNotification();

        MainGame* g = enter();
        ASSERT_NE(g, nullptr);
        // The longest wait is a full 40 s countdown plus 1 s to the first prey, so 45 s covers
        // both seeds.
        ASSERT_TRUE(runUntil([&] { return g->getEnemyCount() > 0; }, 45));
        seconds(3);
        EnemyCharacter* first = prey(g).front();
        const std::string tapKey = "tapCountKey_" + first->getKindKey();
        // The tap counter is kept per kind, so its key is known, and can be seeded, only once a
        // prey has arrived.
        store().setIntegerForKey(tapKey, limit);
        const int collectedBefore = data->getTotalExpItem();
        tap(first);
        seconds(3);  // the items drop 2 s after the attack
        // Positions are gathered first because collecting an item removes it from the child list
        // being walked.
        std::vector<engine::Vec2> items;
        for (engine::Node* n : g->getChildren())
            if (dynamic_cast<ExpItem*>(n) && n->getTag() == MainGameContract::kTagExpItem)
                items.push_back(n->convertToWorldSpaceAR(engine::Vec2::ZERO));
        ASSERT_FALSE(items.empty());
        for (engine::Vec2 at : items) swipe(at - engine::Vec2(60, 0), at + engine::Vec2(60, 0));
        seconds(1);
        EXPECT_EQ(store().getIntegerForKey(tapKey), limit == INT_MAX ? INT_MAX : INT_MIN + 1);
        if (limit == INT_MAX) {
            EXPECT_EQ(data->getTotalExpItem(), INT_MAX);
            EXPECT_EQ(data->getCurrentExp(), INT_MAX);
            EXPECT_EQ(data->getScratchLife(), INT_MAX);  // past the maximum: left as it is
        } else {
            // Taken from the running total rather than the number of swipes, as one swipe spans
            // 120 units and may pick up a neighbouring item too.
            const int collected = data->getTotalExpItem() - collectedBefore;
            EXPECT_GT(collected, 0);
            EXPECT_EQ(data->getCurrentExp(), INT_MIN + common::SimFunc::kExpPerItem * collected);
            // A life for every 600 s since the stored start, never past the maximum.
            EXPECT_GT(data->getScratchLife(), INT_MIN);
            EXPECT_LE(data->getScratchLife(), 5);
        }
        // Play goes on so that the timed work, such as the quest check that comes round within ten
        // seconds, also runs on the extreme values.
        seconds(30);
    }
}

}  // namespace
