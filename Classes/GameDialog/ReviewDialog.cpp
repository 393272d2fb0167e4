/*
 * Walks the player from the first question to the store page and keeps the dialog open until one
 * of the two refusing buttons is pressed. Both of those end in close(), which also finishes the
 * evolution that led here. No "onClose" or "onCancel" is bound, so the back key finds no handler
 * and leaves the dialog open.
 */
#include "Classes/GameDialog/ReviewDialog.h"

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/EvolutionDialog.h"
#include "engine/ui/ControlButton.h"

ReviewDialog::ReviewDialog() {
    bindSelector("onFun", &ReviewDialog::onFun);
    bindSelector("onReview", &ReviewDialog::onReview);
    bindSelector("onItsOk", &ReviewDialog::onItsOk);
    bindSelector("onNot", &ReviewDialog::onNot);
    releaseSpriteSheetOnDestroy(kSheet);
}

void ReviewDialog::onEnter() {
    SceneDialog::onEnter();
    cascadeDialogBase();
}

void ReviewDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening(createFadeInAction());
}

void ReviewDialog::onFun(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    runTimeline(kEnjoyTimeline);
}

void ReviewDialog::onReview(engine::Ref* sender) {
    common::Sounds::playSE("Sounds/button00.mp3");
    common::DataManager::getInstance()->setReviewed(true);
    common::CommFunc::reviewJump();
    // The button to grey out is the sender itself; any other kind of sender skips this step, while
    // the flag and the jump still take effect.
    if (auto* button = dynamic_cast<engine::ControlButton*>(sender)) {
        button->setEnabled(false);
        button->setColor(engine::Color3B{140, 140, 140});
    }
}

void ReviewDialog::onItsOk(engine::Ref*) { close(); }
void ReviewDialog::onNot(engine::Ref*) { close(); }

void ReviewDialog::close() {
    common::Sounds::playSE("Sounds/cancell.mp3");
    // The conversation it may start lives on the main game layer with a handler of its own, so
    // it outlives this dialog.
    EvolutionDialog::finishEvolution();
    hide();
}
