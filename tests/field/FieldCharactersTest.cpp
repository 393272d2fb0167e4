// The field characters on the real resources, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/ExpItem.h"
#include "Classes/GameItems/MainCharacter.h"
#include "Classes/MainGameContract.h"
#include "engine/ui/ControlButton.h"
#include "field/FieldFixture.h"

namespace {

using engine::Vec2;
using field_test::FieldTest;
using field_test::PostCounter;

// Puts the hero, prey and experience items on a running field, moves them with taps and virtual
// time, and checks how they spawn, die, walk, sort by depth, expire and pay out. A typical test
// creates a node, adds it to the field, lets frames run and then reads its tag, its parent, the
// posts and the stored counts. The data manager, the settings store and the random generator are
// shared singletons, so a level, key or seed has to be set before the character that reads it is
// created. Nodes leave the field by themselves as time passes, so a test that questions one
// afterwards holds it in a RefPtr.
common::DataManager& dm() { return *common::DataManager::getInstance(); }

// A seed after which the first draw of engine::Random in 1..1000 is roll.
unsigned seedForRoll(int roll) {
    // The search has no upper limit, so roll must lie in 1..1000 or the loop does not end. On
    // return the matching draw is already used up.
    for (unsigned seed = 1;; ++seed) {
        engine::Random::getInstance().seed(seed);
        if (engine::Random::getInstance().nextInt(1, 1000) == roll) return seed;
    }
}

// A kind with no stored count reads as 0, so a missing key and a count of zero look the same here.
int tapCount(const std::string& kind) {
    return engine::UserDefault::getInstance().getIntegerForKey("tapCountKey_" + kind, 0);
}

// Callers keep the node alive (RefPtr), so a removed node can still be asked.
bool onField(const engine::Node* node, const engine::Node* field) { return node->getParent() == field; }

// Adds nothing to the fixture; it only gives these tests their own suite name. The fixture's SetUp
// resets the engine state and reseeds the generator before each test.
class FieldCharacters : public FieldTest {};

TEST_F(FieldCharacters, PreyKindFollowsTheRollAtEveryBoundary) {
    // lv1 sums to 100, lv2 to 90, and there is no lv3.
    writeContent("gameInfo/EnemyAdventProbability.plist", R"(<dict>
<key>lv1</key><array>
 <dict><key>probability</key><real>70</real><key>enemyCharacterKey</key><string>nomal_b</string></dict>
 <dict><key>probability</key><real>25</real><key>enemyCharacterKey</key><string>rare_a</string></dict>
 <dict><key>probability</key><real>5</real><key>enemyCharacterKey</key><string>sp_rare_b</string></dict>
</array>
<key>lv2</key><array>
 <dict><key>probability</key><real>60</real><key>enemyCharacterKey</key><string>nomal_c</string></dict>
 <dict><key>probability</key><real>30</real><key>enemyCharacterKey</key><string>rare_c</string></dict>
</array>
</dict>)");
    // The probabilities are percentages and the roll counts in tenths of a percent, so each entry
    // covers ten rolls per point. On level 1, 70 covers rolls 1 to 700, the next 25 reach 950 and
    // the last 5 reach 1000. On level 2 the entries end at 900, so roll 901 matches none and falls
    // back to nomal_a, as does every listed roll on level 3.
    struct Case {
        int level, roll;
        const char* kind;
    } cases[] = {
        {1, 1, "nomal_b"},     {1, 700, "nomal_b"},    {1, 701, "rare_a"},   {1, 950, "rare_a"},
        {1, 951, "sp_rare_b"}, {1, 1000, "sp_rare_b"}, {2, 900, "rare_c"},   {2, 901, "nomal_a"},
        {2, 1000, "nomal_a"},  {3, 1, "nomal_a"},      {3, 1000, "nomal_a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", roll " << c.roll);
        dm().setMainCharacterLevel(c.level);
        // The search has already drawn the wanted roll, so the generator is seeded again to make
        // create() the one that draws it.
        engine::Random::getInstance().seed(seedForRoll(c.roll));
        EnemyCharacter* prey = EnemyCharacter::create();
        EXPECT_EQ(prey->getKindKey(), c.kind);
        EXPECT_EQ(prey->getName(), c.kind);
        // A prey chosen by the roll is recorded as met as soon as it is created, without a tap or
        // a defeat.
        EXPECT_TRUE(dm().haveEnemy(c.kind));
        EXPECT_EQ(prey->getLevelAtDraw(), c.level);
        // The picture is the kind's own stand-in-walk frame, not a placeholder.
        EXPECT_FALSE(prey->isPlaceholder());
    }
}

// An unknown kind falls back to nomal_a. Unlike a rolled prey, one created from a given kind has
// no name and is not recorded as met at creation.
TEST_F(FieldCharacters, GivenKindsAreNamedOnlyWhenTapped) {
    EnemyCharacter* prey = EnemyCharacter::create("not_character");
    EXPECT_EQ(prey->getKindKey(), "nomal_a");
    EXPECT_EQ(prey->getName(), "");
    EXPECT_FALSE(dm().haveEnemy("nomal_a"));
    prey->setPosition(320, 568);
    field->addChild(prey, MainGameContract::kZField, MainGameContract::kTagEnemy);
    PostCounter touches(Notify::kEnemyTouch);
    tap(prey->getPosition());
    EXPECT_EQ(touches.count, 1);
    // Only the counter listens to the post here, so the name comes from the prey's own touch
    // handling and not from a scene.
    EXPECT_EQ(prey->getName(), "nomal_a");
}

// The scene's rule for a touched prey: accepted only while the main character is not attacking.
struct SceneStandIn {
    MainCharacter* hero;
    int accepted = 0;
    // Runs inside the prey's post. The attack must start here, because the flag it raises is what
    // refuses the next touch.
    void touched(engine::Ref* sender) {
        auto* prey = dynamic_cast<EnemyCharacter*>(sender);
        // The cast gives null for a null sender or one of another type, and both are ignored.
        if (!prey || hero->getAttackFlag()) return;
        ++accepted;
        prey->setDisappearance();
        hero->runAttackAnimation(prey);
    }
};

TEST_F(FieldCharacters, TapsWhileTheHeroAttacksPostButAreNotAccepted) {
    auto* hero = MainCharacter::create();
    hero->setPosition(320, 568);
    field->addChild(hero, MainGameContract::kZField, MainGameContract::kTagMainCharacter);
    engine::RefPtr<EnemyCharacter> first(EnemyCharacter::create("nomal_b"));
    engine::RefPtr<EnemyCharacter> second(EnemyCharacter::create("nomal_c"));
    first->setPosition(150, 400);
    second->setPosition(480, 700);
    field->addChild(first.get(), MainGameContract::kZField, MainGameContract::kTagEnemy);
    field->addChild(second.get(), MainGameContract::kZField, MainGameContract::kTagEnemy);
    SceneStandIn stand{hero};
    PostCounter touches(Notify::kEnemyTouch);
    // The handler refers to stand, which is declared before the counter and so outlives it.
    touches.onPost = [&](engine::Ref* s) { stand.touched(s); };
    frames(1);

    // All later times are measured from just before the first tap, which starts both the attack
    // and the first prey's disappearance.
    const double t = engine::Clock::getInstance().now();
    tap(first->getPosition());
    EXPECT_EQ(stand.accepted, 1);
    EXPECT_TRUE(hero->getAttackFlag());
    seconds(0.05);
    tap(second->getPosition());
    seconds(0.05);
    tap(second->getPosition());
    // The prey posts on every tap, including the two made during the attack. Refusing them is the
    // listener's task, so the count reaches 3 while only one is accepted.
    EXPECT_EQ(touches.count, 3);
    EXPECT_EQ(stand.accepted, 1);
    // A refused tap must leave the button enabled, or this prey could not be hit once the attack
    // is over.
    EXPECT_TRUE(second->getTouchButton()->isEnabled());

    // The attack ends 1.65 s after it began: a tap at 1.6 s is refused, one at 1.7 s accepted.
    seconds(1.5);
    tap(second->getPosition());
    EXPECT_EQ(stand.accepted, 1);
    seconds(0.1);
    EXPECT_FALSE(hero->getAttackFlag());
    tap(second->getPosition());
    EXPECT_EQ(stand.accepted, 2);

    // The first prey: the voice at once, the stick and the count 0.15 s later, gone at 2.36 s.
    auto calls = audio->callsOf("playEffect");
    // Stops the test here if fewer than two sounds were played, since the next lines index the
    // first two entries.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, "Sounds/attack_voice.mp3");
    EXPECT_NEAR(calls[0].time - t, 0.0, 0.02);
    EXPECT_EQ(calls[1].path, "Sounds/magic-stick.mp3");
    EXPECT_NEAR(calls[1].time - t, 0.15, 0.02);
    EXPECT_EQ(tapCount("nomal_b"), 1);
    EXPECT_TRUE(onField(first.get(), field));
    // Waits only for what is left until 2.30 s after the first tap, so the time already spent
    // above does not shift the check. The next 0.1 s crosses the removal at 2.36 s.
    seconds(2.30 - (engine::Clock::getInstance().now() - t));
    EXPECT_TRUE(onField(first.get(), field));
    seconds(0.1);
    EXPECT_FALSE(onField(first.get(), field));
}

TEST_F(FieldCharacters, DefeatCountsTheKindAndRaisesItsBadgeOnce) {
    // The counter has to exist before the prey, because the badge is posted during create().
    PostCounter badges(Notify::kMenuBatch0On);
    engine::RefPtr<EnemyCharacter> a(EnemyCharacter::create("rare_b"));
    engine::RefPtr<EnemyCharacter> b(EnemyCharacter::create("rare_b"));
    // Two prey of the same kind give one post: the first raises the flag in the batch list, and
    // the second finds it already set.
    EXPECT_EQ(badges.count, 1);
    EXPECT_TRUE(common::SimFunc::getBatchList("rare_b"));
    EXPECT_FALSE(dm().haveEnemy("rare_b"));
    a->setPosition(200, 500);
    b->setPosition(400, 600);
    field->addChild(a.get(), MainGameContract::kZField, MainGameContract::kTagEnemy);
    field->addChild(b.get(), MainGameContract::kZField, MainGameContract::kTagEnemy);
    a->setDisappearance();
    b->setDisappearance();
    // Passes the 0.15 s after which a defeat is counted. Both prey are counted, and only now is
    // the kind recorded as met.
    seconds(0.2);
    EXPECT_EQ(tapCount("rare_b"), 2);
    EXPECT_TRUE(dm().haveEnemy("rare_b"));
    EXPECT_EQ(badges.count, 1);
    // Once the badge was lowered (the picture book was opened), a new meeting raises it again.
    common::SimFunc::setBatchList("rare_b", false);
    // This prey is never put on the field; creating it is enough to post.
    EnemyCharacter::create("rare_b");
    EXPECT_EQ(badges.count, 2);
    // With the 0.2 s above this makes 2.6 s, past the removal at 2.36 s.
    seconds(2.4);
    EXPECT_FALSE(onField(a.get(), field));
    EXPECT_FALSE(onField(b.get(), field));
}

TEST_F(FieldCharacters, DepthAndScaleFollowTheHeight) {
    auto* hero = MainCharacter::create();            // 170 high: base 383
    auto* prey = EnemyCharacter::create("nomal_a");  // 120 high: base 338
    field->addChild(hero, MainGameContract::kZField, MainGameContract::kTagMainCharacter);
    field->addChild(prey, MainGameContract::kZField, MainGameContract::kTagEnemy);
    // The depth is 2500 minus y, so a lower character is drawn in front: y 568 gives 1932. The
    // scale is 1.05 minus (y - base) / 1136, held between 0.85 and 1.0. For the hero at 568 that
    // is 568 - 383 = 185, about 0.887; at 1000 the formula gives about 0.51 and is raised to 0.85,
    // and at 200 it gives about 1.21 and is cut to 1.0.
    struct Case {
        CharacterSprite* who;
        float y;
        int z;
        float scale;
    } cases[] = {
        {hero, 1000, 1500, 0.85f}, {hero, 568, 1932, 1.05f - 185.0f / 1136}, {hero, 200, 2300, 1.0f},
        {prey, 1000, 1500, 0.85f}, {prey, 400, 2100, 1.05f - 62.0f / 1136},  {prey, 150, 2350, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y);
        c.who->setPositionY(c.y);
        c.who->setCharaScale();
        EXPECT_EQ(c.who->getLocalZOrder(), c.z);
        EXPECT_NEAR(c.who->getScale(), c.scale, 1e-4);
    }
    // On the stage the refresh comes by itself every 0.3 s (the hero stands still for 2 s).
    hero->setPositionY(568);
    // Clears the depth that the loop left behind, so 1932 can only come from the timed refresh.
    hero->setLocalZOrder(0);
    seconds(0.35);
    EXPECT_EQ(hero->getLocalZOrder(), 1932);
}

TEST_F(FieldCharacters, WalkTargetsStayInsideTheFieldForEveryPicture) {
    std::vector<engine::Size> pictures;
    for (const char* kind : {"nomal_a", "nomal_b", "nomal_c", "nomal_d", "rare_a", "rare_b", "rare_c", "sp_rare_a",
                             "sp_rare_b", "sp_rare_c"})
        pictures.push_back(EnemyCharacter::create(kind)->getContentSize());
    pictures.push_back(MainCharacter::create()->getContentSize());
    pictures.push_back(engine::Size(600, 560));  // too large for any window: no room to choose
    // A picture without a width would make the bounds checks below meaningless, so sizes are
    // checked first.
    for (const engine::Size& p : pictures) EXPECT_GT(p.width, 0);

    for (engine::Size window :
         {engine::Size(640, 1136), engine::Size(640, 960), engine::Size(640, 853), engine::Size(640, 1386)}) {
        for (const engine::Size& p : pictures) {
            // The targets are random, so each picture is tried 1000 times in each window; the
            // failure text gives the sizes and the point.
            for (int i = 0; i < 1000; ++i) {
                Vec2 t = CharacterSprite::walkTarget(p, window, CharacterSprite::randomNumber(),
                                                     CharacterSprite::randomNumber());
                ASSERT_TRUE(t.x >= 0 && t.x <= window.width && t.y >= 0 && t.y <= window.height)
                    << p.width << "x" << p.height << " in " << window.width << "x" << window.height << ": (" << t.x
                    << ", " << t.y << ")";
            }
        }
    }
    // The bounds of the range for the hero (150 x 170) on the design window.
    const engine::Size hero(150, 170), win(640, 1136);
    EXPECT_EQ(CharacterSprite::walkTarget(hero, win, 0, 0), Vec2(156, 254));
    // The largest offsets that still count: 156 + 384 = 540 and 254 + 659 = 913.
    EXPECT_EQ(CharacterSprite::walkTarget(hero, win, 384, 659), Vec2(540, 913));
    // One step further wraps round to the lower bound, so the raw numbers are reduced modulo 385
    // and 660, and any non-negative random number can be passed in.
    EXPECT_EQ(CharacterSprite::walkTarget(hero, win, 385, 660), Vec2(156, 254));
}

TEST_F(FieldCharacters, PreyFacesTheWayItWalks) {
    // The position is set before the prey is added, because the walk and its facing are chosen on
    // entering the field; no frame has run when the facing is checked.
    auto* prey = EnemyCharacter::create("nomal_d");
    prey->setPosition(0, 568);
    // From the left edge, every target lies to the right.
    field->addChild(prey, MainGameContract::kZField, MainGameContract::kTagEnemy);
    EXPECT_TRUE(prey->isFacingRight());
    seconds(3.1);
    EXPECT_FALSE(prey->isPlaceholder());
    EXPECT_GT(prey->getPositionX(), 100);
}

TEST_F(FieldCharacters, ItemsExpireAfterTheirVisibleLifetime) {
    struct Case {
        bool present;
        double lifetime;
    } cases[] = {{false, 20.0}, {true, 15.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present ? "present" : "dropped");
        engine::RefPtr<ExpItem> item(ExpItem::createItem(c.present));
        item->setPosition(320, 600);
        field->addChild(item.get(), c.present ? MainGameContract::kZPresentItem : MainGameContract::kZDroppedItem,
                        MainGameContract::kTagExpItem);
        // Stops 0.1 s short of the lifetime, and the next 0.2 s steps over it: a dropped item is
        // still collectable at 19.9 s and taken at 20.1 s.
        seconds(c.lifetime - 0.1);
        EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItem);
        seconds(0.2);
        EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItemTaken);
        EXPECT_FALSE(item->getTouchButton()->isVisible());
        // Expiry happens in two steps. The tag and the button change at once, while the node stays
        // on the field a little longer and is gone by 0.7 s after its lifetime.
        EXPECT_TRUE(onField(item.get(), field));
        seconds(0.6);
        EXPECT_FALSE(onField(item.get(), field));
    }
}

