/*
 * Builds the question dialog from its scene file and stores the level and report mode before
 * handing it over, so both are set before it is opened.
 */
#include "Classes/GameDialog/EvolutionChoiceDialogCreator.h"

EvolutionChoiceDialog* EvolutionChoiceDialogCreator::createLayer(int level) {
    return createLayer(level, EvolutionChoiceDialog::kReportByNotification);
}

EvolutionChoiceDialog* EvolutionChoiceDialogCreator::createLayer(int level, int reportMode) {
    EvolutionChoiceDialog* dialog = engine::SceneFile::readAs<EvolutionChoiceDialog>(EvolutionChoiceDialog::kSceneFile);
    if (!dialog) return nullptr;
    dialog->setLevel(level);
    dialog->setReportMode(reportMode);
    return dialog;
}
