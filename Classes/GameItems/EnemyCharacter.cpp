/*
 * Runs one prey from its creation to its removal. Once on the stage it repeats a cycle of walking
 * to a random point and standing still, each cycle starting the next from its last action. A tap
 * only posts a notification; the prey vanishes when setDisappearance is called, which ends the
 * cycle, records the catch and finally removes the sprite. Frames live in the shared sprite frame
 * cache, so the sheet is loaded again before frames are used.
 */
#include "Classes/GameItems/EnemyCharacter.h"

#include <cstdio>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ControlButton.h"

using engine::Vec2;

namespace {

constexpr const char* kSpacer = "ccbResources/spacer.png";
constexpr const char* kBalloon = "ccbResources/MainGame/EnemyCharacter/effect_hukidasi.png";
// The balloon for the prey's left: a twin, since a flipped balloon would mirror its word.
constexpr const char* kBalloonLeft = "ccbResources/MainGame/EnemyCharacter/effect_hukidasi_left.png";
constexpr float kFrameDelay = 0.3f;
constexpr unsigned kWalkLoops = 5;  // two frames of 0.3 s, five times: 3.0 s
// Must equal the animation's total time: the spawn lasts as long as its longer part, so a mismatch
// would leave the prey sliding without steps or stepping on the spot.
constexpr float kWalkSeconds = 3.0f;

}  // namespace

std::string EnemyCharacter::sheetFile(const std::string& kind) {
    return "ccbResources/MainGame/EnemyCharacter/" + kind + ".plist";
}

std::string EnemyCharacter::textureFile(const std::string& kind) {
    return "ccbResources/MainGame/EnemyCharacter/" + kind + ".png";
}

// Pads the number to two digits: kind "abc" with 3 gives "abc03.png". A result longer than 95
// characters is cut.
std::string EnemyCharacter::frameName(const std::string& kind, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%02d.png", kind.c_str(), n);
    return buf;
}

// Draws the kind by the main character's level and, being a drawn prey, takes its name and is
// marked as owned at once.
EnemyCharacter* EnemyCharacter::create() {
    auto* e = new EnemyCharacter();
    e->autorelease();
    int level = common::DataManager::getInstance()->getMainCharacterLevel();
    e->_level = level;
    e->initWithKind(common::GameData::drawEnemyKind(level), true);
    return e;
}

// Makes a prey of a given kind. It is neither named nor marked as owned here; onTouchButton and
// runDisappearance do that later.
EnemyCharacter* EnemyCharacter::create(const std::string& kind) {
    engine::log("EnemyCharacter::create 1");
    auto* e = new EnemyCharacter();
    e->autorelease();
    e->_level = common::DataManager::getInstance()->getMainCharacterLevel();
    e->initWithKind(common::GameData::enemyKindKey(kind), false);
    return e;
}

EnemyCharacter::~EnemyCharacter() {
    // This takes the frames out of the shared cache even if another prey of the same kind is still
    // on the field, which is why the others call loadSheet again before they use a frame.
    if (_kindKeyString != "not_character")
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetFile(_kindKeyString));
}

bool EnemyCharacter::initWithKind(const std::string& kind, bool drawn) {
    init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);

    _touchButton = engine::ControlButton::create(engine::Sprite::create(kSpacer));
    _touchButton->setZoomOnTouchDown(true);
    _touchButton->setPreferredSize(engine::Size(100, 100));
    _touchButton->addHandler(engine::Control::EventType::TOUCH_UP_INSIDE,
                             [this](engine::Ref*, engine::Control::EventType) { onTouchButton(); });
    addChild(_touchButton);

    // Must be set before the badge, sheet and frame calls below, which all read it.
    _kindKeyString = kind;
    if (drawn) {
        setName(kind);
        common::DataManager::getInstance()->setHaveEnemy(kind, true);
    }
    applyBadgeRule();

    loadSheet();
    showFrame(0);
    // Only after the first frame is shown is the picture's size known; it replaces the provisional
    // 100 x 100, so the touch area covers the prey.
    _touchButton->setPreferredSize(getContentSize());
    _touchButton->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    return true;
}

void EnemyCharacter::loadSheet() const {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetFile(_kindKeyString),
                                                                    textureFile(_kindKeyString));
}

void EnemyCharacter::showFrame(int n) { setSpriteFrame(frameName(_kindKeyString, n)); }

