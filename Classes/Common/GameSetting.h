// Enumerations shared by the game's modules.
#pragma once

namespace GameSetting {

// The people who talk in conversations ("characterType" of the conversation scripts). Each picks
// a scene file, an image sheet, a name plate and a view tag (common::Character).
enum characterTypeTag {
    kCharacterNone = 0,       // narration; its plate is the nameless one
    kCharacterKonatsu = 1,
    kCharacterHaruto = 2,
    kCharacterHaruka = 3,
    kCharacterHarutaka = 4,   // Takaharu
    kCharacterYua = 5,
    kCharacterTeacher = 6,    // the art teacher
    kCharacterClassmate = 7,
    kCharacterSpirit = 8,     // the spirit's voice
};

}  // namespace GameSetting
