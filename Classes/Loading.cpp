/*
 * Shows the loading screen while sprite sheets and character pictures are loaded, then switches to
 * the next scene. onEnter adds the sheets, the end of the entry transition starts the picture
 * loads, and each callback is counted by textureLoaded. The callback that completes the count
 * builds the next scene and keeps it in _nextScene until a timer calls handOver.
 */
#include "Classes/Loading.h"

#include "Classes/Ads/TeamAds.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/MainGame.h"
#include "Classes/Opening.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneFile.h"

namespace {
const char* const kSheets[] = {
    "ccbResources/TextBox/Characters/konatsu/konatsu.plist",
    "ccbResources/TextBox/Characters/haruto/haruto.plist",
    "ccbResources/TextBox/Characters/haruka/haruka.plist",
    "ccbResources/TextBox/Characters/harutaka/harutaka.plist",
    "ccbResources/PicBookDialog/PicBookProf.plist",
    "ccbResources/PicBookDialog/PicBookStill.plist",
    "ccbResources/PicBookDialog/still.plist",
};
const char* const kPictures[] = {
    "ccbResources/TextBox/Characters/konatsu/conatu_body_01.png",
    "ccbResources/TextBox/Characters/konatsu/conatu_body_02.png",
    "ccbResources/TextBox/Characters/konatsu/conatu_body_03.png",
    "ccbResources/TextBox/Characters/haruto/haruto_body_01.png",
    "ccbResources/TextBox/Characters/haruto/haruto_body_02.png",
    "ccbResources/TextBox/Characters/haruto/haruto_body_03.png",
    "ccbResources/TextBox/Characters/harutaka/taka_body_01.png",
    "ccbResources/TextBox/Characters/harutaka/taka_body_02.png",
    "ccbResources/TextBox/Characters/haruka/haruka_body_01.png",
    "ccbResources/TextBox/Characters/haruka/haruka_body_02.png",
    "ccbResources/TextBox/Characters/yua/yua.png",
};
// Taken from the table, which has 11 entries now, so adding a picture moves the hand-over point
// with it.
constexpr int kPictureCount = static_cast<int>(sizeof kPictures / sizeof kPictures[0]);
}  // namespace

engine::Scene* Loading::createScene() {
    auto* scene = engine::Scene::create();
    Loading* layer = engine::SceneFile::readAs<Loading>(kSceneFile);
    if (!layer) {
        engine::log("Loading: without its scene file the loading screen is blank; start-up goes on");
        layer = Loading::create();
    }
    scene->addChild(layer);
    return scene;
}

Loading* Loading::create() {
    auto* l = new Loading();
    l->init();
    l->autorelease();
    return l;
}

Loading::~Loading() {
    // Drops the frames of this screen's own sheet; the sheets added in onEnter are left in the
    // cache.
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("ccbResources/Loading/Loading.plist");
}

void Loading::onEnter() {
    engine::Layer::onEnter();
    Ads::TeamAds::getInstance().loadAds();
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("ccbResources/Common.plist", "ccbResources/Common.png");
    for (const char* sheet : kSheets) frames.addSpriteFramesWithFile(sheet);
}

void Loading::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The count lives on this layer; a callback that arrives after it is gone must not touch it.
    engine::RefPtr<Loading> self(this);
    // The texture argument is ignored, so a callback counts whatever it brings. The hand-over
    // needs one callback for each picture.
    for (const char* picture : kPictures)
        engine::TextureCache::getInstance().addImageAsync(picture,
                                                          [self](engine::Texture2D*) { self->textureLoaded(); });
}

void Loading::textureLoaded() {
    ++_loadedCount;
    // Hand over once, when the eleventh arrives: a stray later callback changes nothing.
    if (_loadedCount != kPictureCount || _handedOver) return;
    _handedOver = true;
    engine::log("テクスチャ非同期読み込み完了");
    auto* data = common::DataManager::getInstance();
    int level = data->getMainCharacterLevel();
    // Level 1 with no clear is a first start and goes to the opening; level 1 with one clear goes
    // to the main game.
    bool cleared = level == 1 ? data->getTotalGameClear() > 0 : false;
    if (level != 1 || cleared) {
        // The scene is built before the hold, so MainGame::init runs under the loading screen,
        // while its onEnter waits for the replacement.
        _nextScene = MainGame::createScene();
    } else {
        common::Sounds::preloadBgm("Sounds/bgm_op.mp3");
        _nextScene = Opening::createScene(true);
        common::SimFunc::createBatchList();
    }
    scheduleOnce([this](float) { handOver(); }, kHoldSeconds, "loading_hold");
}

void Loading::handOver() {
    // The director must get the scene before the reference is reset; in the other order it would
    // be handed null.
    engine::Director::getInstance().replaceScene(_nextScene.get());
    _nextScene.reset();
    setAnimationManager(nullptr);
}
