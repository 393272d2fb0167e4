// The factory of VideoDialog: "ccbItems/VideoDialog.ccbi" with the class name "VideoDialog".
// Returns the dialog autoreleased, or null (logged) when the scene file cannot be read; open it
// with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/VideoDialog.h"

class VideoDialogCreator {
public:
    static VideoDialog* createLayer();
};
