/*
 * Reads the story list from its scene file for the caller.
 */
#include "Classes/GameDialog/StoryDialogCreator.h"

StoryDialog* StoryDialogCreator::createLayer() {
    return engine::SceneFile::readAs<StoryDialog>(StoryDialog::kSceneFile);
}
