/*
 * Checks which calls Sounds makes on the audio engine and which track it records in DataManager.
 * The fixture installs a recording engine and points the file search at a folder of dummy sounds.
 * Each test then drives Sounds, and heard() flattens the recorded calls into lines that are
 * compared as a whole list, so an extra, absent or reordered call fails. Two states matter
 * throughout: what the engine is playing and what DataManager says is playing. Tests call clear()
 * on the recorder after their preparation, so that only the step under test is judged.
 */
#include <gtest/gtest.h>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Sounds.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/io/FileUtils.h"

#include "state/StateFixture.h"
#include <fstream>

namespace {

using common::Sounds;

common::DataManager& dm() { return *common::DataManager::getInstance(); }

// What the engine was asked, one "op path" (loop shown as "+loop") per call.
std::vector<std::string> heard(const engine::RecordingAudioEngine& audio) {
    std::vector<std::string> out;
    for (const auto& c : audio.calls()) {
        std::string line = c.op;
        if (!c.path.empty()) line += " " + c.path;
        if (c.op == "playBackgroundMusic" && c.loop) line += " +loop";
        // For a stop, the loop field carries the release flag: a plain stop reads
        // "stopBackgroundMusic" and one that also drops the loaded data reads "stopBackgroundMusic
        // +release".
        if (c.op == "stopBackgroundMusic" && c.loop) line += " +release";
        out.push_back(line);
    }
    return out;
}

using Lines = std::vector<std::string>;

// Runs Sounds against a recorder on top of the state fixture. The base is set up first, because
// its dir holds the sound folder, and torn down last, after the global engine and search paths
// have been put back.
class SoundControl : public orvane_test::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // The recording engine plays only files that exist; the sounds' content does not matter.
        const auto res = dir / "res";
        // Creates res and Sounds in one go; an ofstream makes no folders, so the files below could
        // not be written without it.
        std::filesystem::create_directories(res / "Sounds");
        // These are the tracks and the effect that the tests play. Preloads are recorded even for
        // files not made here, such as ng.mp3, as the preload test expects.
        for (const char* name : {"game", "kaiwa", "scratch", "bgm_endb", "endroll", "button00"})
            std::ofstream(res / "Sounds" / (std::string(name) + ".mp3")) << "ID3";
        // The search paths belong to a singleton and outlive the test, so the old ones are kept
        // for TearDown. The replacement holds just the test folder, so no real sound can be found
        // by accident.
        searchPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({res.string()});
        auto engine = std::make_unique<engine::RecordingAudioEngine>();
        // Taken before the move, since ownership goes to Audio and the local pointer is empty
        // afterwards.
        audio = engine.get();
        engine::Audio::set(std::move(engine));
    }
    void TearDown() override {
        // Takes the recorder out of the global slot; audio must not be used from here on.
        engine::Audio::set(nullptr);
        engine::FileUtils::getInstance().setSearchPaths(searchPaths);
        StateFixture::TearDown();
    }
    // Not owned: it points to the engine handed to Audio and is good until TearDown replaces that
    // engine.
    engine::RecordingAudioEngine* audio = nullptr;
    std::vector<std::string> searchPaths;
};

// Three tracks come first and then eighteen effects, in exactly this order.
TEST_F(SoundControl, PreloadsTracksThenEffectsInOrder) {
    Sounds::preload();
    EXPECT_EQ(heard(*audio), (Lines{
                                 "preloadBackgroundMusic Sounds/game.mp3",
                                 "preloadBackgroundMusic Sounds/kaiwa.mp3",
                                 "preloadBackgroundMusic Sounds/scratch.mp3",
                                 "preloadEffect Sounds/ng.mp3",
                                 "preloadEffect Sounds/menu.mp3",
                                 "preloadEffect Sounds/button00.mp3",
                                 "preloadEffect Sounds/button01.mp3",
                                 "preloadEffect Sounds/cancell.mp3",
                                 "preloadEffect Sounds/trumpet.mp3",
                                 "preloadEffect Sounds/attack_voice.mp3",
                                 "preloadEffect Sounds/magic-stick.mp3",
                                 "preloadEffect Sounds/magical-watch.mp3",
                                 "preloadEffect Sounds/magic-cure.mp3",
                                 "preloadEffect Sounds/magic-chant.mp3",
                                 "preloadEffect Sounds/levelup.mp3",
                                 "preloadEffect Sounds/typewriter.mp3",
                                 "preloadEffect Sounds/se_don.mp3",
                                 "preloadEffect Sounds/se_neko.mp3",
                                 "preloadEffect Sounds/se_gatan.mp3",
                                 "preloadEffect Sounds/se_dosa.mp3",
                                 "preloadEffect Sounds/se_butukaru.mp3",
                             }));
    audio->clear();
    Sounds::preloadBgm("Sounds/bgm_op.mp3");
    EXPECT_EQ(heard(*audio), (Lines{"preloadBackgroundMusic Sounds/bgm_op.mp3"}));
}

// Without arguments, playBgm() skips the same-track check that the two-argument form makes: two
// requests give two plays, with no stop between them.
TEST_F(SoundControl, TheGameTrackStartsAgainOnEveryRequest) {
    Sounds::playBgm();
    Sounds::playBgm();
    EXPECT_EQ(heard(*audio),
              (Lines{"playBackgroundMusic Sounds/game.mp3 +loop", "playBackgroundMusic Sounds/game.mp3 +loop"}));
    EXPECT_EQ(dm().getPlayingBgmPath(), "Sounds/game.mp3");
    EXPECT_TRUE(Sounds::isPlayBgm());
}