// Posts the menu badge the first time a kind is met. The stored flag makes later calls return
// early, so the second call in runDisappearance posts only if the flag was cleared in between.
void EnemyCharacter::applyBadgeRule() {
    if (common::SimFunc::getBatchList(_kindKeyString)) return;
    common::SimFunc::setBatchList(_kindKeyString, true);
    engine::NotificationCenter::getInstance().postNotification(Notify::kMenuBatch0On);
}

void EnemyCharacter::onEnter() {
    CharacterSprite::onEnter();
    runWalk();
}

// One cycle: 3 seconds of walking, then a stand of 1 to 3.5 seconds, then this method again.
// Random numbers are taken in the order x, y, stand, and changing that order would change a seeded
// run.
void EnemyCharacter::runWalk() {
    setCharaScale();
    loadSheet();
    Vec2 target = getWalkRandomPoint(getPosition());
    static const float kStand[4] = {1.0f, 2.0f, 3.0f, 3.5f};
    // The lowest two bits pick one of the four times: 6 & 3 is 2, which gives 3 seconds.
    float stand = kStand[randomNumber() & 3u];

    auto* animation = engine::Animation::create();
    animation->addSpriteFrameWithName(frameName(_kindKeyString, 0));
    animation->addSpriteFrameWithName(frameName(_kindKeyString, 1));
    animation->setDelayPerUnit(kFrameDelay);
    animation->setLoops(kWalkLoops);

    auto* walk = engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(animation), engine::MoveTo::create(kWalkSeconds, target)),
        engine::CallFunc::create([this] {
            // Another prey of this kind may have been destroyed during the walk and taken the
            // frames with it.
            loadSheet();
            showFrame(3);
        }),
        engine::DelayTime::create(stand), engine::CallFunc::create([this] { runWalk(); }));
    walk->setTag(kWalkActionTag);
    runAction(walk);
}

void EnemyCharacter::onTouchButton() {
    // A prey made from a given kind has no name yet; setting it here lets a receiver of the
    // notification read the kind from the sender.
    setName(_kindKeyString);
    engine::NotificationCenter::getInstance().postNotification(Notify::kEnemyTouch, this);
}

void EnemyCharacter::setDisappearance() {
    common::Sounds::playSE("Sounds/attack_voice.mp3");
    // The button goes off first so that no further tap is reported during the delay. Stopping the
    // actions breaks the walk cycle, which would otherwise move the prey on and change its frame.
    _touchButton->setEnabled(false);
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kDisappearDelay),
                                       engine::CallFunc::create([this] { runDisappearance(); })));
}

void EnemyCharacter::runDisappearance() {
    common::Sounds::playSE("Sounds/magic-stick.mp3");

    char key[96];
    std::snprintf(key, sizeof key, common::DataManager::kTapCountKeyFormat, _kindKeyString.c_str());
    auto& store = engine::UserDefault::getInstance();
    // A kind without a stored count starts from 0, so its first catch stores 1.
    store.setIntegerForKey(key, common::CommFunc::saturatedSum(store.getIntegerForKey(key, 0), 1));
    store.flush();

    // Needed for a prey made from a given kind, which initWithKind did not mark.
    common::DataManager::getInstance()->setHaveEnemy(_kindKeyString, true);
    applyBadgeRule();

    loadSheet();
    showFrame(2);

    const engine::Size size = getContentSize();
    // Facing right, the prey pops with the balloon behind it, on its left.
    auto* balloon = engine::Sprite::create(isFacingRight() ? kBalloonLeft : kBalloon);
    balloon->setOpacity(0);
    balloon->setPosition(isFacingRight() ? 0 : size.width, size.height);
    addChild(balloon);
    // The three parts of the spawn run together, so the balloon rises and appears in 0.5 seconds,
    // holds for 0.3 and fades in 0.3. It is gone after 1.1 seconds, before the prey begins to fade
    // at 1.5.
    balloon->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.5f),
                                                       engine::MoveBy::create(0.5f, Vec2(0, 15))),
                                 engine::DelayTime::create(0.3f), engine::FadeOut::create(0.3f)));

    // Takes 2.21 seconds in all. The removal must stay last, since it can destroy the prey and
    // nothing may use it afterwards.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), engine::FadeOut::create(0.7f),
                                       engine::DelayTime::create(0.01f), engine::RemoveSelf::create()));
}
