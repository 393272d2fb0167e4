// The name plate shown above the text box for the speaker: one frame of the sheet
// "ccbResources/TextBox/TextBox.plist" ("chara_name00.png" ...), chosen by character type.
// A type without a plate of its own gets the nameless one, "chara_name05.png". A frame that is
// missing from the sheet is logged and the plate shows nothing. Main thread only.
#pragma once

#include <string>

#include "engine/render/Sprite.h"

namespace common {

class CharacterName : public engine::Sprite {
public:
    static constexpr const char* kSheet = "ccbResources/TextBox/TextBox.plist";

    // The plate frame of a character type.
    static std::string plateFrame(int type);

    // Autoreleased; never null.
    static CharacterName* create(int type);

    void setVisibleCharacterName(bool visible) { setVisible(visible); }

protected:
    CharacterName() = default;
    bool initWithType(int type);
};

}  // namespace common
