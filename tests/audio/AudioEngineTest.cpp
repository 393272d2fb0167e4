/*
 * Holds the recording engine and the SDL engine to one set of checks on music and effects, then
 * tests what is particular to each and how the global Audio picks its engine. A global environment
 * makes the sound files with external tools before the first test and deletes them after the last.
 * Each fixture points the shared FileUtils at that directory and puts the old search paths back,
 * since they would otherwise leak into later tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

using engine::AudioEngine;
using engine::FileUtils;
using engine::LogCapture;
using engine::RecordingAudioEngine;
using engine::SdlAudioEngine;

namespace {

// Short MP3 files made with sox and lame into a resource root of their own.
class SoundFiles : public ::testing::Environment {
public:
    // Empty until the environment's SetUp has run, so it can be read from fixtures and tests but
    // not from static initialisers.
    static std::string root;
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's files.
        root = (std::filesystem::temp_directory_path() / ("orvane-audio-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root + "/Sounds");
        for (auto [name, seconds] : {std::pair{"long", "3"}, std::pair{"short", "0.3"}, std::pair{"se", "0.2"}}) {
            std::string wav = root + "/" + name + ".wav", mp3 = root + "/Sounds/" + name + ".mp3";
            // lame runs only if sox succeeded, and either failure gives a non-zero status. A fatal
            // failure in a global SetUp makes gtest skip the tests, so none runs without its
            // sounds.
            std::string cmd =
                "sox -n -r 44100 -c 2 " + wav + " synth " + seconds + " sine 440 && lame --quiet " + wav + " " + mp3;
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
        // Found by its path but not decodable, which is a different failure from a missing file.
        // The temporary stream closes, and so writes out, at the end of the statement.
        std::ofstream(root + "/Sounds/broken.mp3") << "not an mp3 at all";
    }
    void TearDown() override { std::filesystem::remove_all(root); }
};
std::string SoundFiles::root;
// gtest takes ownership of the environment and deletes it. Registering it from a static
// initialiser gets it in before RUN_ALL_TESTS.
const auto* const kSounds = ::testing::AddGlobalTestEnvironment(new SoundFiles);

// Carries a factory rather than an engine, so each test gets a fresh one, made after the search
// paths are set. The name labels the test and picks out checks meant for one engine.
struct EngineKind {
    const char* name;
    std::function<std::unique_ptr<AudioEngine>()> make;
};

// The same behaviour from both engines.
class AudioEngineContract : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        _saved = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({SoundFiles::root});
        // A null engine skips the test body, but gtest still calls TearDown, so the saved paths
        // have to be stored before this point.
        engine = GetParam().make();
        if (!engine) GTEST_SKIP() << "no SDL audio driver at all";
    }
    void TearDown() override {
        // The engine goes first, while the search paths it worked with are still in force.
        engine.reset();
        FileUtils::getInstance().setSearchPaths(_saved);
    }
    std::unique_ptr<AudioEngine> engine;

private:
    std::vector<std::string> _saved;
};

// One engine goes through all the steps, so each check depends on the calls before it; moving a
// step changes what the later ones see.
TEST_P(AudioEngineContract, MusicStatesPausedCountsAsPlaying) {
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->resumeBackgroundMusic();  // nothing loaded: starts nothing
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->preloadBackgroundMusic("Sounds/long.mp3");
    engine->playBackgroundMusic("Sounds/long.mp3", true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->pauseBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->playBackgroundMusic("Sounds/short.mp3", true);  // replaces the paused track
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->resumeBackgroundMusic();
    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->resumeBackgroundMusic();  // never restarts a stopped track
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->playBackgroundMusic("Sounds/long.mp3", false);  // kept loaded by the stop above
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    engine->stopBackgroundMusic(true);
    engine->playBackgroundMusic("Sounds/long.mp3", true);  // released data loads again
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    // Volumes are clamped to 0 to 1 rather than refused: 2.0 becomes 1.0 and -1.0 becomes 0.0.
    engine->setBackgroundMusicVolume(2.0f);
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
    engine->setBackgroundMusicVolume(-1.0f);
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 0.0f);
}

TEST_P(AudioEngineContract, EffectsHaveDistinctIdsAndLoadOnDemand) {
    engine->preloadEffect("Sounds/se.mp3");
    unsigned a = engine->playEffect("Sounds/se.mp3");
    // Looped, so it does not end by itself before stopEffect(b). The last two arguments are pan
    // and gain.
    unsigned b = engine->playEffect("Sounds/se.mp3", true, 1.0f, -1.0f, 0.5f);
    unsigned c = engine->playEffect("Sounds/short.mp3");  // never preloaded
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(c, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    engine->stopEffect(b);
    engine->stopEffect(12345);  // unknown ids are ignored
    engine->pauseAllEffects();
    engine->resumeAllEffects();
    engine->setEffectsVolume(0.5f);
    EXPECT_EQ(engine->getEffectsVolume(), 0.5f);
    engine->stopAllEffects();
    engine->unloadEffect("Sounds/se.mp3");
    EXPECT_NE(engine->playEffect("Sounds/se.mp3"), 0u);  // loads again after unloading
}

TEST_P(AudioEngineContract, MissingSoundsPlayNothing) {
    LogCapture logs;
    engine->playBackgroundMusic("Sounds/nothing.mp3", true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // Id 0 means nothing was started, which is why the ids of real effects are checked against it.
    EXPECT_EQ(engine->playEffect("Sounds/nothing.mp3"), 0u);
    EXPECT_EQ(engine->playEffect("../escape.mp3"), 0u);
    // Both engines must give the same results above; the log wording is asked of SDL alone.
    if (std::string(GetParam().name) == "sdl") {
        EXPECT_TRUE(logs.contains("\"Sounds/nothing.mp3\" not found"));
        EXPECT_TRUE(logs.contains("refused \"../escape.mp3\""));
    }
}

// Runs each contract test once per engine. The last lambda supplies the suffix, as in
// MissingSoundsPlayNothing/sdl, so a failure shows which engine broke the contract.
INSTANTIATE_TEST_SUITE_P(
    Engines, AudioEngineContract,
    ::testing::Values(EngineKind{"recording", [] { return std::unique_ptr<AudioEngine>(new RecordingAudioEngine()); }},
                      EngineKind{"sdl", [] { return std::unique_ptr<AudioEngine>(SdlAudioEngine::create(true)); }}),
    [](const auto& p) { return std::string(p.param.name); });

class AudioWithSounds : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({SoundFiles::root});
    }
    void TearDown() override {
        // The engine and the headless flag are global, so both are reset here even if a test
        // stopped early at an ASSERT.
        engine::Audio::set(nullptr);
        engine::Audio::setHeadless(false);
        FileUtils::getInstance().setSearchPaths(_saved);
    }

private:
    std::vector<std::string> _saved;
};

TEST_F(AudioWithSounds, SdlReportsATrackPlayedOnceAsStoppedAfterItsEnd) {
    auto sdl = SdlAudioEngine::create(true);
    if (!sdl) GTEST_SKIP() << "no SDL audio driver at all";
    LogCapture logs;
    sdl->playBackgroundMusic("Sounds/broken.mp3", true);
    EXPECT_FALSE(sdl->isBackgroundMusicPlaying());
    EXPECT_TRUE(logs.contains("cannot decode \"Sounds/broken.mp3\""));
    sdl->playBackgroundMusic("Sounds/short.mp3", false);
    EXPECT_TRUE(sdl->isBackgroundMusicPlaying());
    // SDL plays in real time, so the wait uses the steady clock and not the engine's. The 0.3
    // second clip should end long before the 5 seconds, which are there to turn a hang into a
    // failed check.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sdl->isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(sdl->isBackgroundMusicPlaying());
}

TEST_F(AudioWithSounds, RecordingEngineRecordsCallsWithGameTime) {
    engine::Clock& clock = engine::Clock::getInstance();
    clock.useVirtualTime(1700000000.0);
    RecordingAudioEngine rec;
    rec.playBackgroundMusic("Sounds/long.mp3", true);
    clock.advance(2.5);
    unsigned id = rec.playEffect("Sounds/se.mp3", false, 1.0f, 0.25f, 0.5f);
    rec.playEffect("Sounds/absent.mp3");
    rec.stopEffect(id);
    rec.stopBackgroundMusic();
    // Back to wall time before the first ASSERT, since a failed one returns at once and would
    // leave the shared clock virtual for later tests.
    clock.useWallTime();

    // Two plays of effects, one of music and two stops. The absent effect is recorded as well,
    // with found false and id 0.
    ASSERT_EQ(rec.calls().size(), 5u);
    const auto& play = rec.calls()[0];
    EXPECT_EQ(play.op, "playBackgroundMusic");
    EXPECT_EQ(play.time, 1700000000.0);
    EXPECT_TRUE(play.loop);
    EXPECT_TRUE(play.found);
    auto effects = rec.callsOf("playEffect");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].time, 1700000002.5);
    EXPECT_EQ(effects[0].path, "Sounds/se.mp3");
    EXPECT_EQ(effects[0].pan, 0.25f);
    EXPECT_EQ(effects[0].gain, 0.5f);
    EXPECT_EQ(effects[0].id, id);
    EXPECT_FALSE(effects[1].found);
    EXPECT_EQ(effects[1].id, 0u);
    EXPECT_EQ(rec.callsOf("stopEffect")[0].id, id);

    rec.playBackgroundMusic("Sounds/short.mp3", false);
    // Stands in for the track reaching its end, as this engine has no playback of its own to wait
    // for.
    rec.finishBackgroundMusic();
    EXPECT_FALSE(rec.isBackgroundMusicPlaying());
    rec.playBackgroundMusic("Sounds/long.mp3", true);
    rec.finishBackgroundMusic();  // a looping track does not end
    EXPECT_TRUE(rec.isBackgroundMusicPlaying());
    EXPECT_EQ(rec.currentMusic(), "Sounds/long.mp3");
}

// A headless run plays effects for hours: what the recording engine keeps must not grow with them.
TEST_F(AudioWithSounds, RecordingEngineStaysBoundedOverALongRun) {
    RecordingAudioEngine rec;
    unsigned loop = rec.playEffect("Sounds/se.mp3", true);
    unsigned last = 0;
    for (std::size_t i = 0; i < 3 * RecordingAudioEngine::kMaxCalls; ++i) last = rec.playEffect("Sounds/se.mp3");

    ASSERT_EQ(rec.calls().size(), RecordingAudioEngine::kMaxCalls);
    EXPECT_EQ(rec.calls().back().id, last);
    // Ids rise by one per effect, so the newest kMaxCalls calls run from last - kMaxCalls + 1 to
    // last. With a limit of 3 and last at 10 that is 8, 9 and 10.
    EXPECT_EQ(rec.calls().front().id, last - RecordingAudioEngine::kMaxCalls + 1);
    EXPECT_EQ(rec.activeEffectCount(), RecordingAudioEngine::kChannels);
    // The oldest effects played once made room; the looping one still plays until stopped.
    rec.stopEffect(loop);
    // The count drops only if the looping effect was still active, so this shows it was not
    // evicted by the thousands of calls after it or by the channel limit.
    EXPECT_EQ(rec.activeEffectCount(), RecordingAudioEngine::kChannels - 1);
    rec.stopEffect(last);
    EXPECT_EQ(rec.activeEffectCount(), RecordingAudioEngine::kChannels - 2);
}

TEST_F(AudioWithSounds, HeadlessAlwaysRecordsAndTheSilentDriverCountsAsNoDevice) {
    // Dropping any engine already installed makes the next get() choose again under the new flag.
    engine::Audio::set(nullptr);
    engine::Audio::setHeadless(true);
    engine::Audio::get().playEffect("Sounds/se.mp3");
    ASSERT_NE(engine::Audio::recording(), nullptr);
    EXPECT_EQ(engine::Audio::recording()->callsOf("playEffect").size(), 1u);

    engine::Audio::setHeadless(false);
    engine::Audio::set(nullptr);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Checked only under the dummy driver, because elsewhere the outcome depends on the machine's
    // audio device.
    if (driver && std::string(driver) == "dummy") {
        LogCapture logs;
        engine::Audio::get();
        EXPECT_NE(engine::Audio::recording(), nullptr);
        EXPECT_TRUE(logs.contains("plays nothing"));
    }
    auto custom = std::make_unique<RecordingAudioEngine>();
    // Taken before the move, which leaves custom null.
    RecordingAudioEngine* raw = custom.get();
    engine::Audio::set(std::move(custom));
    EXPECT_EQ(&engine::Audio::get(), raw);
}

}  // namespace
