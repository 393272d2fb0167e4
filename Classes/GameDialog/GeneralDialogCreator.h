// The factories of GeneralDialog: "ccbItems/GeneralDialog.ccbi" with the class name
// "GeneralDialog". Each returns the dialog autoreleased, or null (logged) when the scene file
// cannot be read; open it with ModalLayer::open().
#pragma once

#include "Classes/GameDialog/GeneralDialog.h"

class GeneralDialogCreator {
public:
    // A message of the text table by key.
    static GeneralDialog* createLayer(const char* textKey, bool closeButtonMode = false);
    // A message built at run time (shown when useGivenText is set; the key stored is
    // GeneralDialog::kGivenTextKey).
    static GeneralDialog* createLayer(bool useGivenText, const char* text, bool closeButtonMode = false);
};
