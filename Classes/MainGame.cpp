/*
 * Runs the main field: prey walks in by timed waves, touched prey drops items, swiped items raise
 * the experience, and enough experience leads to a talk, a choice, an evolution or an ending.
 * Control travels largely by notifications, observed from onEnter to onExit, and by close handlers
 * set on talks. While _isEventRunning is set, collected items add no experience, so a second
 * level-up or sub-story cannot start inside the first. _waveRemaining holds the prey still owed by
 * running waves, so the size of a new wave takes them into account.
 */
#include "Classes/MainGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "Classes/Ads/AdManager.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Ending.h"
#include "Classes/GameDialog/EvolutionChoiceDialogCreator.h"
#include "Classes/GameDialog/EvolutionDialogCreator.h"
#include "Classes/GameDialog/GameTopHelpLayer.h"
#include "Classes/GameDialog/GeneralDialog.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/GameDialog/RestartDialogCreator.h"
#include "Classes/GameDialog/VideoDialogCreator.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/ExpItem.h"
#include "Classes/GameItems/HelpArrow.h"
#include "Classes/GameItems/MainCharacter.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/GameItems/SubMessage.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneFile.h"

using engine::log;
using namespace MainGameContract;
using Typewriter::TypewriterLayer;

namespace {
constexpr float kWindowWidth = 640;
// Summon waves, each kind on timers of its own.
const char* const kRegularWave = "regular";
// The kind becomes part of the timer key, which lets stopWaves end one kind and leave the others
// running.
const char* const kItemWave = "item";
const char* const kEntryWave = "entry";
const char* const kTutorialWave = "tutorial";
const char* const kTutorialArrow = "ccbResources/MainGame/SubMessage/tutorial_yajirushi.png";

engine::NotificationCenter& nc() { return engine::NotificationCenter::getInstance(); }
}  // namespace

// ---- creation ----

engine::Scene* MainGame::createScene() { return createScene(false, false); }
engine::Scene* MainGame::createScene(bool isAfterEnding) { return createScene(isAfterEnding, false); }

engine::Scene* MainGame::createScene(bool isAfterEnding, bool showOpeningTalk) {
    auto* scene = engine::Scene::create();
    MainGame* layer = MainGame::create();
    if (!layer) return scene;
    // The flags must be set before the layer enters the stage, because onEnter and
    // onEnterTransitionDidFinish read them.
    layer->setCreationFlags(isAfterEnding, showOpeningTalk);
    // getRunning finds the layer by this tag.
    scene->addChild(layer, 0, kGameLayerTag);
    return scene;
}

MainGame* MainGame::getRunning() {
    // Answers null while no scene runs or while another kind of scene is on. A game layer that is
    // built but not yet running is not found either.
    engine::Scene* s = engine::Director::getInstance().getRunningScene();
    return s ? dynamic_cast<MainGame*>(s->getChildByTag(kGameLayerTag)) : nullptr;
}

void MainGame::setCreationFlags(bool isAfterEnding, bool showOpeningTalk) {
    _isAfterEnding = isAfterEnding;
    _showOpeningTalk = showOpeningTalk;
}

MainGame* MainGame::createBare() {
    auto* m = new MainGame();
    m->init();
    m->autorelease();
    return m;
}

MainGame* MainGame::create() {
    if (MainGame* game = engine::SceneFile::readAs<MainGame>(kSceneFile)) return game;
    log("MainGame: without its scene file the field is a bare layer");
    return createBare();
}

MainGame::MainGame() {
    bindMember("bgImage", _bgImage);
    bindMember("wall", _wall);
    bindMember("whiteLayer", _whiteLayer);
}

bool MainGame::init() {
    engine::Layer::init();
    log("MainGame::init");
    _touchListener = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on, so prey and buttons still get the ones this listener has seen.
    _touchListener->setSwallowTouches(false);
    _touchListener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    _touchListener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    _touchListener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    _touchListener->onTouchCancelled = [](engine::Touch*) {};
    // A fixed-priority listener is not tied to a node, and its callbacks hold a plain pointer to
    // this layer. It must therefore be removed by hand before the layer dies: onExit does so, and
    // the destructor covers a layer that never entered the stage.
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(_touchListener.get(), -127);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ccbResources/Common.plist",
                                                                    "ccbResources/Common.png");
    auto* data = common::DataManager::getInstance();
    // Opens the story of each ending already recorded, each time the layer is built. The fourth
    // ending below opens three stories at once.
    for (const char* key : {"gameclear_7a", "gameclear_7b", "gameclear_7c"})
        if (data->isOpenEnding(key)) data->setOpenStory(key, true);
    if (data->isOpenEnding("gameclear_7d"))
        for (const char* key : {"gameclear_7d", "gameclear_7d_0", "gameclear_7d_1"}) data->setOpenStory(key, true);
    return true;
}

MainGame::~MainGame() {
    if (_touchListener) engine::EventDispatcher::getInstance().removeEventListener(_touchListener.get());
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("ccbResources/MainGame/MainGame.plist");
}

// ---- lifecycle ----

void MainGame::registerObservers() {
    // A handler added here needs no removal of its own, since onExit removes all observers of this
    // layer together.
    auto& n = nc();
    n.addObserver(this, &MainGame::enemyTouchedEvent, Notify::kEnemyTouch);
    n.addObserver(this, &MainGame::completeEnemySummonInterval, Notify::kEnemySummonStart);
    n.addObserver(this, &MainGame::completeEnemySummonItemInterval, Notify::kEnemySummonItemStart);
    n.addObserver(this, &MainGame::expItemGot, Notify::kExpItemGet);
    n.addObserver(this, &MainGame::levelUpEvolutionChoiced, Notify::kEvolutionChoiced);
    n.addObserver(this, &MainGame::expItemPresentEvent, Notify::kExpItemPresent);
    n.addObserver(this, &MainGame::restartLevelReset, Notify::kRestart);
    n.addObserver(this, &MainGame::evolutionDialogCloseEvent, Notify::kEvolutionDialogClose);
    n.addObserver(this, &MainGame::levelUpTalkEnd, Notify::kEvolutionBeforeTalkEnd);
    n.addObserver(this, &MainGame::levelUpAfterTalkEnd, Notify::kEvolutionAfterTalkEnd);
    n.addObserver(this, &MainGame::gameClearedCallBack, Notify::kGameCleared);
    n.addObserver(this, &MainGame::textBoxStartEvent, Notify::kTextBoxStart);
    n.addObserver(this, &MainGame::textBoxEndEvent, Notify::kTextBoxEnd);
    n.addObserver(this, &MainGame::snsShareLevelUpCallback, Notify::kSnsShareLevelUp);
    n.addObserver(this, &MainGame::snsSharePicBookCallback, Notify::kSnsSharePicBook);
    n.addObserver(this, &MainGame::rewardPointReceiveDialogEvent, Notify::kRewardPointReceiveDialog);
    n.addObserver(this, &MainGame::tutorialStartEvent, Notify::kTutorialStart);
    n.addObserver(this, &MainGame::callAllEnemyKill, Notify::kCallAllEnemyKill);
}

