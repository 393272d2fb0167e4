/*
 * Reads the quest dialog from its scene file, passing null through.
 */
#include "Classes/GameDialog/QuestDialogCreator.h"

QuestDialog* QuestDialogCreator::createLayer() {
    return engine::SceneFile::readAs<QuestDialog>(QuestDialog::kSceneFile);
}
