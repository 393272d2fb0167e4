/*
 * Reads an ItemUseDialog and sets its item and mode before it enters a scene.
 */
#include "Classes/GameDialog/ItemUseDialogCreator.h"

ItemUseDialog* ItemUseDialogCreator::createLayer(int item, int mode) {
    ItemUseDialog* dialog = engine::SceneFile::readAs<ItemUseDialog>(ItemUseDialog::kSceneFile);
    if (dialog) dialog->setItem(item, mode);
    return dialog;
}