bool MainGame::isReturningPlayer() const {
    auto* data = common::DataManager::getInstance();
    // Level 3 counts as returning, and so does level 1 with one clear. Level 1 with no clear is a
    // first start: it gets the tutorial, and neither the catch-up wave nor the daily bonus.
    return data->getMainCharacterLevel() != 1 || data->getTotalGameClear() > 0;
}

void MainGame::onEnter() {
    engine::Layer::onEnter();
    log("MainGame::onEnter");
    // Registered before the children are added, so a notification that a child posts while
    // entering is already heard.
    registerObservers();
    const std::int64_t now = common::CommFunc::getNowTime();
    log("現在の時間(UNIXTIME):%lld", static_cast<long long>(now));

    _menuLayer = MenuLayer::create();
    if (_menuLayer) addChild(_menuLayer, kZMenuLayer, kTagMenuLayer);

    if (isReturningPlayer()) {
        const std::int64_t prev = common::DataManager::getInstance()->getEnemyPrevSummonsTime();
        // With an interval of 60 s, 20 s away leaves a countdown of 40 s, while 60 s or more away
        // starts a wave that fills the field.
        int interval = common::SimFunc::getEnemySummonsInterval();
        // A clock set backwards counts as no time away. Both times lie within +-kTimeLimit.
        const std::int64_t elapsed = std::max<std::int64_t>(0, now - prev);
        if (elapsed < interval) {
            // The cast keeps the value, because elapsed is below an int here.
            if (_menuLayer) _menuLayer->adventStartCountDown(interval - static_cast<int>(elapsed));
        } else {
            enemiesSummonsSimultaneous();
        }
    }

    _subMessage = SubMessage::create();
    addChild(_subMessage, kZSubMessage, kTagSubMessage);
    _subMessage->setVisible(false);
    // The running game is looked up at each call instead of being captured. The source is static
    // and can outlive this layer, so a captured pointer could be left dangling.
    MenuLayer::setTutorialStepSource([] {
        MainGame* game = MainGame::getRunning();
        return game && game->_subMessage ? game->_subMessage->getTutorialStep() : 0;
    });

    _dialogContainer = engine::Node::create();
    _dialogContainer->setAnchorPoint({0, 1});
    _dialogContainer->setPosition(0, 0);
    addChild(_dialogContainer, kZDialogContainer, kTagDialogContainer);

    _mainCharacter = MainCharacter::create();
    _mainCharacter->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(_mainCharacter, kZField, kTagMainCharacter);

    if (_showOpeningTalk) {
        // The opening's music plays on under it until the conversation sets its own.
        auto* talk = Typewriter::TypewriterLayer::create(this, Typewriter::TypewriterLayer::kScriptFile,
                                                         "tutorial_text_1", true);
        if (talk) {
            // The close of this talk starts the tutorial, so the hint layer added above must
            // already be listening.
            talk->setCallBackHandlerClose(this, &MainGame::__textBoxOpening);
            addChild(talk, kZTalkLayer, kTagTalkLayer);
        }
    } else {
        // Unconditional, so a relaunch with the track already recorded is not silent.
        common::Sounds::playBgm();
    }
    schedule([this](float) { checkQuest(); }, 10.0f, "quest_check");
}

void MainGame::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    log("MainGame::onEnterTransitionDidFinish");
    if (isReturningPlayer()) common::SimFunc::checkDailyBonus();
    // Coming back from an ending, the restart question is asked as soon as the transition is over.
    if (_isAfterEnding) gameClearedCallBack(nullptr);
    // Until this point onTouchBegan refuses touches, so nothing can be swiped during the
    // transition.
    _isTouchReady = true;
}

void MainGame::checkDailyBonusOnForeground() {
    if (isReturningPlayer()) common::SimFunc::checkDailyBonus();
}

void MainGame::onExit() {
    nc().removeAllObservers(this);
    if (_touchListener) engine::EventDispatcher::getInstance().removeEventListener(_touchListener.get());
    engine::Layer::onExit();
}

// ---- summoning ----

int MainGame::getEnemyCount() const {
    // Prey is recognised by its tag among the direct children, so prey added in another way than
    // addEnemyAt must carry the same tag to count towards the limit.
    return static_cast<int>(std::count_if(_children.begin(), _children.end(),
                                          [](const engine::Node* n) { return n->getTag() == kTagEnemy; }));
}

int MainGame::getExpItemCount() const {
    // Both edges count: an item at x 0 or 640 is included, one at 641 is not. An item beyond the
    // edges therefore does not hold back the video offer.
    return static_cast<int>(std::count_if(_children.begin(), _children.end(), [](const engine::Node* n) {
        return n->getTag() == kTagExpItem && n->getPositionX() >= 0 && n->getPositionX() <= kWindowWidth;
    }));
}

float MainGame::drawEdgeX() { return engine::Random::getInstance().nextInt(0, 1) == 0 ? 0.0f : kWindowWidth; }

void MainGame::addEnemyAt(EnemyCharacter* enemy, float x) {
    if (!enemy) return;
    enemy->setPosition(x, getContentSize().height / 2);
    addChild(enemy, kZField, kTagEnemy);
}

void MainGame::enemySummons() {
    // The prey draws its kind before the side is drawn.
    EnemyCharacter* enemy = EnemyCharacter::create();
    addEnemyAt(enemy, drawEdgeX());
}

