// One talking character on stage: a layered portrait (body picture, eyes, eyebrows, mouth and
// extras) read from the character's scene file, whose parts the conversation exchanges, tints and
// fades.
//
// A character is a sprite with no picture of its own; its one child is the CharacterView of its
// file, tagged with the view tag of its type. The character itself has cascading opacity on and
// opacity 0: what is seen are the view's parts, whose opacity and colour the operations below set
// directly.
//
// Types 0 to 8 (GameSetting::characterTypeTag) have a scene file. Any other type, or a file that
// cannot be read, is logged and gives a character with no view: it shows nothing and every
// operation does nothing. A picture or frame name that does not exist is logged and leaves the
// part as it was.
//
// Created only by the conversation layer, which removes it at the next line. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Classes/Common/Characters/CharacterView.h"
#include "Classes/Common/GameSetting.h"
#include "engine/render/Sprite.h"

namespace common {

class Character : public engine::Sprite {
public:
    // What each type is made of. sceneFile is "" and viewTag -1 for a type outside 0 to 8;
    // sheetFile is "" for the types without a sheet of their own.
    static std::string sceneFile(int type);
    static std::string sheetFile(int type);
    static int viewTag(int type);

    // Autoreleased; never null.
    static Character* create(int type);

    // Shows the view of type's tag (remembering it as the current one).
    void setCharacter(int type);
    void setVisibleCharacter(bool visible);
    // An empty name changes nothing. Otherwise the part's visibility becomes flag and, when flag
    // is true, the part shows the picture file (body) or the sprite frame (the others) name.
    void setImageItemBody(const std::string& name, bool flag);
    void setImageItemMe(const std::string& name, bool flag);
    void setImageItemMayu(const std::string& name, bool flag);
    void setImageItemKuchi(const std::string& name, bool flag);
    void setImageItemEtc01(bool visible);
    void setImageItemEtc02(bool visible);
    // Bound but never changed.
    void setImageItemEtc03(bool visible);
    // The talking look: every part at opacity 255, untinted. The argument is not used.
    void setAnime(int type);
    // The waiting look: every part at opacity 255, grey (166, 166, 166). The argument is not used.
    void setAnimeWaitShade(int type);
    // Every part starts at 255 when opacity is 0 (else at 0), waits 0.3 s and fades to opacity
    // over duration seconds.
    void playAnimeFadeTo(float duration, std::uint8_t opacity);
    // Runs the current view's timeline name (an unknown name is logged and changes nothing).
    void playAnime(const std::string& name);

    // The view of the current type's tag, or null.
    CharacterView* getCurrentView() const;
    int getType() const { return _type; }

    static constexpr float kFadeDelay = 0.3f;
    static const engine::Color3B kWaitShade;

protected:
    Character() = default;
    bool initWithType(int type);

private:
    void setFramePart(engine::Sprite* part, const char* partName, const std::string& name, bool flag);

    int _type = 0;
    int _viewTag = -1;
};

}  // namespace common
