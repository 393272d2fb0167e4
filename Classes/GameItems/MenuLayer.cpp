/*
 * Fills the status display from the settings store, runs the summon and scratch-life countdowns,
 * and turns button taps into dialogs opened through ModalLayer. Both countdowns tick once a second
 * but subtract the time measured since a saved mark, so a late tick catches up; a flag for each
 * keeps a second timer from starting. Entering the stage registers the observers and credits lives
 * earned while away before the scratch countdown resumes; leaving removes the observers. During
 * the tutorial, the menu and scratch buttons lead only to a notice.
 */
#include "Classes/GameItems/MenuLayer.h"

#include <algorithm>
#include <cstdio>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/PointManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ItemDialogCreator.h"
#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/GameDialog/PicBookDialogCreator.h"
#include "Classes/GameDialog/QuestDialogCreator.h"
#include "Classes/GameDialog/RecommendDialogCreator.h"
#include "Classes/GameDialog/ScratchDialogCreator.h"
#include "Classes/GameDialog/SettingDialogCreator.h"
#include "Classes/GameDialog/StoryDialogCreator.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneFile.h"

#include "Classes/MainGame.h"

using engine::Vec2;

namespace {

constexpr const char* kAdventTimer = "advent_countdown";
constexpr const char* kScratchTimer = "scratch_countdown";

common::DataManager& data() { return *common::DataManager::getInstance(); }
engine::NotificationCenter& notifications() { return engine::NotificationCenter::getInstance(); }

// Held in a function static, so it exists at first use whatever the order of static
// initialisation, and all menu layers share it.
std::function<int()>& tutorialSource() {
    static std::function<int()> source;
    return source;
}

// The format must take exactly one int, in the overload below two; text beyond 63 characters is
// cut off.
std::string format(const char* fmt, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string format(const char* fmt, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// A null sender and one that is not a node both end in the invalid tag, since dynamic_cast gives
// null for either.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : engine::Node::INVALID_TAG;
}

}  // namespace

// ---- making ----

MenuLayer* MenuLayer::create() { return engine::SceneFile::readAs<MenuLayer>(kSceneFile); }

// The strings are matched with the names in the scene file when it is read, so a rename on one
// side breaks the link without a compile error. The other methods test each node before use for
// that reason.
MenuLayer::MenuLayer() {
    bindMember("statusBase", _statusBase);
    bindMember("statusCharacterImage", _statusCharacterImage);
    bindMember("statusExpBase", _statusExpBase);
    bindMember("statusExpBar", _statusExpBar);
    bindMember("statusExpLabel", _statusExpLabel);
    bindMember("statusLevelNo", _statusLevelNo);
    bindMember("statusItems", _statusItems);
    bindMember("scratchPoints", _scratchPoints);
    bindMember("scratchTimeLabel", _scratchTimeLabel);
    bindMember("adventBase", _adventBase);
    bindMember("adventTensDigit", _adventTensDigit);
    bindMember("adventOnesDigit", _adventOnesDigit);
    bindMember("adventTimeMinusBtn", _adventTimeMinusBtn);
    bindMember("scratchBaseBtn", _scratchBaseBtn);
    bindMember("ReservationItemBtn", _reservationItemBtn);
    bindMember("stItemText00", _stItemText00);
    bindMember("stItemText02", _stItemText02);
    bindMember("Button0Batch", _button0Batch);
    bindMember("Button1Batch", _button1Batch);
    bindMember("Button3Batch", _button3Batch);

    bindSelector("onScratch", &MenuLayer::onScratch);
    bindSelector("onAdventTimeMinus", &MenuLayer::onAdventTimeMinus);
    bindSelector("onAndroidSpecial", &MenuLayer::onAndroidSpecial);
    bindSelector("onReservationItem", &MenuLayer::onReservationItem);
    bindSelector("onMenu", &MenuLayer::onMenu);
    bindSelector("onHelp", &MenuLayer::onHelp);
}

MenuLayer::~MenuLayer() = default;

bool MenuLayer::init() { return engine::Layer::init(); }

// Only buttons 0, 1 and 3 have a badge, and even theirs may be null if the file did not bind it,
// so callers must test the result.
engine::Sprite* MenuLayer::getBadge(int button) const {
    switch (button) {
    case 0: return _button0Batch.get();
    case 1: return _button1Batch.get();
    case 3: return _button3Batch.get();
    default: return nullptr;
    }
}

// ---- stage ----

void MenuLayer::registerObservers() {
    auto& n = notifications();
    n.addObserver(this, &MenuLayer::adventItemUseEnemyAppear, Notify::kItemUseEnemyAppearCall);
    n.addObserver(this, &MenuLayer::itemUsed, Notify::kItemUse);
    n.addObserver(this, &MenuLayer::batch0On, Notify::kMenuBatch0On);
    n.addObserver(this, &MenuLayer::batch0Off, Notify::kMenuBatch0Off);
    n.addObserver(this, &MenuLayer::batch3On, Notify::kMenuBatch3On);
    n.addObserver(this, &MenuLayer::batch3Off, Notify::kMenuBatch3Off);
}

void MenuLayer::onEnter() {
    engine::Layer::onEnter();
    registerObservers();
    if (_adventTimeMinusBtn) _adventTimeMinusBtn->setVisible(false);
    if (_statusExpBar) _statusExpBar->setVisible(false);
    // A countdown that is still running keeps its digits.
    if (!_isAdventCounting) showAdventIdle();
    buildExpBar();
    setStatusExp();
    setStatusLevel();
    setStatusItems();

    // Must run before the lives are read: it turns whole elapsed windows into lives and moves the
    // window start on, so that what remains below is less than one window.
    scratchRecoveryAmount();
    const int lives = data().getScratchLife();
    if (lives < kScratchLivesMax) {
        // A window start in the future (the clock was set back) counts as starting now.
        const std::int64_t since =
            std::max<std::int64_t>(0, common::CommFunc::getNowTime() - data().getScratchPrevPlayTime());
        // With 100 s of the window gone, the countdown resumes at the window less 100. A start in
        // the future gives 0 here and thus a full window, which makes scratchStartCountDown save
        // the present as the new start.
        if (since <= kScratchSeconds) scratchStartCountDown(kScratchSeconds - static_cast<int>(since));
    }
    setScratchLifeVisible(lives);

    if (_statusExpLabel) _statusExpLabel->setBMFontFilePath(kFont);
    if (_scratchTimeLabel) _scratchTimeLabel->setBMFontFilePath(kFont);
}

void MenuLayer::onExit() {
    // Pairs with the registration in onEnter: without it, each return to the stage would register
    // the six observers again.
    notifications().removeAllObservers(this);
    engine::Layer::onExit();
}

// ---- status ----

void MenuLayer::buildExpBar() {
    // Built once, so entering the stage again does not stack a second bar. The placeholder from
    // the file lends its position and depth, and onEnter keeps it hidden.
    if (_statusExpProgress || !_statusExpBase || !_statusExpBar) return;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kStatusSheet, kStatusTexture);
    auto* bar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("exp_bar.png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // The bar changes in width only, and the midpoint at x 0 makes it fill from the left.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setMidpoint(Vec2(0, 1));
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setPosition(_statusExpBar->getPosition());
    bar->setPercentage(100);
    // At the placeholder's depth, so the file decides what is drawn over the bar.
    _statusExpBase->addChild(bar, _statusExpBar->getLocalZOrder());
    _statusExpProgress = bar;
}

void MenuLayer::setStatusExp() {
    int threshold = common::SimFunc::getEvolutionNecessaryPoint(common::SimFunc::getMainCharacterInfo());
    setStatusExp(data().getCurrentExp(), threshold);
}

void MenuLayer::setStatusExp(int exp, int threshold) {
    // Experience above the threshold is not shown: 120 of 100 reads "EXP 100 / 100 P".
    const int shown = std::min(exp, threshold);
    if (_statusExpLabel) _statusExpLabel->setString(format("EXP %d / %d P", shown, threshold));
    // A threshold of 0 or less (a content fault) counts as a full bar rather than dividing by it.
    float percent = threshold > 0 ? static_cast<float>(shown) / static_cast<float>(threshold) * 100.0f : 100.0f;
    // Every full bar ends up at 99.9, also one whose experience has passed the threshold; 50 of
    // 200 gives 25.
    if (percent >= 100.0f) percent = 99.9f;
    if (_statusExpProgress) _statusExpProgress->setPercentage(percent);
}

void MenuLayer::setStatusLevel() {
    engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    auto exists = info.find("infoExists");
    // Without a character record the level picture stays as it is. The record only decides whether
    // to draw; the number comes from the store, so level 3 gives "level03.png".
    if (exists == info.end() || !exists->second.asBool() || !_statusLevelNo) return;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kStatusSheet, kStatusTexture);
    _statusLevelNo->setSpriteFrame(format("level%02d.png", data().getMainCharacterLevel()));
    _statusLevelNo->setVisible(true);
}

