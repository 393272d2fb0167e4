// The factory of ScratchDialog: "ccbItems/ScratchDialog.ccbi" with the class name "ScratchDialog".
// Returns the dialog autoreleased, or null (logged) when the scene file cannot be read; open it
// with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/ScratchDialog.h"

class ScratchDialogCreator {
public:
    static ScratchDialog* createLayer();
};
