// The factory of ReviewDialog: "ccbItems/ReviewDialog.ccbi" with the class name "ReviewDialog".
// Returns the dialog autoreleased, or null (logged) when the scene file cannot be read; open it
// with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/ReviewDialog.h"

class ReviewDialogCreator {
public:
    static ReviewDialog* createLayer();
};
