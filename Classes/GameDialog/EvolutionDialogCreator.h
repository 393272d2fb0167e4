// The factory of EvolutionDialog: "ccbItems/EvolutionDialog.ccbi" with the class name
// "EvolutionDialog". Returns the dialog autoreleased, or null (logged) when the scene file cannot
// be read; open it with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/EvolutionDialog.h"

class EvolutionDialogCreator {
public:
    // formKey: the new form, already stored by the main game. Null reads as "".
    static EvolutionDialog* createLayer(const char* formKey);
};
