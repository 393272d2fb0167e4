/*
 * Reads the picture book from its scene file and sets tab and animation before the caller can open
 * it.
 */
#include "Classes/GameDialog/PicBookDialogCreator.h"

PicBookDialog* PicBookDialogCreator::createLayer(int tab) { return createLayer(tab, false); }

PicBookDialog* PicBookDialogCreator::createLayer(int tab, bool animate) {
    PicBookDialog* dialog = engine::SceneFile::readAs<PicBookDialog>(PicBookDialog::kSceneFile);
    if (!dialog) return nullptr;
    dialog->setTab(tab);
    dialog->setAnimate(animate);
    return dialog;
}
