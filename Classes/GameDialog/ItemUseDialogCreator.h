// The factory of ItemUseDialog: "ccbItems/ItemUseDialog.ccbi" with the class name
// "ItemUseDialog", for item 0 or 1 in a mode (ItemUseDialog::Mode). Returns the dialog
// autoreleased, or null (logged) when the scene file cannot be read; open it with
// ModalLayer::open().
#pragma once

#include "Classes/GameDialog/ItemUseDialog.h"

class ItemUseDialogCreator {
public:
    static ItemUseDialog* createLayer(int item, int mode);
};