void MenuLayer::setStatusItems() {
    if (_statusItems)
        for (int tag : {2, 3, 4})
            if (engine::Node* mark = _statusItems->getChildByTag(tag)) mark->setVisible(true);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kStatusSheet, kStatusTexture);
    char name[40];
    if (_stItemText00) {
        std::snprintf(name, sizeof name, "st_item_text00%s.png", "b");
        _stItemText00->setSpriteFrame(name);
        _stItemText00->setVisible(true);
    }
    if (_stItemText02) {
        std::snprintf(name, sizeof name, "st_item_text02%s.png", "b");
        _stItemText02->setSpriteFrame(name);
        _stItemText02->setVisible(true);
    }
}

void MenuLayer::itemUsed(engine::Ref*) { setStatusItems(); }

// ---- summon countdown ----

void MenuLayer::adventStartCountDown(int seconds) {
    // A request during a countdown changes nothing, not even the saved start, so the running one
    // is neither stretched nor restarted.
    if (_isAdventCounting) return;
    const int interval = common::SimFunc::getEnemySummonsInterval();
    const std::int64_t now = common::CommFunc::getNowTime();
    // The countdown's true start, so the next entry's catch-up ends it where this one would.
    data().setEnemyPrevSummonsTime(now - std::max<std::int64_t>(0, std::int64_t{interval} - seconds));
    _adventRemainSeconds = seconds;
    _isAdventCounting = true;
    // Set before the first tick, which measures its elapsed time from this mark.
    data().setSummonCountDownLatestTime();
    showAdventDigits(std::max(seconds, 0));
    schedule([this](float dt) { adventUpdateCountDown(dt); }, 1.0f, kAdventTimer);
    // Offered only when the countdown begins at the full interval, not when it resumes partway.
    if (seconds == interval && _adventTimeMinusBtn) _adventTimeMinusBtn->setVisible(true);
}

