// The audio interface the game plays through: one music track at a time and short effects.
// Paths are names resolved through FileUtils (resource roots); a missing or undecodable file is
// logged and plays nothing.
//
// Music: playing a track replaces the current one, paused or not. stop keeps the track's data
// loaded unless releaseData. pause and resume act only on a loaded track (resume never starts a
// stopped one). isBackgroundMusicPlaying() counts a paused track as playing; a track played once
// reports false after it has ended by itself.
//
// Effects: playEffect loads a file on demand when it was not preloaded and returns an id for
// stopEffect (0 when nothing plays). Volumes and gains are clamped to 0..1, pan to -1..1.
//
// Main thread only.
#pragma once

#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop = false) = 0;
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

}  // namespace engine
