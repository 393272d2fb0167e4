/*
 * Reads the dialog and stores the step flag before handing it out, because
 * RestartDialog::onEnter() picks the text from that flag.
 */
#include "Classes/GameDialog/RestartDialogCreator.h"

RestartDialog* RestartDialogCreator::createLayer(int singleStep) {
    RestartDialog* dialog = engine::SceneFile::readAs<RestartDialog>(RestartDialog::kSceneFile);
    if (!dialog) return nullptr;
    dialog->setSingleStep(singleStep);
    return dialog;
}