void MainGame::startWave(const char* kind, int count, float delay, float interval, void (MainGame::*summon)()) {
    // The check also protects the repeat count below: count - 1 as an unsigned value would wrap
    // round to a huge number for a count of 0.
    if (count <= 0) return;
    // Each wave is its own timer, so a wave that starts while another runs does not cut it
    // short: every wave delivers its whole count.
    std::string key = std::string("wave_") + kind + "_" + std::to_string(++_waveSerial);
    _waveRemaining[key] = count;
    // The first firing is not a repeat, hence count - 1. A count of 3 with a delay of 1.0 s and an
    // interval of 1.5 s brings prey at about 1.0, 2.5 and 4.0 s.
    schedule(
        [this, summon, key](float) {
            // The owed count falls before the prey is added, so the new prey is not counted as
            // both pending and on the field. A finished wave leaves the map.
            auto left = _waveRemaining.find(key);
            if (left != _waveRemaining.end() && --left->second <= 0) _waveRemaining.erase(left);
            (this->*summon)();
        },
        interval, static_cast<unsigned>(count - 1), delay, key);
}

void MainGame::stopWaves(const char* kind) {
    std::string prefix = std::string("wave_") + kind + "_";
    // The serial is shared by all kinds and by the present rains, so the loop tries each number
    // given out so far. Numbers that belong to something else match no key of this kind.
    for (unsigned i = 1; i <= _waveSerial; ++i) {
        unschedule(prefix + std::to_string(i));
        // Without this the stopped wave would go on taking up room in getPendingSummons.
        _waveRemaining.erase(prefix + std::to_string(i));
    }
}

int MainGame::getPendingSummons() const {
    // Sums the waves of all kinds, since they share one limit on the field.
    int pending = 0;
    for (const auto& [key, left] : _waveRemaining) pending += left;
    return pending;
}

int MainGame::getBatchSize() const {
    const int pending = getPendingSummons();
    // With a limit of 5, two on the field and one pending, the room is 2.
    const int room = common::SimFunc::getEnemySummonsMax() - getEnemyCount() - pending;
    if (room > 0) return room;
    // A full field with nothing pending still gets one prey beyond the limit, so a finished
    // countdown brings something. If prey is pending, 0 makes startWave do nothing.
    return pending > 0 ? 0 : 1;
}

void MainGame::completeEnemySummonInterval(engine::Ref*) {
    log("MainGame::completeEnemySummonInterval 通知で来た。");
    int limit = common::SimFunc::getEnemySummonsMax();
    int onField = getEnemyCount();
    // This number is for the log; the wave takes its size from getBatchSize. On a full field with
    // nothing pending the log says 0 and the wave has one prey.
    int free = limit - onField - getPendingSummons();
    log("召喚上限:%d, 今のエモノ数:%d, 召喚回数:%d", limit, onField, free);
    startWave(kRegularWave, getBatchSize(), 1.0f, 1.5f, &MainGame::enemySummons);
}

void MainGame::enemiesSummonsSimultaneous() {
    int free = common::SimFunc::getEnemySummonsMax() - getEnemyCount() - getPendingSummons();
    // Unlike getBatchSize there is no minimum of one here: a full field stays as it is.
    if (free <= 0) return;
    startWave(kEntryWave, free, 0.5f, 1.5f, &MainGame::enemySummons);
}

void MainGame::enemiesSummons(int count) {
    // A count of 0 or less is raised to 1, so the call starts a wave in any case.
    startWave(kTutorialWave, std::max(count, 1), 1.0f, 3.0f, &MainGame::enemySummons);
}

void MainGame::callAllEnemyKill(engine::Ref*) {
    log("MainGame::callAllEnemyKill");
    // The waves are stopped before the field is cleared, so their timers cannot add prey
    // afterwards. Entry and tutorial waves keep running and still count as pending.
    stopWaves(kRegularWave);
    stopWaves(kItemWave);
    // Iterate over a copy: removal changes the child list.
    std::vector<engine::RefPtr<engine::Node>> kids(_children.begin(), _children.end());
    for (auto& n : kids) {
        if (n->getTag() != kTagEnemy) continue;
        n->stopAllActions();
        log("MainGame::callAllEnemyKill remove");
        n->removeFromParent();
    }
    log("すぐ出現するアイテムを使う(MenuLayerに通知)");
    // Posted after the removal, so the item wave that follows is sized for the emptied field.
    nc().postNotification(Notify::kItemUseEnemyAppearCall);
}

void MainGame::completeEnemySummonItemInterval(engine::Ref*) {
    log("MainGame::completeEnemySummonItemInterval 通知で来た。");
    int limit = common::SimFunc::getEnemySummonsMax();
    int onField = getEnemyCount();
    int free = limit - onField - getPendingSummons();
    log("SummonItem　召喚上限:%d, 今のエモノ数:%d, 召喚回数:%d", limit, onField, free);
    // Both are reset before the wave starts; otherwise the numbers of the previous item wave would
    // be passed on as earlier draws of this one.
    _itemUseSummonCount = 0;
    _randSummonNos.fill(-1);
    startWave(kItemWave, getBatchSize(), 1.0f, 1.5f, &MainGame::enemyItemSummons);
}

void MainGame::enemyItemSummons() {
    float x = drawEdgeX();
    ++_itemUseSummonCount;
    std::size_t place = static_cast<std::size_t>(_itemUseSummonCount - 1);
    // For the third prey place is 2, so the span holds the numbers at places 0 and 1 and the new
    // one is stored at place 2. The minimum keeps the span inside the array in a longer wave.
    std::span<const int> before(_randSummonNos.data(), std::min(place, _randSummonNos.size()));
    int no = common::SimFunc::drawItemSummonNumber(_itemUseSummonCount, before);
    // Numbers beyond the array's size are used but not remembered.
    if (place < _randSummonNos.size()) _randSummonNos[place] = no;
    addEnemyAt(EnemyCharacter::create(common::SimFunc::getItemSummonEnemyKind(no)), x);
}

// ---- prey touched ----

