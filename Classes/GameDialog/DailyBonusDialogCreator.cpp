/*
 * Makes the dialog from its scene file, looks for an open one among the direct children of the
 * dialog container, and opens a new one. show() leaves the isShowing() question to its caller.
 */
#include "Classes/GameDialog/DailyBonusDialogCreator.h"

DailyBonusDialog* DailyBonusDialogCreator::createLayer() {
    return engine::SceneFile::readAs<DailyBonusDialog>(DailyBonusDialog::kSceneFile);
}

bool DailyBonusDialogCreator::isShowing() {
    engine::Node* container = ModalLayer::findDialogContainer();
    if (!container) return false;
    for (engine::Node* child : container->getChildren())
        if (dynamic_cast<DailyBonusDialog*>(child)) return true;
    return false;
}

void DailyBonusDialogCreator::show() { ModalLayer::open(createLayer()); }
