/*
 * Plays music and sound effects through SDL2_mixer. A path goes through a cache that decodes the
 * file on first use and keeps it until it is released, unloaded or the engine is destroyed. Each
 * effect started takes one mixer channel, and _voices, indexed by channel, ties that channel to
 * the id handed to the caller, the chunk and the gain. Later calls find their channel through that
 * table, so create() must size it to match the mixer's channels.
 */
#include "engine/audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
// NaN has its own branch because std::clamp would return it unchanged, and lround has no defined
// result for it.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::create(bool allowSilentDriver) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s)", SDL_GetError());
        return nullptr;
    }
    // The driver's name is known only once the audio subsystem is up, so refusing a driver means
    // shutting the subsystem down again.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!allowSilentDriver && driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) {
        log("Audio: the \"%s\" audio driver plays nothing", driver);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open the audio device (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioEngine> engine(new SdlAudioEngine());
    Mix_AllocateChannels(kChannels);
    engine->_voices.resize(kChannels);
    return engine;
}

// Playback stops first because the mixer may still be reading the data about to be freed, and the
// data goes while the mixer is still open. The object exists only after create() opened the
// device, so the shutdown calls here have something to close.
SdlAudioEngine::~SdlAudioEngine() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, m] : _music) Mix_FreeMusic(m);
    for (auto& [path, c] : _chunks) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed lookup or decode is not cached, so the next request for the path tries again.
Mix_Music* SdlAudioEngine::music(const std::string& path) {
    if (auto it = _music.find(path); it != _music.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return nullptr;
    Mix_Music* m = Mix_LoadMUS(full.c_str());
    if (!m) {
        log("Audio: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _music[path] = m;
    return m;
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    if (auto it = _chunks.find(path); it != _chunks.end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return nullptr;
    Mix_Chunk* c = Mix_LoadWAV(full.c_str());
    if (!c) {
        log("Audio: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks[path] = c;
    return c;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) { music(path); }

// The track is loaded before the old one is halted, so a path that cannot be loaded leaves the
// current music playing.
void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* m = music(path);
    if (!m) return;
    Mix_HaltMusic();  // also ends a paused track
    // For music the count is the number of plays, so 1 plays once; Mix_PlayChannel counts repeats,
    // so there 0 plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        _currentMusic.clear();
        return;
    }
    Mix_VolumeMusic(static_cast<int>(std::lround(_musicVolume * MIX_MAX_VOLUME)));
    _currentMusic = path;
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && !_currentMusic.empty()) {
        if (auto it = _music.find(_currentMusic); it != _music.end()) {
            Mix_FreeMusic(it->second);
            _music.erase(it);
        }
    }
    _currentMusic.clear();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (Mix_PlayingMusic() && Mix_PausedMusic()) Mix_ResumeMusic();
}

// Mix_PlayingMusic stays nonzero while a track is paused, so a paused track still counts as
// playing.
bool SdlAudioEngine::isBackgroundMusicPlaying() { return Mix_PlayingMusic() != 0; }

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clamp01(volume);
    Mix_VolumeMusic(static_cast<int>(std::lround(_musicVolume * MIX_MAX_VOLUME)));
}

void SdlAudioEngine::preloadEffect(const std::string& path) { chunk(path); }

void SdlAudioEngine::applyVolume(int channel) {
    const Voice& v = _voices[static_cast<std::size_t>(channel)];
    // Example: gain 0.5 with effects volume 0.5 gives 0.5 * 0.5 * 128 = 32.
    Mix_Volume(channel, static_cast<int>(std::lround(v.gain * _effectsVolume * MIX_MAX_VOLUME)));
}

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    if (pitch != 1.0f && !_pitchLogged) {
        log("Audio: pitch %.2f requested for \"%s\"; effects play at their own pitch", pitch, path.c_str());
        _pitchLogged = true;
    }
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(_voices.size())) {
        log("Audio: no free channel for \"%s\"", path.c_str());
        return 0;
    }
    // The channel may still hold the record of an effect that has ended; once overwritten, the old
    // id matches nothing and cannot stop the new sound.
    Voice& v = _voices[static_cast<std::size_t>(channel)];
    v.id = _nextId++;
    v.chunk = c;
    v.gain = clamp01(gain);
    // A mixer channel keeps its volume from one effect to the next, so it is set on each play.
    applyVolume(channel);
    float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // The side away from the pan is turned down and the other stays full: pan 0.5 gives left
    // lround(127.5) = 128 and right 255.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return v.id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (id == 0) return;
    for (std::size_t ch = 0; ch < _voices.size(); ++ch) {
        if (_voices[ch].id == id) {
            if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
            _voices[ch] = Voice{};
            return;
        }
    }
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(_voices.begin(), _voices.end(), Voice{});
}

void SdlAudioEngine::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudioEngine::resumeAllEffects() { Mix_Resume(-1); }

void SdlAudioEngine::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    for (std::size_t ch = 0; ch < _voices.size(); ++ch) {
        // Channels recorded with this chunk are halted before the free, since the mixer plays
        // straight from the chunk's memory.
        if (_voices[ch].chunk == it->second) {
            Mix_HaltChannel(static_cast<int>(ch));
            _voices[ch] = Voice{};
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clamp01(volume);
    for (std::size_t ch = 0; ch < _voices.size(); ++ch)
        if (_voices[ch].id) applyVolume(static_cast<int>(ch));
}

}  // namespace engine
