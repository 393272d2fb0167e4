// The audio engine on SDL2_mixer (MP3 and the other formats it decodes). Pitch is not supported
// by the mixer: effects play at their own pitch, and the first other request is logged once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
public:
    // Opens the audio device; nullptr and a log line when there is none. SDL's "dummy" and "disk"
    // drivers hear nothing and count as no device unless allowSilentDriver (tests).
    static std::unique_ptr<SdlAudioEngine> create(bool allowSilentDriver = false);
    ~SdlAudioEngine() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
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

private:
    SdlAudioEngine() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    void applyVolume(int channel);

    std::map<std::string, Mix_Music*> _music;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::string _currentMusic;
    float _musicVolume = 1, _effectsVolume = 1;
    struct Voice {
        unsigned id = 0;
        Mix_Chunk* chunk = nullptr;
        float gain = 1;
    };
    std::vector<Voice> _voices;  // by mixer channel
    unsigned _nextId = 1;
    bool _pitchLogged = false;
};

}  // namespace engine
