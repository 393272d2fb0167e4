/*
 * Reads the dialog from its scene file and passes a failed read on to the caller as null.
 */
#include "Classes/GameDialog/RecommendDialogCreator.h"

RecommendDialog* RecommendDialogCreator::createLayer() {
    return engine::SceneFile::readAs<RecommendDialog>(RecommendDialog::kSceneFile);
}
