/*
 * Reads the dialog from its scene file and passes a failed read on to the caller as null.
 */
#include "Classes/GameDialog/ReviewDialogCreator.h"

ReviewDialog* ReviewDialogCreator::createLayer() {
    return engine::SceneFile::readAs<ReviewDialog>(ReviewDialog::kSceneFile);
}
