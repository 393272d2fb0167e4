// Sound recipes, and the built sounds as the game's audio library decodes them.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

#include "engine/base/BuildSettings.h"
#include "tools/assets/SoundRecipe.h"
#include "tools/assets/SoundSynth.h"

using assets::SoundRecipe;
namespace fs = std::filesystem;

// Checks sounds at three stages: the recipe text as parsed, the levelling of sample data, and the
// built mp3 files as decoded by SDL_mixer. The first two work on data made in the tests; the last
// needs the resources to be built beforehand and opens an audio device. The built files are sorted
// by name into music and effects, each with its own limits for length and loudness, and the
// loudness is measured with the synthesizer's own functions.
TEST(SoundRecipe, ReadsPitchesChordsAndSequences) {
    EXPECT_NEAR(SoundRecipe::pitch("A4"), 440.0, 1e-9);
    EXPECT_NEAR(SoundRecipe::pitch("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(SoundRecipe::pitch("C#5"), SoundRecipe::pitch("Db5"), 1e-9);
    // A negative frequency marks a name that is no pitch.
    EXPECT_LT(SoundRecipe::pitch("H4"), 0);
    SoundRecipe r;
    std::string err;
    // The sequence starts at beat 0 with steps of 1: the chord takes beat 0, "~" holds it through
    // beat 1, "-" is a rest at beat 2, F#4 falls on beat 3 and C5:C6 on beat 4. The chord counts
    // as two notes, which makes four.
    ASSERT_TRUE(SoundRecipe::parse("kind music  # a comment\ntempo 120\nloop 8\n"
                                   "voice v 0.1 : synth {total} sine {freq}\n"
                                   "seq v 0 1 : C4+E4 ~ - F#4 C5:C6\n",
                                   r, err))
        << err;
    ASSERT_EQ(r.notes.size(), 4u);
    EXPECT_EQ(r.notes[0].length, 2);  // held over the "~"
    EXPECT_EQ(r.notes[1].beat, 0);    // the chord's second note
    EXPECT_EQ(r.notes[2].beat, 3);
    EXPECT_NEAR(r.notes[2].freq, SoundRecipe::pitch("F#4"), 1e-9);
    EXPECT_NEAR(r.notes[3].freq2, SoundRecipe::pitch("C6"), 1e-9);
    // The recipe has no level line, so this is the value music gets by default.
    EXPECT_EQ(r.level, -20);
}

TEST(SoundRecipe, ErrorsNameTheLine) {
    // The first two faults belong to the recipe as a whole, so their messages carry no line
    // number; the others name the line, counted from 1.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"voice v 0 : synth {total} sine {freq}\nnote 0 1 C4 v\n", "the recipe does not say its kind"},
        {"kind music\nvoice v 0 : synth {total} sine {freq}\nnote 0 1 C4 v\n", "music needs a loop length"},
        {"kind effect\nnote 0 1 C4 v\n", "line 2: unknown voice \"v\""},
        {"kind effect\nvoice v 0 : fade q 1\n", "line 2: a voice's effects start with synth"},
        {"kind effect\nvoice v 0 : synth 1 sine 440\nnote -1 1 C4 v\n", "line 3: bad beat \"-1\""},
        {"kind effect\nlevel 0\n", "line 2: level is a dBFS value from -40 to -3"},
        {"kind effect\nplay it\n", "line 2: unknown command \"play\""},
    };
    for (const Case& c : cases) {
        SoundRecipe r;
        std::string err;
        EXPECT_FALSE(SoundRecipe::parse(c.text, r, err)) << c.text;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

TEST(SoundSynth, LevellingHitsTheTargetAndKeepsPeaksUnderTheCeiling) {
    std::vector<float> quiet(44100), loud(44100);
    for (size_t i = 0; i < quiet.size(); ++i) {
        // A sine of amplitude 0.01 has an RMS of about -43 dB, so it must be raised by some 23 dB
        // to reach -20. The loud signal has bursts of 400 samples in each 8000, with peaks near
        // 0.9, already above the ceiling checked below.
        quiet[i] = 0.01f * std::sin(i * 0.05f);
        loud[i] = 0.9f * std::sin(i * 0.05f) * (i % 8000 < 400 ? 1.0f : 0.05f);
    }
    auto a = assets::SoundSynth::levelled(quiet, true, -20);
    EXPECT_NEAR(assets::SoundSynth::rmsDb(a, 0, a.size()), -20, 0.1);
    auto b = assets::SoundSynth::levelled(loud, false, -10);
    float peak = 0;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.89f);
}

namespace {
struct Decoded {
    std::vector<float> mono;
    double seconds = 0;
};

// SDL_mixer converts the file to the open device's format, so rate and channels must be the
// device's and not the file's. On failure the result stays empty, which the caller must check.
Decoded decode(const std::string& path, int rate, int channels) {
    Decoded d;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return d;
    auto* s = reinterpret_cast<const Sint16*>(c->abuf);
    // A sample takes 2 bytes: with 2 channels, 176400 bytes are 44100 frames, one second at 44100
    // Hz.
    size_t frames = c->alen / (2 * channels);
    for (size_t i = 0; i < frames; ++i) {
        float v = 0;
        for (int ch = 0; ch < channels; ++ch) v += s[i * channels + ch] / 32768.0f;
        d.mono.push_back(v / channels);
    }
    d.seconds = static_cast<double>(frames) / rate;
    Mix_FreeChunk(c);
    return d;
}
}  // namespace

// Every built sound as SDL_mixer decodes it: effects are short, music is long enough to loop and
// meets itself at the seam without a jump, and loudness is even within each kind.
TEST(BuiltSounds, EffectsAreShortMusicLoopsCleanlyAndLoudnessIsEven) {
    const fs::path dir = fs::path(engine::builtResourceDir()) / "Sounds";
    ASSERT_TRUE(fs::is_directory(dir)) << dir << " is not built";
    // The dummy driver lets the test run without sound hardware; the final 0 keeps a driver that
    // is already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another rate or channel count than was asked for, so the actual
    // values are read back.
    Mix_QuerySpec(&rate, &format, &channels);
    // Any mp3 not named here is held to the limits for effects, so new music must be added to this
    // list.
    const std::set<std::string> music = {"game",      "kaiwa",    "scratch",  "bgm_op",
                                         "bgm_endad", "bgm_endb", "bgm_endc", "endroll"};
    std::vector<double> musicRms, effectLoud;
    int seen = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".mp3") continue;
        ++seen;
        std::string name = e.path().stem().string();
        Decoded d = decode(e.path().string(), rate, channels);
        ASSERT_FALSE(d.mono.empty()) << name << ": " << Mix_GetError();
        if (music.count(name)) {
            EXPECT_GE(d.seconds, 10) << name;
            // When a track loops, its last sample is followed by its first; a large step between
            // them would be heard as a click.
            double jump = std::fabs(d.mono.front() - d.mono.back());
            EXPECT_LT(jump, 0.02) << name << ": a jump at the loop seam";
            musicRms.push_back(assets::SoundSynth::rmsDb(d.mono, 0, d.mono.size()));
        } else {
            EXPECT_LE(d.seconds, 2.5) << name;
            // A twentieth of the rate is a 50 ms window, 2205 samples at 44100 Hz.
            effectLoud.push_back(assets::SoundSynth::loudestWindowDb(d.mono, rate / 20));
        }
    }
    Mix_CloseAudio();
    SDL_Quit();
    // The count includes music and effects, 8 and 19, so it must change whenever a sound is added
    // or dropped.
    EXPECT_EQ(seen, 27);
    // The extremes are read straight through the iterators, so the list must hold at least one
    // value; for music the ASSERT on its size comes first.
    auto spread = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    ASSERT_EQ(musicRms.size(), music.size());
    EXPECT_LT(spread(musicRms), 1.5) << "music loudness differs between tracks";
    // Effects are levelled on their loudest 50 ms; the quiet typewriter tick is set lower on purpose.
    EXPECT_LT(spread(effectLoud), 9.0);
}
