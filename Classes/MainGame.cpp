#include "Classes/MainGame.h"

#include <algorithm>
#include <span>
#include <vector>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/GeneralDialog.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/ExpItem.h"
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
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneFile.h"

using engine::log;
using namespace MainGameContract;

namespace {
constexpr float kWindowWidth = 640;
// Summon waves, each kind on timers of its own.
const char* const kRegularWave = "regular";
const char* const kItemWave = "item";
const char* const kEntryWave = "entry";
const char* const kTutorialWave = "tutorial";

engine::NotificationCenter& nc() { return engine::NotificationCenter::getInstance(); }
}  // namespace

// ---- creation ----

engine::Scene* MainGame::createScene() { return createScene(false, false); }
engine::Scene* MainGame::createScene(bool isAfterEnding) { return createScene(isAfterEnding, false); }

engine::Scene* MainGame::createScene(bool isAfterEnding, bool showOpeningTalk) {
    auto* scene = engine::Scene::create();
    MainGame* layer = MainGame::create();
    if (!layer) return scene;
    layer->setCreationFlags(isAfterEnding, showOpeningTalk);
    scene->addChild(layer, 0, kGameLayerTag);
    return scene;
}

MainGame* MainGame::getRunning() {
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
    _touchListener->setSwallowTouches(false);
    _touchListener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    _touchListener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    _touchListener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    _touchListener->onTouchCancelled = [](engine::Touch*) {};
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(_touchListener.get(), -127);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ccbResources/Common.plist",
                                                                    "ccbResources/Common.png");
    auto* data = common::DataManager::getInstance();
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
    return data->getMainCharacterLevel() != 1 || data->getTotalGameClear() > 0;
}

void MainGame::onEnter() {
    engine::Layer::onEnter();
    log("MainGame::onEnter");
    registerObservers();
    const std::int64_t now = common::CommFunc::getNowTime();
    log("現在の時間(UNIXTIME):%lld", static_cast<long long>(now));

    _menuLayer = MenuLayer::create();
    if (_menuLayer) addChild(_menuLayer, kZMenuLayer, kTagMenuLayer);

    if (isReturningPlayer() || _forceEntryCatchUp) {
        const std::int64_t prev = common::DataManager::getInstance()->getEnemyPrevSummonsTime();
        int interval = common::SimFunc::getEnemySummonsInterval();
        // A clock set backwards counts as no time away. Both times lie within +-kTimeLimit.
        const std::int64_t elapsed = std::max<std::int64_t>(0, now - prev);
        if (elapsed < interval) {
            if (_menuLayer) _menuLayer->adventStartCountDown(interval - static_cast<int>(elapsed));
        } else {
            enemiesSummonsSimultaneous();
        }
    }

    _subMessage = SubMessage::create();
    addChild(_subMessage, kZSubMessage, kTagSubMessage);
    _subMessage->setVisible(false);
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

    // The first-start conversation comes with the tutorial; until then the field music plays.
    if (_showOpeningTalk) log("MainGame: the first-start conversation is not available yet");
    // Unconditional, so a relaunch with the track already recorded is not silent.
    common::Sounds::playBgm();
    schedule([this](float) { checkQuest(); }, 10.0f, "quest_check");
}

void MainGame::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    log("MainGame::onEnterTransitionDidFinish");
    if (isReturningPlayer()) common::SimFunc::checkDailyBonus();
    if (_isAfterEnding) gameClearedCallBack(nullptr);
    _isTouchReady = true;
}

void MainGame::onExit() {
    nc().removeAllObservers(this);
    if (_touchListener) engine::EventDispatcher::getInstance().removeEventListener(_touchListener.get());
    engine::Layer::onExit();
}

// ---- summoning ----

int MainGame::getEnemyCount() const {
    return static_cast<int>(std::count_if(_children.begin(), _children.end(),
                                          [](const engine::Node* n) { return n->getTag() == kTagEnemy; }));
}

int MainGame::getExpItemCount() const {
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
    // Each wave is its own timer, so a wave that starts while another runs does not cut it
    // short: every wave delivers its whole count.
    std::string key = std::string("wave_") + kind + "_" + std::to_string(++_waveSerial);
    schedule([this, summon](float) { (this->*summon)(); }, interval, static_cast<unsigned>(std::max(count, 1) - 1),
             delay, key);
}

void MainGame::stopWaves(const char* kind) {
    std::string prefix = std::string("wave_") + kind + "_";
    for (unsigned i = 1; i <= _waveSerial; ++i) unschedule(prefix + std::to_string(i));
}

void MainGame::completeEnemySummonInterval(engine::Ref*) {
    log("MainGame::completeEnemySummonInterval 通知で来た。");
    int limit = common::SimFunc::getEnemySummonsMax();
    int onField = getEnemyCount();
    int free = limit - onField;
    log("召喚上限:%d, 今のエモノ数:%d, 召喚回数:%d", limit, onField, free);
    startWave(kRegularWave, std::max(free, 1), 1.0f, 1.5f, &MainGame::enemySummons);
}