void MainGame::enemyTouchedEvent(engine::Ref* sender) {
    log("MainGame::enemyTouchedEvent通知で来た");
    auto* enemy = dynamic_cast<EnemyCharacter*>(sender);
    if (!enemy || !_mainCharacter) return;
    // While an attack runs, another touched prey is left alone: it stays, drops nothing and does
    // not start the countdown.
    if (_mainCharacter->getAttackFlag()) return;
    enemy->setDisappearance();
    _mainCharacter->runAttackAnimation(enemy);
    // The number of items depends on the rarity found by the prey's name.
    int count = common::SimFunc::getExpItemEnemyDroppedCount(common::SimFunc::getEnemyRarity(enemy->getName()));
    log("アイテムの数:%d", count);
    // Copied now, because the items appear 2 s later, when the prey may be gone.
    engine::Vec2 at = enemy->getPosition();
    for (int i = 0; i < count; ++i) {
        // The action runs on this layer and not on the prey, so removing the prey does not cancel
        // its items. Each item has its own action and they all appear at the same point.
        runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFunc::create([this, at] {
                                               ExpItem* item = ExpItem::createItem(false);
                                               if (!item) return;
                                               item->setPosition(at);
                                               addChild(item, kZDroppedItem, kTagExpItem);
                                           })));
    }
    // The menu layer ignores this while a countdown runs, so further prey touched in that time
    // does not lengthen the wait.
    if (_menuLayer) _menuLayer->adventStartCountDown(common::SimFunc::getEnemySummonsInterval());
    tutorialEvent(GameSetting::kTutorialEventEnemyTouched);
}

// ---- touches: swipe collection ----

bool MainGame::onTouchBegan(engine::Touch*) {
    log("MainGame::onTouchBegan");
    // Refusing the start of a touch also drops its later moves, so no item can be collected with
    // it.
    return _isTouchReady;
}

void MainGame::onTouchMoved(engine::Touch* touch) {
    // An open dialog in the container blocks collecting, although this listener still hears the
    // touch.
    if (_dialogContainer && _dialogContainer->getChildrenCount() > 0) {
        log("ダイアログ表示中なので経験値アイテムはゲットできない");
        return;
    }
    // Nothing under a conversation reacts to a swipe.
    if (getChildByTag(kTagTalkLayer)) return;
    engine::Vec2 p = convertTouchToNodeSpace(touch);
    // Puts the children in drawing order first; where items overlap, the first in that order is
    // taken.
    sortAllChildren();
    for (engine::Node* child : _children) {
        if (child->getTag() != kTagExpItem || !child->isVisible()) continue;
        if (!child->getBoundingBox().containsPoint(p)) continue;
        auto* item = dynamic_cast<ExpItem*>(child);
        if (!item) continue;
        // The new tag comes before swipeGet, so the next move of the same swipe cannot take the
        // item again. It also takes the item out of getExpItemCount and out of later changes of
        // visibility.
        item->setTag(kTagExpItemTaken);
        item->swipeGet();
        // One move event takes at most one item, and the loop does not go on over a child list
        // that the collection may have changed.
        return;
    }
}

void MainGame::onTouchEnded(engine::Touch*) { log("MainGame::onTouchEnded"); }

// ---- collected items ----

namespace {
bool has(const engine::ValueMap& m, const char* key) { return m.find(key) != m.end(); }
}  // namespace

void MainGame::expItemGot(engine::Ref* sender) {
    common::Sounds::playSE("Sounds/magical_stone.mp3");
    auto* at = dynamic_cast<engine::Node*>(sender);
    if (at) {
        // The flying picture is for show and does not touch the experience; it also flies while an
        // event is running.
        auto* fly = engine::Sprite::createWithSpriteFrameName("exp_item00.png");
        fly->setPosition(at->getPosition());
        addChild(fly, kZFlyingItem);
        engine::Vec2 target = fly->getPosition();
        if (_menuLayer && _menuLayer->getStatusBase()) {
            engine::Node* base = _menuLayer->getStatusBase();
            // The status base lies in another node's space, so its origin goes through world space
            // into this layer's. Without a base the target is the start point, and the picture
            // just shrinks where it is.
            target = convertToNodeSpace(base->convertToWorldSpaceAR(engine::Vec2::ZERO));
        }
        fly->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(0.7f, target), engine::ScaleTo::create(0.7f, 0.5f)),
            engine::RemoveSelf::create()));
    }
    // During a talk, a level-up or a game clear the item gives its sound and flight but no
    // experience and no tutorial event.
    if (_isEventRunning) return;
    auto* data = common::DataManager::getInstance();
    // A saturated sum stops at the limit, so a very large experience cannot wrap round to a
    // negative one.
    int exp = common::CommFunc::saturatedSum(data->getCurrentExp(), common::SimFunc::kExpPerItem);
    // The experience and the count of items collected move together.
    data->batch([&] {
        data->setExp(exp);
        data->addTotalExpItem();
    });
    engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    bool exists = engine::valueAt(info, "infoExists").asBool();
    int threshold = common::SimFunc::getEvolutionNecessaryPoint(info);
    // A form without a record never levels up here, whatever its threshold says.
    bool levelUpStarted = exists && exp >= threshold;
    if (levelUpStarted) {
        // Set before the level-up starts, because that call may open a talk during which more
        // items arrive.
        _isEventRunning = true;
        startLevelUp();
    }
    // The local values are shown, not the stored ones. An evolution without a talk has already
    // stored 0 by now, and the bar stays full until levelUp's deferred step refreshes it.
    if (_menuLayer) _menuLayer->setStatusExp(exp, threshold);
    if (!levelUpStarted) {
        // Rounded up: with a threshold of 300, 97 points are 32.3 % and give 33, which reaches the
        // first mark; 196 points are 65.3 % and give 66, which reaches the second. A threshold of
        // 0 or less leaves 0 and no mark.
        int percent = 0;
        if (threshold > 0)
            percent = static_cast<int>(std::ceil(static_cast<float>(exp) / static_cast<float>(threshold) * 100.0f));
        int mark = 0;
        if (percent >= 33 && percent <= 65) {
            log("SUB_STORY_A_PERCENT");
            mark = 33;
        } else if (percent > 65) {
            log("SUB_STORY_B_PERCENT");
            mark = 66;
        }
        // The mark opened last is stored, so each further item between 33 and 65 % does not replay
        // the talk. Level 1 has no sub-stories; such items go to the video offer instead.
        if (mark != 0 && mark != data->openedSubStory() && engine::valueAt(info, "level").asInt() > 1) {
            startSubStory(info, mark);
        } else {
            offerVideo();
        }
    }
    tutorialEvent(GameSetting::kTutorialEventExpItemGot);
}

