/*
 * Reads the video offer from its scene file for the caller.
 */
#include "Classes/GameDialog/VideoDialogCreator.h"

VideoDialog* VideoDialogCreator::createLayer() {
    return engine::SceneFile::readAs<VideoDialog>(VideoDialog::kSceneFile);
}