TEST_F(FieldCharacters, HiddenItemsDoNotExpire) {
    ExpItem* item = ExpItem::createItem(false);
    item->setPosition(320, 600);
    field->addChild(item, MainGameContract::kZDroppedItem, MainGameContract::kTagExpItem);
    seconds(5);
    item->setExpItemVisible(false);
    // Far longer than the 15 s the item has left, so a timer that kept running while hidden would
    // have expired it.
    seconds(30);
    EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItem);
    // Hidden, it can be neither swiped nor tapped.
    PostCounter got(Notify::kExpItemGet);
    item->swipeGet();
    tap(item->getPosition());
    EXPECT_EQ(got.count, 0);
    EXPECT_TRUE(onField(item, field));
    item->setExpItemVisible(true);
    // Hiding pauses the lifetime and does not restart it: 5 s before plus 14.9 s now make 19.9 of
    // the 20 s, and the next 0.2 s ends it.
    seconds(14.9);
    EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItem);
    seconds(0.2);
    EXPECT_EQ(item->getTag(), MainGameContract::kTagExpItemTaken);
}

TEST_F(FieldCharacters, TappedItemIsRetaggedBeforeItPosts) {
    ExpItem* item = ExpItem::createItem(false);
    item->setPosition(320, 600);
    field->addChild(item, MainGameContract::kZDroppedItem, MainGameContract::kTagExpItem);
    seconds(1.0);
    // Copied before the tap, to be compared later with the position the payload had at the time of
    // the post.
    const Vec2 at = item->getPosition();
    PostCounter got(Notify::kExpItemGet);
    // Starts at a value that differs from the expected tag, so a post that never comes fails the
    // check.
    int tagAtPost = -1;
    Vec2 payloadAt;
    got.onPost = [&](engine::Ref* sender) {
        tagAtPost = item->getTag();
        // The payload is read inside the handler because it is only sure to be alive there. A
        // sender that is no node leaves the default position, and the comparison below fails.
        if (auto* n = dynamic_cast<engine::Node*>(sender)) payloadAt = n->getPosition();
    };
    // The tap takes the item off the field, which could destroy it; this reference keeps it alive
    // for the last check.
    engine::RefPtr<ExpItem> keep(item);
    tap(at);
    EXPECT_EQ(got.count, 1);
    EXPECT_EQ(tagAtPost, 6);
    EXPECT_EQ(payloadAt, at);
    EXPECT_EQ(keep->getParent(), nullptr);
}