void MenuLayer::adventUpdateCountDown(float) {
    // Taken as the seconds passed since the latest mark, whatever the name suggests, which is why
    // the mark is renewed on each tick. With 30 left and 12 passed, 18 remain.
    const int elapsed = common::DataManager::getSummonTimeLeft();
    _adventRemainSeconds = std::max(_adventRemainSeconds - elapsed, 0);
    showAdventDigits(_adventRemainSeconds);
    data().setSummonCountDownLatestTime();
    if (_adventRemainSeconds > 0) return;

    if (_adventTimeMinusBtn) _adventTimeMinusBtn->setVisible(false);
    // The flag and the timer are cleared before the post: an observer may start the next countdown
    // at once, which the flag would block and a later unschedule would kill.
    _isAdventCounting = false;
    unschedule(kAdventTimer);
    showAdventIdle();
    // One end of the countdown posts one kind of summon: a pending item replaces the ordinary one,
    // and its flag is cleared first so that it counts once.
    if (_isItemAppearPending) {
        _isItemAppearPending = false;
        notifications().postNotification(Notify::kEnemySummonItemStart);
    } else {
        notifications().postNotification(Notify::kEnemySummonStart);
    }
}

// Goes through the normal end of a countdown with nothing left, so timer, button and digits are
// reset the same way. It works with no countdown running too; the pending flag has to be set
// before the call.
void MenuLayer::adventItemUseEnemyAppear(engine::Ref*) {
    _adventRemainSeconds = 0;
    _isItemAppearPending = true;
    adventUpdateCountDown(0);
}

