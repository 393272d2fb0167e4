// The factory of RestartDialog: "ccbItems/RestartDialog.ccbi" with the class name "RestartDialog".
// Returns the dialog autoreleased, or null (logged) when the scene file cannot be read; open it
// with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/RestartDialog.h"

class RestartDialogCreator {
public:
    // singleStep: 1 from the settings (one confirmation), 0 after a game clear (two).
    static RestartDialog* createLayer(int singleStep);
};
