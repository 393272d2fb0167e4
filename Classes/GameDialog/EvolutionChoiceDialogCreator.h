// The factories of EvolutionChoiceDialog: "ccbItems/EvolutionChoiceDialog.ccbi" with the class
// name "EvolutionChoiceDialog". Each returns the dialog autoreleased, or null (logged) when the
// scene file cannot be read; open it with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/EvolutionChoiceDialog.h"

class EvolutionChoiceDialogCreator {
public:
    // Reports by notification (mode 0).
    static EvolutionChoiceDialog* createLayer(int level);
    // Reports in the mode given (EvolutionChoiceDialog::ReportMode).
    static EvolutionChoiceDialog* createLayer(int level, int reportMode);
};