void MainGame::startSubStory(const engine::ValueMap& info, int mark) {
    auto* data = common::DataManager::getInstance();
    char key[128];
    std::snprintf(key, sizeof key, "sub_evolution_%s_%d", engine::valueAt(info, "key").asString().c_str(), mark);
    // Stored before the script is looked up, so a missing talk is passed over once and not tried
    // again with the next item.
    data->setOpenSubStory(mark);
    // A sub-story the script file lacks passes as if it had been read.
    if (!TypewriterLayer::hasScript(TypewriterLayer::kScriptFile, key)) {
        log("MainGame: no conversation \"%s\" in %s; the sub-story is passed over", key, TypewriterLayer::kScriptFile);
        return;
    }
    _isEventRunning = true;
    TypewriterLayer* talk =
        TypewriterLayer::create(this, TypewriterLayer::kScriptFile, key, engine::valueAt(info, "no").asInt());
    // subTalkEnd is what clears the event flag and brings the field back, so the talk must have
    // this handler before it opens.
    talk->setTextAllLoadEndHandler(&MainGame::subTalkEnd);
    attachTalk(talk, true);
    if (!common::SimFunc::getBatchList(key)) common::SimFunc::setBatchList(key, true);
}

void MainGame::offerVideo() {
    auto* data = common::DataManager::getInstance();
    if (data->getMainCharacterLevel() <= 2) return;
    if (_subMessage && _subMessage->getTutorialStep() != 0) return;
    // The field must be empty of prey and of items on the screen. The item just collected does not
    // count, since its tag was changed when it was swiped.
    if (getEnemyCount() > 0 || getExpItemCount() > 0 || _isVideoOffered) return;
    auto& ads = Ads::AdManager::getInstance();
    if (!common::CommFunc::execProbability(ads.getFrequency("video_1"))) return;
    if (!ads.isPreparedAd()) {
        // With no video ready, one is requested and the offer flag stays false, so a later item
        // can try again.
        ads.initMovieAd("video_2");
        return;
    }
    // Stops repeated offers until the timer in expItemPresentEvent sets it back.
    _isVideoOffered = true;
    ModalLayer::open(VideoDialogCreator::createLayer());
}

void MainGame::attachTalk(TypewriterLayer* talk, bool hidesField) {
    // Handlers first: the layer opens as soon as it is attached to a running scene.
    if (hidesField) talk->setCallBackHandlerOpen(this, &MainGame::__callBackPopupOpen);
    // onTouchMoved looks for this tag to keep swipes from collecting under the talk.
    addChild(talk, kZTalkLayer, kTagTalkLayer);
}

void MainGame::__callBackPopupOpen(engine::Ref*) {
    // The counterpart of showField: whatever is hidden here must be shown again there, or it stays
    // hidden after the talk.
    if (_menuLayer) _menuLayer->setVisible(false);
    __setAllEnemyVisible(false);
    __setAllExpItemVisible(false);
}

void MainGame::showField() {
    if (_menuLayer) _menuLayer->setVisible(true);
    __setAllEnemyVisible(true);
    __setAllExpItemVisible(true);
}

void MainGame::subTalkEnd(engine::Node*) {
    // From here on collected items count again.
    _isEventRunning = false;
    common::Sounds::playBgm("Sounds/game.mp3", true);
    showField();
}

// ---- level-up ----

void MainGame::startLevelUp() {
    engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    // A form with a talk before its evolution takes the long way: the talk ends in
    // __textBoxLevelUp, which posts the notification that calls levelUpTalkEnd. Without the talk
    // or its script, levelUpTalkEnd is called directly below, so both ways meet there.
    if (engine::valueAt(info, "infoExists").asBool() && engine::valueAt(info, "evolutionOfTalkBefore").asBool()) {
        __setAllExpItemVisible(false);
        std::string key = "before_evolution_" + engine::valueAt(info, "key").asString();
        if (TypewriterLayer::hasScript(TypewriterLayer::kScriptFile, key)) {
            // The entry is recorded with the first showing, so the menu mark is posted once for
            // each talk.
            if (!common::SimFunc::getBatchList(key)) {
                common::SimFunc::setBatchList(key, true);
                nc().postNotification(Notify::kMenuBatch0On);
            }
            TypewriterLayer* talk =
                TypewriterLayer::create(this, TypewriterLayer::kScriptFile, key, engine::valueAt(info, "no").asInt());
            talk->setTextAllLoadEndHandler(&MainGame::__textBoxLevelUp);
            // The menu and the prey stay visible under this talk; the items were hidden above.
            attachTalk(talk, false);
            return;
        }
    }
    levelUpTalkEnd(nullptr);
}

void MainGame::__textBoxLevelUp(engine::Node* talk) {
    log("会話のキーきーきーきーきー:%d", talk ? talk->getTag() : 0);
    // Clears the sub-story mark, so the next level can reach both marks again.
    common::DataManager::getInstance()->setOpenSubStory(0);
    nc().postNotification(Notify::kEvolutionBeforeTalkEnd);
}

