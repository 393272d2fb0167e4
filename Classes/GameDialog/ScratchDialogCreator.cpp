/*
 * Reads the dialog from its scene file and passes a failed read on to the caller as null.
 */
#include "Classes/GameDialog/ScratchDialogCreator.h"

ScratchDialog* ScratchDialogCreator::createLayer() {
    return engine::SceneFile::readAs<ScratchDialog>(ScratchDialog::kSceneFile);
}
