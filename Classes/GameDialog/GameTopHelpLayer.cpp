/*
 * Keeps the overlay up until its entry transition is done: the flag set there is what lets an
 * ended touch hide it.
 */
#include "Classes/GameDialog/GameTopHelpLayer.h"

#include "engine/scenefile/SceneFile.h"

void GameTopHelpLayer::onEnterTransitionDidFinish() {
    ModalLayer::onEnterTransitionDidFinish();
    _ready = true;
}

void GameTopHelpLayer::onTouchEnded(engine::Touch*) {
    if (_ready) hide();
}

GameTopHelpLayer* GameTopHelpLayerCreator::createLayer() {
    return engine::SceneFile::readAs<GameTopHelpLayer>(GameTopHelpLayer::kSceneFile, GameTopHelpLayer::kClassName);
}
