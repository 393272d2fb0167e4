#include "Classes/Opening.h"

#include "Classes/MainGame.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

engine::Scene* Opening::createScene(bool isFirstStart) {
    engine::log("Opening: the opening scene is not available yet; starting the main game");
    engine::Scene* scene = MainGame::createScene(false, isFirstStart);
    if (auto* game = dynamic_cast<MainGame*>(scene->getChildByTag(MainGameContract::kGameLayerTag)))
        game->setForceEntryCatchUp(true);
    return scene;
}