void MainGame::enemiesSummonsSimultaneous() {
    int free = common::SimFunc::getEnemySummonsMax() - getEnemyCount();
    if (free <= 0) return;
    startWave(kEntryWave, free, 0.5f, 1.5f, &MainGame::enemySummons);
}

void MainGame::enemiesSummons(int count) { startWave(kTutorialWave, std::max(count, 1), 1.0f, 3.0f, &MainGame::enemySummons); }

void MainGame::callAllEnemyKill(engine::Ref*) {
    log("MainGame::callAllEnemyKill");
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
    nc().postNotification(Notify::kItemUseEnemyAppearCall);
}

void MainGame::completeEnemySummonItemInterval(engine::Ref*) {
    log("MainGame::completeEnemySummonItemInterval 通知で来た。");
    int limit = common::SimFunc::getEnemySummonsMax();
    int onField = getEnemyCount();
    int free = limit - onField;
    log("SummonItem　召喚上限:%d, 今のエモノ数:%d, 召喚回数:%d", limit, onField, free);
    _itemUseSummonCount = 0;
    _randSummonNos.fill(-1);
    startWave(kItemWave, std::max(free, 1), 1.0f, 1.5f, &MainGame::enemyItemSummons);
}

void MainGame::enemyItemSummons() {
    float x = drawEdgeX();
    ++_itemUseSummonCount;
    std::size_t place = static_cast<std::size_t>(_itemUseSummonCount - 1);
    std::span<const int> before(_randSummonNos.data(), std::min(place, _randSummonNos.size()));
    int no = common::SimFunc::drawItemSummonNumber(_itemUseSummonCount, before);
    if (place < _randSummonNos.size()) _randSummonNos[place] = no;
    addEnemyAt(EnemyCharacter::create(common::SimFunc::getItemSummonEnemyKind(no)), x);
}

// ---- prey touched ----

void MainGame::enemyTouchedEvent(engine::Ref* sender) {
    log("MainGame::enemyTouchedEvent通知で来た");
    auto* enemy = dynamic_cast<EnemyCharacter*>(sender);
    if (!enemy || !_mainCharacter) return;
    if (_mainCharacter->getAttackFlag()) return;
    enemy->setDisappearance();
    _mainCharacter->runAttackAnimation(enemy);
    int count = common::SimFunc::getExpItemEnemyDroppedCount(common::SimFunc::getEnemyRarity(enemy->getName()));
    log("アイテムの数:%d", count);
    engine::Vec2 at = enemy->getPosition();
    for (int i = 0; i < count; ++i) {
        runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::CallFunc::create([this, at] {
            ExpItem* item = ExpItem::createItem(false);
            if (!item) return;
            item->setPosition(at);
            addChild(item, kZDroppedItem, kTagExpItem);
        })));
    }
    if (_menuLayer) _menuLayer->adventStartCountDown(common::SimFunc::getEnemySummonsInterval());
    tutorialEvent(GameSetting::kTutorialEventEnemyTouched);
}

// ---- touches: swipe collection ----

bool MainGame::onTouchBegan(engine::Touch*) {
    log("MainGame::onTouchBegan");
    return _isTouchReady;
}

void MainGame::onTouchMoved(engine::Touch* touch) {
    if (_dialogContainer && _dialogContainer->getChildrenCount() > 0) {
        log("ダイアログ表示中なので経験値アイテムはゲットできない");
        return;
    }
    // Nothing under a conversation reacts to a swipe.
    if (getChildByTag(kTagTalkLayer)) return;
    engine::Vec2 p = convertTouchToNodeSpace(touch);
    sortAllChildren();
    for (engine::Node* child : _children) {
        if (child->getTag() != kTagExpItem || !child->isVisible()) continue;
        if (!child->getBoundingBox().containsPoint(p)) continue;
        auto* item = dynamic_cast<ExpItem*>(child);
        if (!item) continue;
        item->setTag(kTagExpItemTaken);
        item->swipeGet();
        return;
    }
}

void MainGame::onTouchEnded(engine::Touch*) { log("MainGame::onTouchEnded"); }

// ---- collected items ----

