// The factory of RecommendDialog: "ccbItems/RecommendDialog.ccbi" with the class name
// "RecommendDialog". Returns the dialog autoreleased, or null (logged) when the scene file cannot
// be read; open it with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/RecommendDialog.h"

class RecommendDialogCreator {
public:
    static RecommendDialog* createLayer();
};
