/*
 * Reads the result dialog from its scene file and stores the form key that its onEnter looks up.
 */
#include "Classes/GameDialog/EvolutionDialogCreator.h"

EvolutionDialog* EvolutionDialogCreator::createLayer(const char* formKey) {
    EvolutionDialog* dialog = engine::SceneFile::readAs<EvolutionDialog>(EvolutionDialog::kSceneFile);
    if (!dialog) return nullptr;
    dialog->setFormKey(formKey ? formKey : "");
    return dialog;
}
