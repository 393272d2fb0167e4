/*
 * Builds an ItemDialog by handing its scene file to engine::SceneFile::readAs.
 */
#include "Classes/GameDialog/ItemDialogCreator.h"

ItemDialog* itemDialogCreator::createLayer() { return engine::SceneFile::readAs<ItemDialog>(ItemDialog::kSceneFile); }
