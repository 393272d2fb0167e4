// The codes a conversation script uses: the stage positions, the entrance and exit actions, the
// music and the sound effects. One table, read by the conversation layer (what a code does) and
// by the content linter (which codes exist and which files they name), so the two never disagree.
// Header only and free of the engine, so the linter takes it as it is.
#pragma once

#include <cstddef>

namespace Typewriter {

// "position" of a character entry.
enum positionTypeTag {
    kPositionLeft = 0,    // "lCharaPos"
    kPositionRight = 1,   // "rCharaPos"
    kPositionCenter = 2,  // "cCharaPos"
};

// "actionStartType" / "actionEndType".
enum actionTypeTag {
    kActionNone = 0,
    aJumpFlameInLTag = 1,
    aJumpFlameOutLTag = 2,
    aJumpFlameInRTag = 3,
    aJumpFlameOutRTag = 4,
    aFrameInLTag = 5,
    aFlameOutLTag = 6,
    aFrameInRTag = 7,
    aFlameOutRTag = 8,
    aJumpShortTag = 9,
    aJumpMiddleTag = 10,
    aJumpLongTag = 11,
    aFadeInTag = 12,
    aFadeOutTag = 13,
    aHarutoAnimeTag = 14,
};

struct ActionCode {
    enum class Kind { None, JumpIn, JumpOut, MoveIn, MoveOut, JumpInPlace, FadeIn, FadeOut, Timeline };
    int code;
    Kind kind;
    int edge;  // -1 the left edge, +1 the right edge, 0 none
    float duration;
    int jumps;
    const char* logText;  // written when the action starts; "" for none
    const char* what;     // for authors and the linter
};

inline constexpr float kJumpHeight = 20;
inline constexpr float kLeftEdge = -100;
// The character's own timeline that action 14 plays.
inline constexpr const char* kHarutoAnimeTimeline = "sub_evolution_7d_33_anime";

inline constexpr ActionCode kActionCodes[] = {
    {aJumpFlameInLTag, ActionCode::Kind::JumpIn, -1, 1.5f, 3, "aJumpFlameInLTag L-> ", "jump in from the left"},
    {aJumpFlameOutLTag, ActionCode::Kind::JumpOut, -1, 1.5f, 3, "aJumpFlameOutLTag ->L", "jump out to the left"},
    // Two jumps, not three: kept as the scripts were timed with it.
    {aJumpFlameInRTag, ActionCode::Kind::JumpIn, +1, 1.5f, 2, "aJumpFlameInRTag R-> ", "jump in from the right"},
    {aJumpFlameOutRTag, ActionCode::Kind::JumpOut, +1, 1.5f, 3, "aJumpFlameOutRTag ->R", "jump out to the right"},
    {aFrameInLTag, ActionCode::Kind::MoveIn, -1, 1.5f, 0, "aFrameInTag L-> ", "slide in from the left"},
    {aFlameOutLTag, ActionCode::Kind::MoveOut, -1, 1.5f, 0, "aFlameOutTag ->L", "slide out to the left"},
    {aFrameInRTag, ActionCode::Kind::MoveIn, +1, 1.5f, 0, "aFrameInTag R-> ", "slide in from the right"},
    {aFlameOutRTag, ActionCode::Kind::MoveOut, +1, 1.5f, 0, "aFlameOutTag ->R", "slide out to the right"},
    {aJumpShortTag, ActionCode::Kind::JumpInPlace, 0, 0.3f, 1, "", "one hop in place"},
    {aJumpMiddleTag, ActionCode::Kind::JumpInPlace, 0, 0.5f, 2, "", "two hops in place"},
    {aJumpLongTag, ActionCode::Kind::JumpInPlace, 0, 1.0f, 3, "", "three hops in place"},
    {aFadeInTag, ActionCode::Kind::FadeIn, 0, 0.5f, 0, "aFadeInTag ", "fade in"},
    {aFadeOutTag, ActionCode::Kind::FadeOut, 0, 0.5f, 0, "aFadeOutTag ", "fade out"},
    {aHarutoAnimeTag, ActionCode::Kind::Timeline, 0, 0, 0, "aHarutoAnimeTag ", "the character's own timeline"},
};
inline constexpr int kLastActionCode = aHarutoAnimeTag;

// The action of a code, or null for 0 and for codes outside the table (which do nothing).
inline const ActionCode* findAction(int code) {
    for (const ActionCode& a : kActionCodes)
        if (a.code == code) return &a;
    return nullptr;
}

// "type" of a "bgm" entry.
enum soundBgmTypeTag {
    kBgmGame = 1,
    kBgmKaiwa = 2,
    kBgmEndAD = 3,
    kBgmEndB = 4,
    kBgmEndC = 5,
    kBgmStop = 99,
};

// "se" of a sound entry (only values above 0 count).
enum soundSeTypeTag {
    kSeDon = 1,
    kSeNeko = 2,
    kSeGatan = 3,
    kSeDosa = 4,
    kSeButukaru = 5,
    kSeStopAll = 99,
};

struct SoundCode {
    int code;
    const char* path;  // null: the stop code
};

// Every track loops.
inline constexpr SoundCode kBgmCodes[] = {
    {kBgmGame, "Sounds/game.mp3"},     {kBgmKaiwa, "Sounds/kaiwa.mp3"},   {kBgmEndAD, "Sounds/bgm_endad.mp3"},
    {kBgmEndB, "Sounds/bgm_endb.mp3"}, {kBgmEndC, "Sounds/bgm_endc.mp3"}, {kBgmStop, nullptr},
};

inline constexpr SoundCode kSeCodes[] = {
    {kSeDon, "Sounds/se_don.mp3"},   {kSeNeko, "Sounds/se_neko.mp3"},         {kSeGatan, "Sounds/se_gatan.mp3"},
    {kSeDosa, "Sounds/se_dosa.mp3"}, {kSeButukaru, "Sounds/se_butukaru.mp3"}, {kSeStopAll, nullptr},
};

template <std::size_t N>
inline const SoundCode* findSound(const SoundCode (&table)[N], int code) {
    for (const SoundCode& s : table)
        if (s.code == code) return &s;
    return nullptr;
}
inline const SoundCode* findBgm(int type) { return findSound(kBgmCodes, type); }
inline const SoundCode* findSe(int se) { return findSound(kSeCodes, se); }

// What the text box of ccbItems/TextBox.ccbi holds: 3 lines, each up to this wide in design
// units at the text's size (24 of the font's 40), about 38 letters.
inline constexpr int kTextLines = 3;
inline constexpr float kTextAreaWidth = 540;
inline constexpr float kTextScale = 24.0f / 40.0f;

// The scripts that close quietly when read to the end (the game clears, before their ending).
inline constexpr const char* kQuietCloseKeys[] = {"gameclear_7a", "gameclear_7b", "gameclear_7c", "gameclear_7d"};

}  // namespace Typewriter