void MainGame::levelUpTalkEnd(engine::Ref*) {
    engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    // Without a record or a determination method there is no rule for how this form evolves.
    if (!engine::valueAt(info, "infoExists").asBool() || !has(info, "evolutionDeterminationMethod")) return;
    const std::string method = engine::valueAt(info, "evolutionDeterminationMethod").asString();
    const int level = common::DataManager::getInstance()->getMainCharacterLevel();
    if (method == "POINT") {
        if (has(info, "evolutionCandidate")) {
            log("ポイントで進化");
            _isEventRunning = true;
            log("進化候補 ポイントなので1種類");
            // Starts from the current key, which stays if no candidate names one. If several do,
            // the last one wins.
            std::string key = common::DataManager::getInstance()->getMainCharacterKey().asString();
            for (const engine::Value& c : engine::valueAt(info, "evolutionCandidate").asValueVector()) {
                const engine::ValueMap& candidate = c.asValueMap();
                if (has(candidate, "characterKey")) key = engine::valueAt(candidate, "characterKey").asString();
            }
            levelUp(key);
        } else if (has(info, "gameClear")) {
            gameClear(info);
        }
    } else if (method == "CHOICES") {
        _isEventRunning = true;
        __setAllExpItemVisible(false);
        log("進化分岐の選択ダイアログを表示");
        log("このダイアログで、キャラキーまで決定して、閉じたらlevelUp処理");
        openChoiceDialog(level, 0, "");
    } else if (method == "CHOICE_TALK") {
        std::string picture = engine::valueAt(info, "evolutionImagePath").asString();
        log("evolutionImagePath[%s]", picture.c_str());
        _isEventRunning = true;
        __setAllExpItemVisible(false);
        log("進化分岐の選択ダイアログを表示");
        log("このダイアログで、キャラキーまで決定して、閉じたらlevelUp処理");
        openChoiceDialog(level, 1, picture);
    }
}

void MainGame::openChoiceDialog(int level, int reportMode, const std::string& picture) {
    EvolutionChoiceDialog* dialog = EvolutionChoiceDialogCreator::createLayer(level, reportMode);
    if (!dialog) {
        // Without its scene file the level-up waits, and the next item tries again.
        _isEventRunning = false;
        __setAllExpItemVisible(true);
        return;
    }
    // Set before the dialog opens, so a choice cannot come before there is someone to receive it.
    dialog->setLvupStringHandler(this, &MainGame::__getLvupString);
    if (reportMode == EvolutionChoiceDialog::kReportByTalkHandler) dialog->setBackground(picture);
    ModalLayer::open(dialog);
}

void MainGame::__getLvupString(const std::string& key) {
    // A choice talk the script file lacks goes on to the evolution as its close would.
    if (!TypewriterLayer::hasScript(TypewriterLayer::kScriptFile, key)) {
        log("MainGame: no conversation \"%s\" in %s; the evolution goes on without it", key.c_str(),
            TypewriterLayer::kScriptFile);
        // The stored choice is read there, so no argument is needed.
        levelUpEvolutionChoiced(nullptr);
        return;
    }
    TypewriterLayer* talk = TypewriterLayer::create(this, TypewriterLayer::kScriptFile, key, true);
    // The close of the talk leads to the same method that the choice notification calls, so both
    // kinds of choice end in one evolution step.
    talk->setCallBackHandlerClose(this, &MainGame::levelUpEvolutionChoiced);
    attachTalk(talk, true);
}

void MainGame::levelUpEvolutionChoiced(engine::Ref*) {
    log("MainGame::levelUpEvolutionChoiced");
    auto* data = common::DataManager::getInstance();
    const int choice = data->getEvolutionChoiced();
    engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    if (!has(info, "evolutionCandidate")) return;
    log("進化候補 ポイントなので1種類");
    // With a stored choice of 2, the candidate whose condition is 2 gives the new key. If none
    // matches, the current form stays and the level still rises.
    std::string key = data->getMainCharacterKey().asString();
    for (const engine::Value& c : engine::valueAt(info, "evolutionCandidate").asValueVector()) {
        const engine::ValueMap& candidate = c.asValueMap();
        if (has(candidate, "condition") && engine::valueAt(candidate, "condition").asInt() == choice &&
            has(candidate, "characterKey"))
            key = engine::valueAt(candidate, "characterKey").asString();
    }
    levelUp(key);
}

void MainGame::levelUp(const std::string& key) {
    common::Sounds::playBgm();
    auto* data = common::DataManager::getInstance();
    const int level = common::CommFunc::saturatedSum(data->getMainCharacterLevel(), 1);
    log("スチル図鑑開放[%s]", key.c_str());
    // One transaction: a kill leaves the old form with its full bar or the new one at 0, never a
    // form with a level it has no record for. The sub-story mark starts afresh with the level.
    data->batch([&] {
        data->setMainCharacterKey(engine::Value(key));
        data->setMainCharacterLevel(level);
        data->setExp(0);
        data->setOpenSubStory(0);
        data->setHaveMainCharacter(key, true);
    });
    // The menu stays hidden until the evolution dialog closes and showField runs.
    if (_menuLayer) _menuLayer->setVisible(false);
    if (_subMessage) _subMessage->setVisible(false);
    // Deferred to an action, so the caller finishes first: in expItemGot the full bar is set
    // before this step refreshes it.
    runAction(engine::CallFunc::create([this, key] {
        log("進化キャラダイアログを表示");
        openEvolutionDialog(key);
        if (_mainCharacter) {
            _mainCharacter->levelUpChange();
            _mainCharacter->runWalkAnimation();
        }
        if (_menuLayer) {
            _menuLayer->setStatusLevel();
            _menuLayer->setStatusExp();
        }
        // A step above 0 makes the menu answer that the tutorial is running, so it goes back to 0
        // with the first evolution.
        if (_subMessage) _subMessage->setTutorialStep(0);
        // Cleared last, once the character and the status show the new form, so no item counts
        // halfway through the change.
        _isEventRunning = false;
    }));
}

void MainGame::openEvolutionDialog(const std::string& key) {
    // Without its scene file the field comes back as the dialog's close would bring it.
    if (!ModalLayer::open(EvolutionDialogCreator::createLayer(key.c_str())))
        nc().postNotification(Notify::kEvolutionDialogClose);
}

// ---- game clear and restart ----

int MainGame::endingNumber(const std::string& endingKey) {
    if (endingKey == "gameclear_7b") return 2;
    if (endingKey == "gameclear_7c") return 3;
    if (endingKey == "gameclear_7d") return 4;
    // The first ending, and also the answer for an empty or unknown key.
    return 1;
}

