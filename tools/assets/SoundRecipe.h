// A sound recipe (art/sounds/NAME.sound): a small score whose notes are synthesised by sox.
// A '#' that begins a word starts a comment.
//
//   kind music|effect        music loops seamlessly over `loop` beats; an effect plays once
//   tempo 90                 beats per minute (default 60: a beat is a second)
//   loop 32                  music only: the loop length in beats
//   level -20                target loudness in dBFS (music: RMS of the whole loop; effect: the
//                            loudest 50 ms); defaults -20 and -16
//   voice NAME TAIL : synth {total} sine {freq} fade q 0.01 {total} {tail} ...
//                            sox effects for one note; {len} note length, {tail} the ring after it,
//                            {total} both, {freq} its pitch in Hz (or "a:b" for a glide),
//                            {freq*K} and {freq/K} scaled pitches
//   note BEAT LEN PITCH VOICE [GAIN]      one note (PITCH: C4, F#5, Bb3, 440, a chord C4+E4+G4,
//                            a glide C5:C6, or "-" for unpitched voices); GAIN in dB
//   seq VOICE BEAT STEP [GAIN] : C4 E4 - G4 ~ ...   notes STEP beats apart; "-" rests, "~" holds
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assets {

struct RecipeVoice {
    std::string name;
    double tail = 0;
    std::vector<std::string> effects;  // tokens after ':', starting with "synth"
    int line = 0;
};

struct RecipeNote {
    double beat = 0, length = 0, gainDb = 0;
    double freq = 0, freq2 = -1;  // freq2 >= 0 for a glide; freq 0 for unpitched
    std::string voice;
    int line = 0;
};

struct SoundRecipe {
    bool music = false;
    double tempo = 60;
    double loopBeats = 0;
    double level = 0;
    bool levelSet = false;
    std::map<std::string, RecipeVoice> voices;
    std::vector<RecipeNote> notes;

    double secondsPerBeat() const { return 60.0 / tempo; }
    // Returns false with "line N: what is wrong".
    static bool parse(const std::string& text, SoundRecipe& out, std::string& error);
    // Hz of a note name (A4 = 440) or a number; negative when it is neither.
    static double pitch(const std::string& name);
};

}  // namespace assets