void MenuLayer::showAdventDigits(int seconds) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kMenusSheet, kMenusTexture);
    // Seconds must not be negative. 7 shows as 0 and 7, 45 as 4 and 5; hundreds are dropped, so
    // 125 shows as 25.
    const int ones = seconds % 10;
    const int tens = seconds <= 9 ? 0 : (seconds / 10) % 10;
    if (_adventOnesDigit) _adventOnesDigit->setSpriteFrame(format("emerge_nb%d.png", ones));
    if (_adventTensDigit) _adventTensDigit->setSpriteFrame(format("emerge_nb%d.png", tens));
}

void MenuLayer::showAdventIdle() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kMenusSheet, kMenusTexture);
    for (engine::Sprite* digit : {_adventTensDigit.get(), _adventOnesDigit.get()})
        if (digit) digit->setSpriteFrame(kAdventIdleFrame);
}

void MenuLayer::onAdventTimeMinus(engine::Ref*) {
    common::Sounds::playSE("Sounds/button01.mp3");
    if (_adventTimeMinusBtn) _adventTimeMinusBtn->setVisible(false);
    // The ten seconds come off the saved start as well, or they would return at the next entry.
    // Reaching 0 here does not summon anything yet; the next tick ends the countdown.
    _adventRemainSeconds = std::max(_adventRemainSeconds - 10, 0);
    data().setEnemyPrevSummonsTime(data().getEnemyPrevSummonsTime() - 10);
    // The recommendation is held back from a player still at level 1 who has never cleared the
    // game.
    if (data().getTotalGameClear() > 0 || data().getMainCharacterLevel() != 1) openRecommendDialog();
}

// ---- scratch lives ----

void MenuLayer::setScratchLifeVisible(int lives) {
    if (!_scratchPoints) return;
    // A mark's tag is the number of lives it stands for: with 2 lives, tags 1 and 2 show and 3 is
    // hidden.
    for (engine::Node* life : _scratchPoints->getChildren()) life->setVisible(lives >= life->getTag());
}

int MenuLayer::scratchRecoveryAmount() {
    const int lives = data().getScratchLife();
    if (lives >= kScratchLivesMax) return 0;
    // A negative count (a damaged store) still ends at the maximum.
    const std::int64_t start = data().getScratchPrevPlayTime();
    const std::int64_t elapsed = common::CommFunc::getNowTime() - start;
    // Also covers a start in the future, where the elapsed time is negative.
    if (elapsed < kScratchSeconds) return 0;
    // After two and a half windows, with room for at least two lives, two are granted and the
    // start moves on by two windows, leaving half a window already counted.
    const std::int64_t granted =
        std::min<std::int64_t>(elapsed / kScratchSeconds, std::int64_t{kScratchLivesMax} - lives);
    // The sum is made in 64 bits and cannot exceed the maximum, so the cast loses nothing.
    data().setScratchLife(static_cast<int>(lives + granted));
    // The window moves on by what was granted, so the next scene does not grant it again.
    data().setScratchPrevPlayTime(start + granted * kScratchSeconds);
    return common::CommFunc::saturatedSum(0, granted);
}

void MenuLayer::scratchStartCountDown(int seconds) {
    // A full window is a new one and gets its start saved. A shorter value resumes a window whose
    // start is already stored, and that start must stay.
    if (seconds == kScratchSeconds) data().setScratchPrevPlayTime(common::CommFunc::getNowTime());
    if (_isScratchCounting) return;
    startScratchTicks(seconds);
}

