// The factory of DailyBonusDialog: "ccbItems/DailyBonusDialog.ccbi" with the class name
// "DailyBonusDialog". Returns the dialog autoreleased, or null (logged) when the scene file cannot
// be read; open it with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/DailyBonusDialog.h"

class DailyBonusDialogCreator {
public:
    static DailyBonusDialog* createLayer();
    // Whether a daily bonus dialog is in the main game's dialog container.
    static bool isShowing();
    // Opens one in the main game's dialog container; without one it is logged and nothing is
    // granted (the grant happens on entry), so the next check opens it.
    static void show();
};