void MainGame::expItemGot(engine::Ref* sender) {
    common::Sounds::playSE("Sounds/magical_stone.mp3");
    auto* at = dynamic_cast<engine::Node*>(sender);
    if (at) {
        auto* fly = engine::Sprite::createWithSpriteFrameName("exp_item00.png");
        fly->setPosition(at->getPosition());
        addChild(fly, kZFlyingItem);
        engine::Vec2 target = fly->getPosition();
        if (_menuLayer && _menuLayer->getStatusBase()) {
            engine::Node* base = _menuLayer->getStatusBase();
            target = convertToNodeSpace(base->convertToWorldSpaceAR(engine::Vec2::ZERO));
        }
        fly->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveTo::create(0.7f, target), engine::ScaleTo::create(0.7f, 0.5f)),
            engine::RemoveSelf::create()));
    }
    if (_isEventRunning) return;
    auto* data = common::DataManager::getInstance();
    int exp = common::CommFunc::saturatedSum(data->getCurrentExp(), common::SimFunc::kExpPerItem);
    data->setExp(exp);
    data->addTotalExpItem();
    engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    bool exists = info["infoExists"].asBool();
    int threshold = common::SimFunc::getEvolutionNecessaryPoint(info);
    if (exists && threshold > 0 && exp >= threshold)
        log("MainGame: the bar is full; level-ups are not available yet");
    if (_menuLayer) _menuLayer->setStatusExp(exp, threshold);
    tutorialEvent(GameSetting::kTutorialEventExpItemGot);
}

// ---- presents ----

void MainGame::expItemPresentEvent(engine::Ref* sender) {
    auto* payload = dynamic_cast<engine::Node*>(sender);
    int count = payload ? payload->getTag() : 1;
    if (count <= 0) return;
    // Each rain is its own timer so overlapping rains each drop all their items.
    _presentTicksPending += count;
    std::string key = "present_" + std::to_string(++_waveSerial);
    schedule([this](float) { presentTick(); }, 0.17f, static_cast<unsigned>(count - 1), 0.3f, key);
    float reopen = static_cast<float>(count - 1) * 0.17f + 0.3f + 0.5f;
    scheduleOnce([this](float) { _isVideoOffered = false; }, reopen, key + "_offer");
}

void MainGame::presentTick() {
    if (_presentTicksPending > 0) --_presentTicksPending;
    ExpItem* item = ExpItem::createItem(true);
    if (!item) return;
    engine::Size win = engine::Director::getInstance().getWinSize();
    item->setPosition(win.width / 2, win.height - 100);
    addChild(item, kZPresentItem, kTagExpItem);
}

// ---- quests, visibility, dialogs ----

void MainGame::checkQuest() {
    if (common::SimFunc::checkClearQuest()) nc().postNotification(Notify::kMenuBatch3On);
}

void MainGame::__setAllEnemyVisible(bool visible) {
    for (engine::Node* n : _children)
        if (n->getTag() == kTagEnemy) n->setVisible(visible);
}

void MainGame::__setAllExpItemVisible(bool visible) {
    for (engine::Node* n : _children)
        if (n->getTag() == kTagExpItem)
            if (auto* item = dynamic_cast<ExpItem*>(n)) item->setExpItemVisible(visible);
}

void MainGame::removeAllDialog() {
    if (!_dialogContainer) return;
    std::vector<engine::RefPtr<engine::Node>> dialogs(_dialogContainer->getChildren().begin(),
                                                      _dialogContainer->getChildren().end());
    for (auto& d : dialogs)
        if (auto* dialog = dynamic_cast<ModalLayer*>(d.get())) dialog->hide();
}

void MainGame::evolutionDialogCloseEvent(engine::Ref*) {
    if (_menuLayer) _menuLayer->setVisible(true);
    __setAllEnemyVisible(true);
    __setAllExpItemVisible(true);
}

void MainGame::textBoxStartEvent(engine::Ref*) {
    log("テキストボックススタート");
    __setAllExpItemVisible(false);
}

void MainGame::textBoxEndEvent(engine::Ref*) {
    log("テキストボックス終了");
    __setAllExpItemVisible(true);
}

void MainGame::rewardPointReceiveDialogEvent(engine::Ref*) {
    log("リワードでポイントを受け取った 今はMetapsのみ");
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

// ---- the progression half, and the tutorial, come with later work ----

void MainGame::levelUpEvolutionChoiced(engine::Ref*) {
    log("MainGame::levelUpEvolutionChoiced: evolutions are not available yet");
}
void MainGame::restartLevelReset(engine::Ref*) { log("MainGame::restartLevelReset: restarting is not available yet"); }
void MainGame::levelUpTalkEnd(engine::Ref*) { log("MainGame::levelUpTalkEnd: level-ups are not available yet"); }
void MainGame::levelUpAfterTalkEnd(engine::Ref*) {
    log("MainGame::levelUpAfterTalkEnd: evolutions are not available yet");
}
void MainGame::gameClearedCallBack(engine::Ref*) {
    log("MainGame::gameClearedCallBack: the restart dialog is not available yet");
}
void MainGame::snsShareLevelUpCallback(engine::Ref*) {
    log("MainGame::snsShareLevelUpCallback: sharing a level-up is not available yet");
}
void MainGame::tutorialStartEvent(engine::Ref*) { log("MainGame::tutorialStartEvent: the tutorial is not available yet"); }
void MainGame::tutorialEvent(GameSetting::tutorialEventTag event) {
    // Only a first start has a tutorial; a returning player's touches say nothing.
    if (isReturningPlayer()) return;
    log("MainGame::tutorialEvent(%d): the tutorial is not available yet", static_cast<int>(event));
}
