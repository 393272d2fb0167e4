/*
 * Brings the engine's shared singletons to a known state and plays the real main game on virtual
 * time until the field is crowded. The constructor does this in a fixed order: clean engine state,
 * fresh store, prepared player data, scene start, items, dialog. A step that fails ends the
 * process with status 1, so a constructed field has a running game and an open dialog. topUpItems
 * serves both the constructor and later callers, while isFull tells whether the counts still hold.
 * The destructor empties the same singletons before it deletes the folder.
 */
#include "BusyField.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/GameItems/ExpItem.h"
#include "Classes/MainGame.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/audio/Audio.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {
// 5 March 2024, 12:00 UTC.
constexpr double kEpoch = 1709640000.0;
}  // namespace

BusyField::BusyField() {
    engine::setLogToStderr(false);
    auto& director = engine::Director::getInstance();
    director.reset();
    director.setFrameSize(640, 1136);
    director.setDesignResolutionSize(640, 1136);
    director.setRenderer(nullptr);
    engine::EventDispatcher::getInstance().removeAllEventListeners();
    engine::NotificationCenter::getInstance().clear();
    engine::MainThreadQueue::getInstance().clear();
    engine::Clock::getInstance().useVirtualTime(kEpoch);
    engine::Clock::getInstance().setTimeZone("UTC");
    engine::Random::getInstance().seed(11);

    char tmpl[] = "/tmp/orvane-bench-game-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
    if (!mkdtemp(tmpl)) {
        std::perror("bench_game: no temporary folder");
        std::exit(1);
    }
    _dir = tmpl;
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({engine::builtResourceDir()});
    files.setWritablePath(_dir.string());
    engine::UserDefault::openAt((_dir / "UserDefault.sqlite").string());
    engine::Audio::setHeadless(true);
    engine::Audio::set(nullptr);
    Ext::HostBridge::install(std::make_unique<Ext::RecordingHostBridge>());

    // A returning player two hours away: the entry wave fills the field with prey.
    auto* data = common::DataManager::getInstance();
    data->setMainCharacterLevel(2);
    data->setEnemyPrevSummonsTime(common::CommFunc::getNowTime() - 7200);
    data->setGrantDailyBonus(true);  // today's bonus taken: the one dialog is the message below
    director.runWithScene(MainGame::createScene());
    // Sixteen prey need at most 0.5 + 16 * 1.5 = 24.5 s, so 25 s covers the whole wave.
    _driver.run(25.0);  // 0.5 s, then one prey every 1.5 s
    _game = MainGame::getRunning();
    if (!_game) {
        std::fprintf(stderr, "bench_game: the main game did not start (is the resource tree at %s built?)\n",
                     engine::builtResourceDir().c_str());
        std::exit(1);
    }
    topUpItems();
    _dialog = GeneralDialogCreator::createLayer("quest_not_clear");
    if (!ModalLayer::open(_dialog.get())) {
        std::fprintf(stderr, "bench_game: the message dialog did not open\n");
        std::exit(1);
    }
    // Items land, the dialog finishes opening, pictures being decoded arrive.
    _driver.run(1.5);
    engine::TextureCache::getInstance().waitForWorker();
    _driver.step();
}

BusyField::~BusyField() {
    _dialog.reset();
    engine::Director::getInstance().reset();
    engine::EventDispatcher::getInstance().removeAllEventListeners();
    engine::NotificationCenter::getInstance().clear();
    // Waiting comes before clearing the queue, so nothing the worker posts while finishing is left
    // behind.
    engine::TextureCache::getInstance().waitForWorker();
    engine::MainThreadQueue::getInstance().clear();
    engine::AutoreleasePool::getInstance().clear();
    engine::UserDefault::reset();
    Ext::HostBridge::install(nullptr);
    // The error_code overload reports a failed delete instead of throwing, and an exception
    // leaving a destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

void BusyField::topUpItems() {
    // Where a defeated prey would drop them: spread over the lower half of the field.
    for (int n = _game->getExpItemCount(); n < kItems; ++n, ++_drops) {
        ExpItem* item = ExpItem::createItem(false);
        // Ten columns by six rows: drop 73 gives i = 13, column 3, row 1, so x = 234 and y = 440.
        unsigned i = _drops % kItems;
        item->setPosition(60.0f + static_cast<float>(i % 10) * 58.0f, 380.0f + static_cast<float>(i / 10) * 60.0f);
        _game->addChild(item, MainGameContract::kZDroppedItem, MainGameContract::kTagExpItem);
    }
}

// The counts must match exactly, so one prey or item too many also gives false.
bool BusyField::isFull() const {
    return _game->getEnemyCount() == kPrey && _game->getExpItemCount() == kItems &&
           _game->getDialogContainer()->getChildrenCount() == 1 && _game->getMenuLayer() != nullptr;
}