TEST_F(FieldCharacters, DroppedItemsLandWhereTheyCanBeCollected) {
    // r picks the distance (r mod 50), rSide the side ((rSide mod 10) + 1 <= 4: right).
    struct Case {
        float preyX;
        unsigned r, rSide;
        float x;
    } cases[] = {
        {300, 10, 0, 311},  // right of the prey
        {300, 10, 9, 309},  // left of it
        {620, 0, 0, 590},   // beyond 600: 30 to the left
        {10, 0, 0, 28},     // 30 to the left would leave the field: kept half an item from the edge
        {0, 5, 9, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "prey x " << c.preyX);
        // An item 56 wide on a field 640 wide stays at least 28 from the edge, and it lands 55
        // below the prey: 500 - 55 = 445. With r 10 and the right side, the distance is 10 + 1, so
        // 300 becomes 311.
        EXPECT_EQ(ExpItem::droppedLanding(Vec2(c.preyX, 500), c.r, c.rSide, 56, 640), Vec2(c.x, 445));
    }
    // A real drop at the left edge lands where it can be tapped.
    ExpItem* item = ExpItem::createItem(false);
    item->setPosition(3, 500);
    field->addChild(item, MainGameContract::kZDroppedItem, MainGameContract::kTagExpItem);
    // Gives the drop time to finish. The landing uses random numbers, so x is only checked against
    // its lower limit, while y is fixed.
    seconds(0.8);
    EXPECT_GE(item->getPositionX(), 28);
    EXPECT_NEAR(item->getPositionY(), 445, 0.01);
    PostCounter got(Notify::kExpItemGet);
    tap(item->getPosition());
    EXPECT_EQ(got.count, 1);
}

TEST_F(FieldCharacters, HeroBelowLevelTwoHasNoBubbles) {
    dm().setMainCharacterLevel(2);
    dm().setMainCharacterKey(engine::Value("2"));
    auto* hero = MainCharacter::create();
    EXPECT_EQ(hero->getTalkTextHolder()->getChildrenCount(), 4u);
    // The bubbles are found by the tags 1 to 4, so the tags must be present as well as the number
    // of children.
    for (int i = 1; i <= 4; ++i) EXPECT_NE(hero->getTalkTextHolder()->getChildByTag(i), nullptr);
    // A restart to level 1 in the same scene leaves no bubble of the old form behind.
    dm().setMainCharacterLevel(1);
    dm().setMainCharacterKey(engine::Value("1"));
    // The new level and key must be stored before this call, which rebuilds the existing hero from
    // them.
    hero->levelUpChange();
    EXPECT_EQ(hero->getTalkTextHolder()->getChildrenCount(), 0u);
}

}  // namespace
