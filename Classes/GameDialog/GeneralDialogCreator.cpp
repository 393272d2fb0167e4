/*
 * Both factories read the same scene file and differ only in the source of the text; everything is
 * stored before the dialog is returned, ready for its onEnter.
 */
#include "Classes/GameDialog/GeneralDialogCreator.h"

GeneralDialog* GeneralDialogCreator::createLayer(const char* textKey, bool closeButtonMode) {
    GeneralDialog* dialog = engine::SceneFile::readAs<GeneralDialog>(GeneralDialog::kSceneFile);
    if (!dialog) return nullptr;
    dialog->setTextKey(textKey ? textKey : "");
    dialog->setCloseButtonMode(closeButtonMode);
    return dialog;
}

GeneralDialog* GeneralDialogCreator::createLayer(bool useGivenText, const char* text, bool closeButtonMode) {
    GeneralDialog* dialog = engine::SceneFile::readAs<GeneralDialog>(GeneralDialog::kSceneFile);
    if (!dialog) return nullptr;
    dialog->setTextKey(GeneralDialog::kGivenTextKey);
    // With useGivenText false the text is stored but not shown, and the label keeps the scene
    // file's own.
    dialog->setGivenText(useGivenText, text ? text : "");
    dialog->setCloseButtonMode(closeButtonMode);
    return dialog;
}
