// The factory of QuestDialog: "ccbItems/QuestDialog.ccbi" with the class name "QuestDialog".
// Returns the dialog autoreleased, or null (logged) when the scene file cannot be read; open it
// with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/QuestDialog.h"

class QuestDialogCreator {
public:
    static QuestDialog* createLayer();
};
