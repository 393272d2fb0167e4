// The factory of PicBookDialog: "ccbItems/PicBookDetailDialog.ccbi" with the class name
// "PicBookDialog", on a tab (1 prey, 2 stills), with or without its opening animation. Returns the
// dialog autoreleased, or null (logged) when the scene file cannot be read; open it with
// ModalLayer::open().
#pragma once

#include "Classes/GameDialog/PicBookDialog.h"

class PicBookDialogCreator {
public:
    static PicBookDialog* createLayer(int tab);
    static PicBookDialog* createLayer(int tab, bool animate);
};
