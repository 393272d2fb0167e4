/*
 * Tells the prologue as a tap-driven sequence: it supplies the texts to its paged-text base and
 * picks the timeline a tap runs from the count of completed texts. Background music stops when the
 * layer is initialised, and the opening's own starts only once the scene transition has finished.
 * The first-start flag is merely carried through to the main game.
 */
#include "Classes/Opening.h"

#include "Classes/Common/GameData.h"
#include "Classes/Common/Sounds.h"
#include "Classes/MainGame.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scenefile/SceneFile.h"

namespace {
// The timeline each tap runs once the text before it is complete, by the texts completed.
const char* const kSteps[] = {nullptr,    "text0102", "text0103", "text0201", "text0202",
                              "text0301", "text0302", "text0401", "text0402"};
// Nine entries, so the valid indexes are 0 to 8: a count of 1 picks "text0102", 8 picks
// "text0402", and 9 is past the table and means the ending.
constexpr unsigned kStepCount = sizeof(kSteps) / sizeof(kSteps[0]);
}  // namespace

engine::Scene* Opening::createScene() { return createScene(false); }

engine::Scene* Opening::createScene(bool isFirstStart) {
    auto* scene = engine::Scene::create();
    Opening* opening = engine::SceneFile::readAs<Opening>(kSceneFile);
    if (!opening) {
        // Without its pictures the prologue cannot be told; the game goes on.
        engine::log("Opening: without its scene file the opening goes straight to the main game");
        // The flag goes along, so a first start keeps its welcome conversation even without the
        // prologue.
        return MainGame::createScene(false, isFirstStart);
    }
    opening->_isFirstStart = isFirstStart;
    opening->placeAtTop();
    scene->addChild(opening);
    return scene;
}

Opening* Opening::getRunning() {
    engine::Scene* s = engine::Director::getInstance().getRunningScene();
    if (!s) return nullptr;
    for (engine::Node* child : s->getChildren())
        if (auto* opening = dynamic_cast<Opening*>(child)) return opening;
    return nullptr;
}

bool Opening::init() {
    if (!PagedTextLayer::init()) return false;
    common::Sounds::stopBgm();
    return true;
}

Opening::~Opening() { engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet); }

void Opening::onEnterTransitionDidFinish() {
    PagedTextLayer::onEnterTransitionDidFinish();
    runCCBAnime("whiteIn");
    common::Sounds::playBgm(kMusic, true);
}

engine::ValueVector Opening::texts() const { return common::GameData::openingTexts(); }

void Opening::onTapWhileIdle() {
    engine::log("カレントナンバー:%d", _textCounter);
    if (_textCounter >= kStepCount) {
        // Touch goes off first so that another tap during the fade cannot start "whiteOut" again;
        // the scene change waits for that timeline's callback.
        setCanTouch(false);
        runCCBAnime("whiteOut");
        return;
    }
    // The entry is null while no text is complete, and the tap then runs nothing.
    if (const char* step = kSteps[_textCounter]) runCCBAnime(step);
}

void Opening::callbackWhiteOut(engine::Node*) {
    engine::Scene* game = MainGame::createScene(false, _isFirstStart);
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(kFadeSeconds, game, engine::Color3B::WHITE));
}
