/*
 * Asks for confirmation with two texts, of which onEnter() shows one according to the step flag,
 * so the flag has to be set before the dialog is entered. From then on the visible text is the
 * record of progress: onRestart() reads it to choose between moving to the second question and
 * hiding with the restart notification.
 */
#include "Classes/GameDialog/RestartDialog.h"

#include "Classes/Common/Notifications.h"
#include "Classes/Common/Sounds.h"

RestartDialog::RestartDialog() {
    bindMember("clearedConfirmText", _clearedConfirmText);
    bindMember("confirmText", _confirmText);
    bindSelector("onRestart", &RestartDialog::onRestart);
    bindSelector("onCancel", &RestartDialog::onCancel);
    releaseSpriteSheetOnDestroy(kSheet);
    releaseTextureOnDestroy(kFramePicture);
}

void RestartDialog::onEnter() {
    SceneDialog::onEnter();
    const bool single = _singleStep != 0;
    if (_clearedConfirmText) _clearedConfirmText->setVisible(!single);
    if (_confirmText) _confirmText->setVisible(single);
    cascadeDialogBase();
}

void RestartDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening(createFadeInAction());
}

void RestartDialog::onRestart(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    // With flag 0 the first press swaps the texts and returns, and the second confirms. With flag
    // 1, or when the scene file lacks the cleared text, the first press confirms.
    if (_clearedConfirmText && _clearedConfirmText->isVisible()) {
        _clearedConfirmText->setVisible(false);
        if (_confirmText) _confirmText->setVisible(true);
        return;
    }
    hide(Notify::kRestart);
}

void RestartDialog::onCancel(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    hide();
}