void MenuLayer::startScratchTicks(int seconds) {
    data().setScratchCountDownLatestTime();
    // With all lives present there is nothing to wait for, so no timer starts and the counting
    // flag stays off.
    if (data().getScratchLife() >= kScratchLivesMax) return;
    _isScratchCounting = true;
    // A negative value is taken as a full window.
    _scratchRemainSeconds = seconds < 0 ? kScratchSeconds : seconds;
    showScratchTime(_scratchRemainSeconds);
    schedule([this](float dt) { scratchUpdateCountDown(dt); }, 1.0f, kScratchTimer);
}

void MenuLayer::scratchUpdateCountDown(float) {
    _scratchRemainSeconds -= common::DataManager::getScratchTimeLeft();
    // Read from the store on each tick, because onScratch can spend a life while the countdown
    // runs.
    int lives = data().getScratchLife();
    if (lives >= kScratchLivesMax) {
        setScratchLifeVisible(kScratchLivesMax);
        showScratchTime(0);
        _isScratchCounting = false;
        unschedule(kScratchTimer);
        return;
    }
    showScratchTime(std::max(_scratchRemainSeconds, 0));
    data().setScratchCountDownLatestTime();
    if (_scratchRemainSeconds > 0) return;

    // Zero, or past it when the tick came late (time away): whole windows beyond zero give a life
    // each, and what is left of the last one carries into the next countdown.
    const int surplus = -_scratchRemainSeconds;
    // If a window were 100 s, a tick 250 s late would give 1 + 2 lives and carry 50 s, so the next
    // countdown would start at 50. Lives beyond the maximum are lost.
    lives = std::min(lives + 1 + surplus / kScratchSeconds, kScratchLivesMax);
    data().setScratchLife(lives);
    setScratchLifeVisible(lives);
    // Has to come before startScratchTicks, which schedules under the same key: unscheduling
    // afterwards would remove the new timer.
    _isScratchCounting = false;
    unschedule(kScratchTimer);
    if (lives < kScratchLivesMax) {
        const int carried = surplus % kScratchSeconds;
        // The start is set back by the carried seconds, so onEnter would work out the same
        // remaining time from the store.
        data().setScratchPrevPlayTime(common::CommFunc::getNowTime() - carried);
        startScratchTicks(kScratchSeconds - carried);
    }
}

void MenuLayer::showScratchTime(int seconds) {
    // 125 seconds give "02 : 05". There is no hours part; the minutes simply run past 59.
    if (_scratchTimeLabel) _scratchTimeLabel->setString(format("%02d : %02d", seconds / 60, seconds % 60));
}

void MenuLayer::onScratch(engine::Ref*) {
    if (tutorialStep() > 0) {
        if (!isDialogOpen()) showGeneralDialog("tutorial_now", false);
        return;
    }
    const int lives = data().getScratchLife();
    if (lives <= 0) return;
    common::Sounds::playSE("Sounds/button00.mp3");
    // No card, no life spent.
    if (!openScratchDialog()) return;
    data().addTotalScratch();
    data().setScratchCountDownLatestTime();
    data().setScratchLife(lives - 1);
    setScratchLifeVisible(lives - 1);
    // Spending another life during a countdown leaves it alone, or each card would put off the
    // life already on its way.
    if (!_isScratchCounting) scratchStartCountDown(kScratchSeconds);
}

// ---- buttons ----

void MenuLayer::onMenu(engine::Ref* sender) {
    if (tutorialStep() > 0) {
        if (!isDialogOpen()) showGeneralDialog("tutorial_now", false);
        return;
    }
    common::Sounds::playSE("Sounds/menu.mp3");
    // Whatever is open closes first, so dialogs of two menu buttons do not stack.
    if (isDialogOpen()) removeAllDialog();
    const int tag = tagOf(sender);
    // Opening the picture book or the quests counts as having seen the news; the badge goes off
    // through the notification this layer itself observes.
    if (tag == kPictureBook) notifications().postNotification(Notify::kMenuBatch0Off);
    if (tag == kQuests) notifications().postNotification(Notify::kMenuBatch3Off);
    // A tag outside the range opens nothing, though open dialogs have been closed by then.
    if (tag >= kPictureBook && tag <= kSettings) openMenuTarget(tag);
}

