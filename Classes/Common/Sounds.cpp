/*
 * Checks the settings switch before passing a play request to the audio engine, and writes the
 * track's path to the store when music starts or stops. Because playBgm with a path decides by
 * that record, music started or stopped directly on the engine would leave the decision out of
 * step.
 */
#include "Classes/Common/Sounds.h"

#include <utility>

#include "Classes/Common/DataManager.h"
#include "engine/audio/Audio.h"

namespace common {

namespace {

constexpr const char* kGameTrack = "Sounds/game.mp3";
// Must differ from every track path, so that after stopBgm a request for the same track starts it
// again.
constexpr const char* kStopped = "stop";

// The named effects and their files.
constexpr std::pair<const char*, const char*> kNamedEffects[] = {
    {"typewriter", "Sounds/typewriter.mp3"}, {"se_don", "Sounds/se_don.mp3"},
    {"se_neko", "Sounds/se_neko.mp3"},       {"se_gatan", "Sounds/se_gatan.mp3"},
    {"se_dosa", "Sounds/se_dosa.mp3"},       {"se_butukaru", "Sounds/se_butukaru.mp3"},
};

}  // namespace

void Sounds::preload() {
    auto& audio = engine::Audio::get();
    for (const char* track : {kGameTrack, "Sounds/kaiwa.mp3", "Sounds/scratch.mp3"})
        audio.preloadBackgroundMusic(track);
    for (const char* effect :
         {"Sounds/ng.mp3", "Sounds/menu.mp3", "Sounds/button00.mp3", "Sounds/button01.mp3", "Sounds/cancell.mp3",
          "Sounds/trumpet.mp3", "Sounds/attack_voice.mp3", "Sounds/magic-stick.mp3", "Sounds/magical-watch.mp3",
          "Sounds/magic-cure.mp3", "Sounds/magic-chant.mp3", "Sounds/levelup.mp3"})
        audio.preloadEffect(effect);
    // Uses the table getSePath searches, so an effect added there is preloaded as well.
    for (const auto& [name, file] : kNamedEffects) audio.preloadEffect(file);
}

void Sounds::preloadBgm(const std::string& path) { engine::Audio::get().preloadBackgroundMusic(path); }

void Sounds::playBgm() {
    auto* dm = DataManager::getInstance();
    if (!dm->isBgmEnable()) return;
    engine::Audio::get().playBackgroundMusic(kGameTrack, true);
    dm->setPlayingBgmPath(kGameTrack);
}

void Sounds::playBgm(const std::string& path, bool loop) {
    auto* dm = DataManager::getInstance();
    if (!dm->isBgmEnable()) return;
    // With "Sounds/game.mp3" recorded, a request for "Sounds/kaiwa.mp3" switches tracks, and
    // repeating it leaves the music alone. A different loop value for the recorded track therefore
    // has no effect.
    if (dm->getPlayingBgmPath() != path) {
        auto& audio = engine::Audio::get();
        if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic(false);
        audio.playBackgroundMusic(path, loop);
    }
    dm->setPlayingBgmPath(path);
}

void Sounds::stopBgm() {
    engine::Audio::get().stopBackgroundMusic(false);
    DataManager::getInstance()->setPlayingBgmPath(kStopped);
}

bool Sounds::isPlayBgm() { return engine::Audio::get().isBackgroundMusicPlaying(); }

void Sounds::playSE(const std::string& path) {
    // The switch holds back new effects only; one already sounding plays on.
    if (!DataManager::getInstance()->isSeEnable()) return;
    engine::Audio::get().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void Sounds::stopAllSe() { engine::Audio::get().stopAllEffects(); }

// Only looks the path up; playing it is left to the caller. Names must match exactly, and an
// unknown one still yields a string value.
engine::Value Sounds::getSePath(const std::string& name) {
    for (const auto& [known, file] : kNamedEffects)
        if (name == known) return engine::Value(file);
    return engine::Value(std::string());
}

}  // namespace common
