// Enumerations shared by the game's modules.
#pragma once

namespace GameSetting {

// The people who talk in conversations ("characterType" of the conversation scripts). Each picks
// a scene file, an image sheet, a name plate and a view tag (common::Character).
enum characterTypeTag {
    kCharacterNone = 0,  // narration; its plate is the nameless one
    kCharacterKonatsu = 1,
    kCharacterHaruto = 2,
    kCharacterHaruka = 3,
    kCharacterHarutaka = 4,  // Takaharu
    kCharacterYua = 5,
    kCharacterTeacher = 6,  // the art teacher
    kCharacterClassmate = 7,
    kCharacterSpirit = 8,  // the spirit's voice
};

// Tutorial events, the tag of the node Notify::kTutorial carries. The hint layer takes each in
// its own step only.
enum tutorialEventTag {
    kTutorialEventStart = 0,         // the welcome conversation closed
    kTutorialEventEnemyTouched = 1,  // a prey was touched
    kTutorialEventExpItemGot = 2,    // an item was collected
    kTutorialEventButton = 3,        // the hint layer's "btnTutorial" was pressed
};

}  // namespace GameSetting