void MenuLayer::onHelp(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    openHelpLayer();
}

void MenuLayer::onAndroidSpecial(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    if (tutorialStep() > 0 && !isDialogOpen()) showGeneralDialog("tutorial_now", false);
}

void MenuLayer::onReservationItem(engine::Ref*) {
    if (data().receivedReservationPrivilege()) return;
    // Only the tenth tap passes, not the later ones. The count belongs to this layer and starts
    // over with a new one, while the stored flag checked above keeps the points from being given
    // twice.
    if (++_reservationTapCount != 10) return;
    common::Sounds::playSE("Sounds/button00.mp3");
    common::PointManager::setAddPoint(15);
    data().setReceivedReservationPrivilege(true);
    showGeneralDialog("review_item_present", true);
}

// ---- badges ----

void MenuLayer::batch0On(engine::Ref*) {
    if (_button0Batch) _button0Batch->setVisible(true);
}
void MenuLayer::batch0Off(engine::Ref*) {
    if (_button0Batch) _button0Batch->setVisible(false);
}
void MenuLayer::batch3On(engine::Ref*) {
    if (_button3Batch) _button3Batch->setVisible(true);
}
void MenuLayer::batch3Off(engine::Ref*) {
    if (_button3Batch) _button3Batch->setVisible(false);
}

// ---- the scene around ----

void MenuLayer::setTutorialStepSource(std::function<int()> source) { tutorialSource() = std::move(source); }

// No source counts as step 0, meaning no tutorial. The source is asked on each call, so the step
// is always the current one.
int MenuLayer::tutorialStep() { return tutorialSource() ? tutorialSource()() : 0; }

bool MenuLayer::isDialogOpen() {
    engine::Node* container = ModalLayer::findDialogContainer();
    // A missing container counts as no dialog open.
    return container && container->getChildrenCount() > 0;
}

void MenuLayer::removeAllDialog() {
    // The cast gives null both when there is no game layer and when the layer found is of another
    // type; either way only the log line follows.
    if (auto* game = dynamic_cast<MainGame*>(ModalLayer::findMainGameLayer())) {
        game->removeAllDialog();
        return;
    }
    engine::log("MenuLayer: no main game layer to close the dialogs of");
}

void MenuLayer::showGeneralDialog(const char* key, bool closeButtonMode) {
    ModalLayer::open(GeneralDialogCreator::createLayer(key, closeButtonMode));
}

// The result tells whether a dialog really opened; an unknown tag gives false.
bool MenuLayer::openMenuTarget(int tag) {
    if (tag == kSettings) return ModalLayer::open(SettingDialogCreator::createLayer());
    if (tag == kItems) return ModalLayer::open(itemDialogCreator::createLayer());
    if (tag == kQuests) return ModalLayer::open(QuestDialogCreator::createLayer());
    if (tag == kPictureBook) return ModalLayer::open(PicBookDialogCreator::createLayer(1, true));
    if (tag == kStoryList) return ModalLayer::open(StoryDialogCreator::createLayer());
    return false;
}

bool MenuLayer::openScratchDialog() { return ModalLayer::open(ScratchDialogCreator::createLayer()); }

bool MenuLayer::openRecommendDialog() {
    // In review status no recommendation is made, and the caller gets the same false as for a
    // failed opening.
    if (common::DataManager::isAppStatusInReview()) return false;
    return ModalLayer::open(RecommendDialogCreator::createLayer());
}

bool MenuLayer::openHelpLayer() {
    if (auto* game = dynamic_cast<MainGame*>(ModalLayer::findMainGameLayer())) {
        game->showGameTopHelpLayer();
        return true;
    }
    engine::log("MenuLayer::onHelp: no main game layer to show the help in");
    return false;
}
