/*
 * Fills in the message and decides how it may be dismissed. The key, the given text and the mode
 * must be set before the dialog enters, because onEnter resolves the text once; the mode is read
 * later, at the end of the transition and at each ended touch.
 */
#include "Classes/GameDialog/GeneralDialog.h"

#include "Classes/Common/GameData.h"
#include "Classes/Common/Sounds.h"

GeneralDialog::GeneralDialog() {
    bindMember("label", _label);
    bindSelector("onClose", &GeneralDialog::onClose);
    releaseSpriteSheetOnDestroy(kSheet);
    releaseTextureOnDestroy(kFramePicture);
}

void GeneralDialog::onEnter() {
    SceneDialog::onEnter();

    // Held in a local so that the iterator found in it stays valid while the label is filled.
    engine::ValueMap table = common::GameData::loadMap(kTextTable);
    auto entry = table.find(_textKey.asString());
    if (_label) {
        if (entry != table.end()) _label->setString(entry->second.asString());
        else if (_useGivenText) _label->setString(_givenText.asString());
    }

    cascadeDialogBase();

    if (_label) {
        _label->setBMFontFilePath("fonts/orvaneFont.fnt", engine::Vec2::ZERO);
        _label->setScale(0.5f);
        _label->setLineHeight(42);
        _label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    }
}

void GeneralDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    if (_closeButtonMode) runTimeline("closeTimeline");
    runOpening();
}

bool GeneralDialog::onTouchBegan(engine::Touch*) { return true; }

void GeneralDialog::onTouchEnded(engine::Touch*) {
    if (isReady() && !_closeButtonMode) hide();
}

void GeneralDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    hide();
}