void MainGame::gameClear(const engine::ValueMap& info) {
    log("ゲームクリア！");
    auto* data = common::DataManager::getInstance();
    if (data->isNowGameCleared()) {
        // Counted already (a cancelled restart, a relaunch): offer the restart again rather than
        // leave the run stalled with its items hidden.
        __setAllExpItemVisible(true);
        gameClearedCallBack(nullptr);
        return;
    }
    __setAllExpItemVisible(false);
    const std::string endingKey = engine::valueAt(info, "endingKey").asString();
    // Flag and total are stored together: the flag is what stops a later call from counting the
    // same clear twice.
    data->batch([&] {
        data->setNowGameCleared(true);
        data->addTotalGameClear();
        if (has(info, "endingKey")) data->setOpenEnding(endingKey, true);
    });
    Ext::GoogleAnalytics::trackEvent("GameClear", "Total", endingKey, 0);
    const std::string kind = engine::valueAt(info, "gameClear").asString();
    // "SCENE" leaves for the ending at once. "TEXT_BOX" shows a talk first, and its close decides
    // in __textBoxEvolutionBefore what follows.
    if (kind == "SCENE") {
        openEnding(endingKey);
    } else if (kind == "TEXT_BOX") {
        log("テキストボックスを表示する");
        std::string key = "gameclear_" + engine::valueAt(info, "key").asString();
        if (!TypewriterLayer::hasScript(TypewriterLayer::kScriptFile, key)) {
            log("MainGame: no conversation \"%s\" in %s; the game clear goes on without it", key.c_str(),
                TypewriterLayer::kScriptFile);
            // Does what the close of the talk would have done, so a missing script does not stall
            // the clear.
            __textBoxEvolutionBefore(nullptr);
            return;
        }
        TypewriterLayer* talk = TypewriterLayer::create(this, TypewriterLayer::kScriptFile, key, true);
        talk->setCallBackHandlerClose(this, &MainGame::__textBoxEvolutionBefore);
        attachTalk(talk, true);
    }
}

void MainGame::__textBoxEvolutionBefore(engine::Ref*) {
    log("__textBoxEvolutionBefore");
    engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    // The entry's presence decides, not its value. Without it the notification leads to
    // gameClearedCallBack and the restart question, with no change of scene.
    if (has(info, "gameClearTalkAfterAnime")) {
        openEnding(engine::valueAt(info, "endingKey").asString());
        return;
    }
    nc().postNotification(Notify::kGameCleared);
}

void MainGame::openEnding(const std::string& endingKey) {
    // The ending opens with its own white-in; it returns with the restart question.
    engine::Director::getInstance().replaceScene(Ending::createScene(endingNumber(endingKey), true));
}

void MainGame::gameClearedCallBack(engine::Ref*) {
    // The field and the menu come back first, so cancelling the restart leaves the settings
    // within reach.
    showField();
    ModalLayer::open(RestartDialogCreator::createLayer(0));
}

void MainGame::restartLevelReset(engine::Ref*) {
    // The clear was reached with this flag set by expItemGot; without the reset, items of the new
    // run would add no experience.
    _isEventRunning = false;
    // The stored run is reset first, because the status refreshes below read the current data.
    common::DataManager::getInstance()->restartRun();
    if (_mainCharacter) _mainCharacter->levelUpChange();
    if (_menuLayer) {
        _menuLayer->setStatusLevel();
        _menuLayer->setStatusExp();
    }
    if (_subMessage) _subMessage->setTutorialStep(0);
    showField();
}

void MainGame::levelUpAfterTalkEnd(engine::Ref*) {
    // The after-evolution talk has ended; the field came back with the evolution dialog's close.
}

void MainGame::snsShareLevelUpCallback(engine::Ref*) {
    log("MainGame::snsShareLevelUpCallback");
    const std::string key = common::DataManager::getInstance()->getMainCharacterKey().asString();
    engine::ValueMap book = common::SimFunc::getMainCharacterPicBookInfo(key);
    // A form without a present count, or with one of 0 or less, gives no items and opens no
    // dialog.
    if (!has(book, "level_up_present_count")) return;
    const int count = engine::valueAt(book, "level_up_present_count").asInt();
    if (count <= 0) return;
    log("シェアしました！:%d個付与", count);
    common::DataManager::getInstance()->addItemExpAppear(count);
    Ext::GoogleAnalytics::trackEvent("SnsShare", "LevelUpShare", "charaKey__" + key, 0);
    if (GeneralDialog* d = GeneralDialogCreator::createLayer("quest_item_present")) d->show();
}

// ---- presents ----

void MainGame::expItemPresentEvent(engine::Ref* sender) {
    auto* payload = dynamic_cast<engine::Node*>(sender);
    // The tag carries the number of items; a notification without a payload means one.
    int count = payload ? payload->getTag() : 1;
    if (count <= 0) return;
    // Each rain is its own timer so overlapping rains each drop all their items.
    _presentTicksPending += count;
    std::string key = "present_" + std::to_string(++_waveSerial);
    // For 5 items the ticks come 0.17 s apart from 0.3 s on, the last at 0.98 s.
    schedule([this](float) { presentTick(); }, 0.17f, static_cast<unsigned>(count - 1), 0.3f, key);
    // Half a second after the last tick: for 5 items 0.68 + 0.3 + 0.5 = 1.48 s. Video offers are
    // possible again from then on.
    float reopen = static_cast<float>(count - 1) * 0.17f + 0.3f + 0.5f;
    scheduleOnce([this](float) { _isVideoOffered = false; }, reopen, key + "_offer");
}

void MainGame::presentTick() {
    // Falls before the item is made, so a tick that yields no item is still counted off.
    if (_presentTicksPending > 0) --_presentTicksPending;
    ExpItem* item = ExpItem::createItem(true);
    if (!item) return;
    engine::Size win = engine::Director::getInstance().getWinSize();
    item->setPosition(win.width / 2, win.height - 100);
    addChild(item, kZPresentItem, kTagExpItem);
}

// ---- quests, visibility, dialogs ----

void MainGame::checkQuest() {
    // Called by the 10 s timer from onEnter, so a quest that becomes clear shows its mark up to 10
    // s later.
    if (common::SimFunc::checkClearQuest()) nc().postNotification(Notify::kMenuBatch3On);
}

void MainGame::__setAllEnemyVisible(bool visible) {
    for (engine::Node* n : _children)
        if (n->getTag() == kTagEnemy) n->setVisible(visible);
}

