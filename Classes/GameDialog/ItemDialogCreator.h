// The factory of ItemDialog: "ccbItems/ItemDialog.ccbi" with the class name "ItemDialog". Returns
// the dialog autoreleased, or null (logged) when the scene file cannot be read; open it with
// ModalLayer::open().
#pragma once

#include "Classes/GameDialog/ItemDialog.h"

class itemDialogCreator {
public:
    static ItemDialog* createLayer();
};