TEST_F(SoundControl, ANewTrackStopsThePlayingOneAndIsRecorded) {
    Sounds::playBgm();
    audio->clear();
    Sounds::playBgm("Sounds/kaiwa.mp3", true);
    // The stop has to come before the new play, and the record must then name the new track.
    EXPECT_EQ(heard(*audio), (Lines{"stopBackgroundMusic", "playBackgroundMusic Sounds/kaiwa.mp3 +loop"}));
    EXPECT_EQ(dm().getPlayingBgmPath(), "Sounds/kaiwa.mp3");

    // Nothing playing: nothing to stop.
    Sounds::stopBgm();
    // Drops the stop just recorded, so that the list below shows whether playBgm adds one of its
    // own.
    audio->clear();
    Sounds::playBgm("Sounds/endroll.mp3", false);
    EXPECT_EQ(heard(*audio), (Lines{"playBackgroundMusic Sounds/endroll.mp3"}));
}

// The second request finds its path already in the record and returns without asking the engine
// for anything.
TEST_F(SoundControl, TheSameTrackTwiceStartsOnce) {
    Sounds::playBgm("Sounds/scratch.mp3", true);
    Sounds::playBgm("Sounds/scratch.mp3", true);
    EXPECT_EQ(heard(*audio), (Lines{"playBackgroundMusic Sounds/scratch.mp3 +loop"}));
}

// The record is stored and can outlive the engine's state. Here it names kaiwa while the engine is
// silent, so a request for kaiwa is taken as already playing and does nothing. stopBgm() writes
// "stop", which matches no track path, so the same request then starts the music.
TEST_F(SoundControl, TheComparisonIsWithTheRecordNotTheEngine) {
    dm().setPlayingBgmPath("Sounds/kaiwa.mp3");  // left by the previous run
    Sounds::playBgm("Sounds/kaiwa.mp3", true);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_FALSE(Sounds::isPlayBgm());
    Sounds::stopBgm();
    EXPECT_EQ(dm().getPlayingBgmPath(), "stop");
    Sounds::playBgm("Sounds/kaiwa.mp3", true);
    EXPECT_EQ(audio->currentMusic(), "Sounds/kaiwa.mp3");
}

// Pausing leaves isPlayBgm() true, so a new track still stops the old one first, and the engine is
// no longer paused once the new one starts.
TEST_F(SoundControl, APausedTrackCountsAsPlayingAndIsReplaced) {
    Sounds::playBgm();
    engine::Audio::get().pauseBackgroundMusic();  // the app went to the background
    EXPECT_TRUE(Sounds::isPlayBgm());
    audio->clear();
    Sounds::playBgm("Sounds/bgm_endb.mp3", true);
    EXPECT_EQ(heard(*audio), (Lines{"stopBackgroundMusic", "playBackgroundMusic Sounds/bgm_endb.mp3 +loop"}));
    EXPECT_FALSE(audio->isMusicPaused());
}

// With the switch off, both forms of playBgm return before touching the engine or the record,
// which goes on naming kaiwa. stopBgm ignores the switch, so music that was already running can
// still be silenced.
TEST_F(SoundControl, WithMusicOffOnlyStopActs) {
    Sounds::playBgm("Sounds/kaiwa.mp3", true);
    dm().setBgmEnable(false);
    audio->clear();
    Sounds::playBgm();
    Sounds::playBgm("Sounds/scratch.mp3", true);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_EQ(dm().getPlayingBgmPath(), "Sounds/kaiwa.mp3");
    Sounds::stopBgm();
    EXPECT_EQ(heard(*audio), (Lines{"stopBackgroundMusic"}));  // the data stays loaded
    EXPECT_EQ(dm().getPlayingBgmPath(), "stop");
}

TEST_F(SoundControl, EffectsFollowTheirSwitch) {
    Sounds::playBgm();
    audio->clear();
    Sounds::playSE("Sounds/button00.mp3");
    ASSERT_EQ(audio->calls().size(), 1u);
    // This refers into the recorder's own list, so it must not be read after the clear() below.
    const auto& c = audio->calls()[0];
    EXPECT_EQ(c.op, "playEffect");
    EXPECT_EQ(c.path, "Sounds/button00.mp3");
    EXPECT_FALSE(c.loop);
    EXPECT_EQ(c.pitch, 1.0f);
    EXPECT_EQ(c.pan, 0.0f);
    EXPECT_EQ(c.gain, 1.0f);

    dm().setSeEnable(false);
    audio->clear();
    Sounds::playSE("Sounds/button00.mp3");
    EXPECT_TRUE(audio->calls().empty());
    // The effects switch leaves the music alone, and stopAllSe() below reaches the engine even
    // with effects off.
    EXPECT_EQ(audio->currentMusic(), "Sounds/game.mp3");
    Sounds::stopAllSe();
    EXPECT_EQ(heard(*audio), (Lines{"stopAllEffects"}));
}

// Short names map to files. A full path is not a name and finds no file, just like an unknown
// name. The type is checked on every row, so a failed lookup must still answer with a STRING
// value.
TEST_F(SoundControl, NamedEffectsHaveTheirFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"typewriter", "Sounds/typewriter.mp3"},
        {"se_don", "Sounds/se_don.mp3"},
        {"se_neko", "Sounds/se_neko.mp3"},
        {"se_gatan", "Sounds/se_gatan.mp3"},
        {"se_dosa", "Sounds/se_dosa.mp3"},
        {"se_butukaru", "Sounds/se_butukaru.mp3"},
        {"bogus", ""},
        {"", ""},
        {"Sounds/se_don.mp3", ""},
    };
    for (const auto& [name, file] : cases) {
        const engine::Value v = Sounds::getSePath(name);
        EXPECT_EQ(v, engine::Value(file)) << name;
        EXPECT_EQ(v.getType(), engine::Value::Type::STRING) << name;
    }
}

}  // namespace
