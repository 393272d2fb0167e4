// An audio engine that plays nothing and records every call with the game time
// (engine::Clock), for tests and headless runs. It keeps the same music state as a real engine
// (playing, paused, stopped), so the game's questions get real answers. A track never ends by
// itself here: finishBackgroundMusic() stands for a track played once reaching its end.
//
// Bounded, so a headless run of any length keeps a steady footprint: the record keeps the
// latest kMaxCalls calls (older ones are dropped), and when more than kChannels effects (the
// real mixer's channels) would be playing, the oldest one played once is taken as finished.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

struct AudioCall {
    double time = 0;   // Clock::now() at the call
    std::string op;    // the method's name, e.g. "playEffect"
    std::string path;  // "" for calls without one
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;    // set*Volume
    unsigned id = 0;     // playEffect's result, stopEffect's argument
    bool found = false;  // whether the path names an existing file
};

class RecordingAudioEngine : public AudioEngine {
public:
    static constexpr std::size_t kMaxCalls = 10000;
    static constexpr std::size_t kChannels = 32;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return _music != Music::Stopped; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }

    // A track played once ends (a looping one is unaffected).
    void finishBackgroundMusic();

    // Oldest first.
    const std::deque<AudioCall>& calls() const { return _calls; }
    std::vector<AudioCall> callsOf(const std::string& op) const;
    void clear() { _calls.clear(); }

    const std::string& currentMusic() const { return _musicPath; }  // "" when stopped
    bool isMusicPaused() const { return _music == Music::Paused; }
    bool isMusicLooping() const { return _musicLoop; }
    // Effects started and not stopped (looping ones, or any not stopped yet); see above.
    std::size_t activeEffectCount() const { return _activeEffects.size(); }

private:
    AudioCall& record(const std::string& op, const std::string& path = {});
    enum class Music { Stopped, Playing, Paused };
    std::deque<AudioCall> _calls;
    Music _music = Music::Stopped;
    std::string _musicPath;
    bool _musicLoop = false;
    float _musicVolume = 1, _effectsVolume = 1;
    unsigned _nextId = 1;
    std::set<unsigned> _activeEffects;
    std::set<unsigned> _loopingEffects;
};

}  // namespace engine
