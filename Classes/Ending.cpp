/*
 * Plays an ending as a chain of named timelines, driven by taps and by timeline callbacks.
 * createScene() reads the scene file and sets the number and the clear flag; "whiteIn" then starts
 * once the transition is over. Idle taps step through the texts to "fin" and on to finish(), whose
 * "whiteOut" leads to callbackWhiteOut() and the main game. Ending D branches off in each tap and
 * text method, because it has a credit roll instead of texts.
 */
#include "Classes/Ending.h"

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
constexpr int kEndingD = 4;
}  // namespace

const char* Ending::sceneFile(int endingNumber) {
    static const char* const kFiles[] = {"ccbItems/EndingA.ccbi", "ccbItems/EndingB.ccbi", "ccbItems/EndingC.ccbi",
                                         "ccbItems/EndingD.ccbi"};
    return endingNumber >= 1 && endingNumber <= 4 ? kFiles[endingNumber - 1] : nullptr;
}

engine::Scene* Ending::createScene(int endingNumber, bool afterClear) {
    auto* scene = engine::Scene::create();
    const char* file = sceneFile(endingNumber);
    if (!file) return scene;
    // Loaded ahead because playback starts only when "whiteIn" completes, and the roll should not
    // wait for the file then.
    if (endingNumber == kEndingD) common::Sounds::preloadBgm(kRollMusic);
    Ending* ending = engine::SceneFile::readAs<Ending>(file, kClassName);
    if (!ending) {
        // Without its pictures the ending cannot be shown; the game goes on as it would after it.
        engine::log("Ending: without its scene file ending %d goes straight back to the main game", endingNumber);
        return MainGame::createScene(afterClear);
    }
    // Until these are set the ending has number 0, which texts() and the colours would read. They
    // must be in place before the scene is entered.
    ending->_endingNumber = endingNumber;
    ending->_afterClear = afterClear;
    ending->placeAtTop();
    scene->addChild(ending);
    return scene;
}

// Looks only at the direct children of the running scene, which is where createScene() puts the
// ending.
Ending* Ending::getRunning() {
    engine::Scene* s = engine::Director::getInstance().getRunningScene();
    if (!s) return nullptr;
    for (engine::Node* child : s->getChildren())
        if (auto* ending = dynamic_cast<Ending*>(child)) return ending;
    return nullptr;
}

Ending::~Ending() { engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet); }

// Endings 2 and 3 (B and C) fade through black and the others through white; textColor() makes the
// opposite choice for the same numbers.
engine::Color3B Ending::fadeColor() const {
    return _endingNumber == 2 || _endingNumber == 3 ? engine::Color3B::BLACK : engine::Color3B::WHITE;
}

engine::Color3B Ending::textColor() const {
    return _endingNumber == 2 || _endingNumber == 3 ? engine::Color3B::WHITE : engine::Color3B::BLACK;
}

engine::ValueVector Ending::texts() const { return common::GameData::endingPages(_endingNumber); }

void Ending::onEnterTransitionDidFinish() {
    PagedTextLayer::onEnterTransitionDidFinish();
    runCCBAnime("whiteIn");
}

// Other timelines, and "whiteIn" in A to C, need nothing beyond the base class.
void Ending::onTimelineCompleted(engine::AnimationManager* manager, const std::string& name) {
    PagedTextLayer::onTimelineCompleted(manager, name);
    if (name != "whiteIn" || _endingNumber != kEndingD) return;
    // The credit roll follows by itself; its end lets the taps in.
    setCanTouch(false);
    common::Sounds::playBgm(kRollMusic, false);
}

void Ending::callBackShowText(engine::Node* sender) {
    // Ending D has no texts; a text it began could never be completed by a tap.
    if (_endingNumber == kEndingD) {
        engine::log("Ending: ending D shows no texts; \"callBackShowText\" ignored");
        return;
    }
    PagedTextLayer::callBackShowText(sender);
}

void Ending::onTapWhileShowing() {
    if (_endingNumber == kEndingD) return;
    showTextAll();
}

// The text counter picks the step. For C (steps = 3), counts 0, 1 and 2 run "text0101" to
// "text0103", 3 runs "fin" and 4 finishes; for A and B "fin" comes at 2 and the finish at 3. An
// idle tap in D goes straight to the finish.
void Ending::onTapWhileIdle() {
    if (_endingNumber == kEndingD) {
        finish();
        return;
    }
    // A and B have two text steps before "fin", C three.
    const unsigned steps = _endingNumber == 3 ? 3 : 2;
    static const char* const kTexts[] = {"text0101", "text0102", "text0103"};
    if (_textCounter < steps) {
        runCCBAnime(kTexts[_textCounter]);
    } else if (_textCounter == steps) {
        // The step is counted here so that the next tap gets past this branch instead of running
        // "fin" again.
        countText();
        runCCBAnime("fin");
    } else {
        finish();
    }
}

void Ending::finish() {
    // Touches go off first, so a second tap cannot start "whiteOut" again and replace the scene
    // twice.
    setCanTouch(false);
    runCCBAnime("whiteOut");
}

void Ending::callbackWhiteOut(engine::Node*) {
    engine::log(_afterClear ? "__callbackWhiteOut true" : "__callbackWhiteOut false");
    engine::Scene* game = MainGame::createScene(_afterClear);
    auto& director = engine::Director::getInstance();
    if (_afterClear) director.replaceScene(game);
    else director.replaceScene(engine::TransitionFade::create(kFadeSeconds, game, fadeColor()));
}
