// The factory of SettingDialog: "ccbItems/SettingDialog.ccbi" with the class name "SettingDialog".
// Returns the dialog autoreleased, or null (logged) when the scene file cannot be read; open it
// with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/SettingDialog.h"

class SettingDialogCreator {
public:
    static SettingDialog* createLayer();
};
