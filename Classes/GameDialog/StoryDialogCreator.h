// Makes the story list from "ccbItems/StoryDialog.ccbi"; the opener shows it
// (ModalLayer::open). Null, logged, when the file cannot be read. Main thread only.
#pragma once

#include "Classes/GameDialog/StoryDialog.h"

class StoryDialogCreator {
public:
    static StoryDialog* createLayer();
};
