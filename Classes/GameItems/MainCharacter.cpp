/*
 * Keeps the character in an endless loop of tagged actions: walk to a random point, stand with a
 * bubble, walk again. An attack breaks the loop by stopping the character's actions, moves it
 * beside the prey and then re-enters the loop through runWalkAnimation, which also clears the
 * attack flag. Creation and level-ups share one routine that rereads the stored level and form.
 */
#include "Classes/GameItems/MainCharacter.h"

#include <cstdio>

#include "Classes/Common/DataManager.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"

using engine::Vec2;

namespace {

constexpr const char* kBalloon = "ccbResources/MainGame/EnemyCharacter/effect_hukidasi.png";
// The balloon for the character's left: a twin, since a flipped balloon would mirror its word.
constexpr const char* kBalloonLeft = "ccbResources/MainGame/EnemyCharacter/effect_hukidasi_left.png";
constexpr const char* kHitEffect = "ccbResources/MainGame/EnemyCharacter/effect.png";
// Two frames of 0.3 s, played 5 times, last 3.0 s, the same as the move. Change these values
// together, or the legs stop before or after the walk ends.
constexpr float kFrameDelay = 0.3f;
constexpr unsigned kWalkLoops = 5;
constexpr float kWalkSeconds = 3.0f;
constexpr float kStandSeconds = 2.5f;
constexpr int kBubbleCount = 4;

}  // namespace

std::string MainCharacter::bodyFrameName(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "lv%s_%02d.png", "1", n);
    return buf;
}

std::string MainCharacter::bubbleFrameName(const std::string& formKey, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%02d.png", formKey.c_str(), n);
    return buf;
}

MainCharacter* MainCharacter::create() {
    auto* c = new MainCharacter();
    c->autorelease();
    c->initCharacter();
    return c;
}

bool MainCharacter::initCharacter() {
    init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _talkText = engine::Node::create();
    _talkText->setAnchorPoint(Vec2(0.5f, 0));
    addChild(_talkText);
    setPicture();
    return true;
}

// The sheet is added before each picture, so the frame is found even if the cache has dropped it
// since the last one.
void MainCharacter::showBody(int n) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kTexture);
    setSpriteFrame(bodyFrameName(n));
}

void MainCharacter::setPicture() {
    auto* data = common::DataManager::getInstance();
    _level = data->getMainCharacterLevel();
    _characterKey = data->getMainCharacterKey().asString();
    // Has to come before the holder is placed and filled: it sets the content size that the
    // position is taken from and loads the sheet that the bubbles are looked up in.
    showBody(0);

    // Emptied at every level, so a restart to level 1 keeps no bubbles of the old form.
    _talkText->removeAllChildren();
    _talkText->setPosition(getContentSize().width / 2, getContentSize().height);
    // At level 1 the holder stays empty, so the walk finds no bubble to show.
    if (_level < 2) return;
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (int i = 1; i <= kBubbleCount; ++i) {
        // A missing picture leaves a gap in the tags rather than shifting the later ones; a walk
        // that draws that tag shows no bubble.
        engine::SpriteFrame* frame = cache.findSpriteFrame(bubbleFrameName(_characterKey, i));
        if (!frame) continue;
        auto* bubble = engine::Sprite::createWithSpriteFrame(frame);
        bubble->setVisible(false);
        bubble->setAnchorPoint(Vec2(0.5f, 0));
        _talkText->addChild(bubble, 0, i);
    }
}

void MainCharacter::levelUpChange() { setPicture(); }

void MainCharacter::hideAllTalkText() {
    for (engine::Node* bubble : _talkText->getChildren()) bubble->setVisible(false);
}

void MainCharacter::onEnter() {
    CharacterSprite::onEnter();
    auto* first = engine::Sequence::create(engine::DelayTime::create(kFirstWalkDelay),
                                           engine::CallFunc::create([this] { runWalkAnimation(); }));
    // Carries the walk's tag, so a walk started during the delay cancels this one and two loops
    // never run side by side.
    first->setTag(kWalkActionTag);
    runAction(first);
}

void MainCharacter::runWalkAnimation() {
    _attackFlag = false;
    // One walk at a time, whoever restarts it.
    stopAllActionsByTag(kWalkActionTag);
    setCharaScale();
    hideAllTalkText();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kTexture);
    Vec2 target = getWalkRandomPoint(getPosition());

    auto* animation = engine::Animation::create();
    animation->addSpriteFrameWithName(bodyFrameName(1));
    animation->addSpriteFrameWithName(bodyFrameName(2));
    animation->setDelayPerUnit(kFrameDelay);
    animation->setLoops(kWalkLoops);

    // The last step calls this method again, which keeps the loop going: 3.0 s of walking and 2.5
    // s of standing give a new walk every 5.5 s.
    auto* walk = engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(animation), engine::MoveTo::create(kWalkSeconds, target)),
        engine::CallFunc::create([this] {
            showBody(0);
            // A random 6 gives 6 % 4 + 1 = 3; the result stays within the bubble tags 1 to 4.
            int tag = static_cast<int>(randomNumber() % kBubbleCount) + 1;
            if (engine::Node* bubble = _talkText->getChildByTag(tag)) bubble->setVisible(true);
        }),
        engine::DelayTime::create(kStandSeconds), engine::CallFunc::create([this] { runWalkAnimation(); }));
    walk->setTag(kWalkActionTag);
    runAction(walk);
}

void MainCharacter::runAttackAnimation(EnemyCharacter* prey) {
    if (_attackFlag || !prey) return;
    _attackFlag = true;
    stopAllActions();  // the walk, and a first walk still pending
    hideAllTalkText();

    // Position, width and facing are read now and no later step touches the prey, so it may vanish
    // while the attack runs.
    const Vec2 at = prey->getPosition();
    const float preyWidth = prey->getContentSize().width;
    const bool right = prey->isFacingRight();
    setFlippedX(right);
    // The character stops on the side the prey faces: for a prey 80 wide at x 300 that is 380 when
    // it faces right, 220 when it faces left.
    Vec2 target(right ? at.x + preyWidth : at.x - preyWidth, at.y - 1);
    runAction(engine::Sequence::create(
        engine::MoveTo::create(kAttackMoveSeconds, target), engine::CallFunc::create([this] { showBody(3); }),
        engine::DelayTime::create(kAttackHoldSeconds), engine::CallFunc::create([this] { runWalkAnimation(); })));

    const engine::Size size = getContentSize();
    auto* balloon = engine::Sprite::create(right ? kBalloon : kBalloonLeft);
    balloon->setOpacity(0);
    // The balloon sits on the side away from the prey, the spark below on the side towards it.
    // Both are children, so they move with the character.
    balloon->setPosition(right ? size.width : 0, size.height);
    addChild(balloon);
    balloon->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.5f),
                              engine::MoveBy::create(0.5f, Vec2(0, 15))),
        engine::DelayTime::create(0.3f), engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create()));

    auto* effect = engine::Sprite::create(kHitEffect);
    effect->setOpacity(0);
    effect->setPosition(right ? 0 : size.width, size.height / 2);
    addChild(effect);
    // Lasts 1.7 s, slightly longer than the attack's 1.65 s, so its very end plays while the next
    // walk has begun.
    effect->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::CallFuncN::create([](engine::Node* n) { static_cast<engine::Sprite*>(n)->setFlippedX(true); }),
        engine::FadeIn::create(0.5f), engine::FadeTo::create(0.2f, 0), engine::RemoveSelf::create()));

    setCharaScale();
}