void MainGame::__setAllExpItemVisible(bool visible) {
    // Goes through the item's own setter, and leaves out items being collected, which carry
    // another tag.
    for (engine::Node* n : _children)
        if (n->getTag() == kTagExpItem)
            if (auto* item = dynamic_cast<ExpItem*>(n)) item->setExpItemVisible(visible);
}

void MainGame::removeAllDialog() {
    if (!_dialogContainer) return;
    // Works on a copy that holds references, since hiding a dialog may take it out of the
    // container during the loop.
    std::vector<engine::RefPtr<engine::Node>> dialogs(_dialogContainer->getChildren().begin(),
                                                      _dialogContainer->getChildren().end());
    for (auto& d : dialogs)
        if (auto* dialog = dynamic_cast<ModalLayer*>(d.get())) dialog->hide();
}

void MainGame::evolutionDialogCloseEvent(engine::Ref*) { showField(); }

void MainGame::textBoxStartEvent(engine::Ref*) {
    log("テキストボックススタート");
    // Items are hidden while a text box is open; textBoxEndEvent is the counterpart that shows
    // them again.
    __setAllExpItemVisible(false);
}

void MainGame::textBoxEndEvent(engine::Ref*) {
    log("テキストボックス終了");
    __setAllExpItemVisible(true);
}

void MainGame::rewardPointReceiveDialogEvent(engine::Ref*) {
    log("リワードでポイントを受け取った 今はMetapsのみ");
    // The timer belongs to this layer, so the dialog is not opened if the layer is gone within the
    // 0.7 s.
    scheduleOnce(
        [](float) {
            if (GeneralDialog* d = GeneralDialogCreator::createLayer("quest_item_present")) d->showPriority();
        },
        0.7f, "reward_point_dialog");
}

void MainGame::snsSharePicBookCallback(engine::Ref*) {
    log("MainGame::snsSharePicBookCallback図鑑シェア++");
    common::DataManager::getInstance()->addTotalPicBookSnsShared();
    Ext::GoogleAnalytics::trackEvent("SnsShare", "PicBookShare", "total", 0);
}

// ---- the welcome conversation and the tutorial ----

void MainGame::__textBoxOpening(engine::Ref*) {
    // The start takes three hops: this notification calls tutorialStartEvent, which sends the
    // start event through tutorialEvent, and the hint layer then moves from step 0 to 1.
    nc().postNotification(Notify::kTutorialStart);
    common::Sounds::playBgm("Sounds/game.mp3", true);
}
void MainGame::tutorialStartEvent(engine::Ref*) { tutorialEvent(GameSetting::kTutorialEventStart); }

void MainGame::tutorialEvent(GameSetting::tutorialEventTag event) {
    // Only a first start has a tutorial; a returning player's touches say nothing.
    if (isReturningPlayer()) return;
    auto* payload = engine::Node::create();
    // Holds the payload until the post has returned, so observers can read its tag.
    engine::RefPtr<engine::Node> keep(payload);
    payload->setName(Notify::kTutorialEventName);
    payload->setTag(static_cast<int>(event));
    nc().postNotification(Notify::kTutorial, payload);
}

// ---- the tutorial ----

void MainGame::enemiesSummonsTutorial() {
    EnemyCharacter* enemy = EnemyCharacter::create();
    addEnemyAt(enemy, drawEdgeX());
    auto* arrow = engine::Sprite::create(kTutorialArrow);
    if (!arrow) return;
    const engine::Size size = enemy->getContentSize();
    // A child of the prey, so it walks with it; the picture points up.
    arrow->setPosition(size.width / 2, size.height + 80);
    // Turned by 180 degrees the arrow points down at the prey from 80 above its top: prey of 100
    // by 120 gets it at (50, 200) in its own space.
    arrow->setRotation(180);
    enemy->addChild(arrow);
}

// Sized like a regular wave, but with 3 s between prey, and under a kind of its own that
// callAllEnemyKill does not stop.
void MainGame::summonTutorialBatch() { startWave(kTutorialWave, getBatchSize(), 1.0f, 3.0f, &MainGame::enemySummons); }

void MainGame::addHelpArrow(engine::Vec2 at, float degrees) {
    common::HelpArrow* arrow = common::HelpArrow::create();
    if (!arrow) return;
    arrow->setRotationArrow(degrees);
    arrow->setPosition(at);
    addChild(arrow, kZHelpArrow);
    // The arrow removes itself after 1 s, so no caller has to keep track of it.
    arrow->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
}

namespace {
// Below a menu-layer node, in the game layer's space: (its x, its y minus its height).
engine::Vec2 belowOf(const engine::Node* layer, const engine::Node* node) {
    // A node at (300, 900) with a height of 80 gives (300, 820) in its parent's space.
    engine::Vec2 p = node->getPosition();
    p.y -= node->getContentSize().height;
    const engine::Node* parent = node->getParent();
    // The position belongs to the parent's space, so the parent does the conversion. A node
    // without a parent keeps the plain value.
    return parent ? layer->convertToNodeSpace(parent->convertToWorldSpace(p)) : p;
}
}  // namespace

void MainGame::tutorialMenuScratchYa() {
    log("MainGame::tutorialMenuScratchYa");
    if (_menuLayer && _menuLayer->getScratchBaseBtn())
        addHelpArrow(belowOf(this, _menuLayer->getScratchBaseBtn()), 180);
}

void MainGame::tutorialSeconds10Ya() {
    log("MainGame::tutorialSeconds10Ya");
    if (_menuLayer && _menuLayer->getAdventBase()) addHelpArrow(belowOf(this, _menuLayer->getAdventBase()), 180);
}

void MainGame::tutorialMenuYa() {
    log("MainGame::tutorialMenuYa");
    // The menu arrow has a fixed place, centred and 120 above the bottom, and is not turned,
    // unlike the two arrows set below their nodes.
    addHelpArrow({engine::Director::getInstance().getWinSize().width / 2, 120}, 0);
}

// The tutorial's last step, called after the hint layer has hidden itself.
void MainGame::showGameTopHelpLayer() { ModalLayer::open(GameTopHelpLayerCreator::createLayer()); }
