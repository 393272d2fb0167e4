/*
 * Stands in for a sound device by logging calls and simulating only the state they lead to. Each
 * playback method goes through record(), which stamps the time, checks the file and returns the
 * new entry for the caller to complete. Music moves between stopped, playing and paused, and does
 * not end by itself: finishBackgroundMusic() acts out the end of a track. Running effects are ids
 * in a set, with looping ones also in a second set.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Complete the returned entry before the next record(), which may drop old ones. Trimming takes
// the front, so the entry just added stays. With an empty path, found keeps its default.
AudioCall& RecordingAudioEngine::record(const std::string& op, const std::string& path) {
    AudioCall c;
    c.time = Clock::getInstance().now();
    c.op = op;
    c.path = path;
    if (!path.empty()) c.found = FileUtils::getInstance().isFileExist(path);
    _calls.push_back(std::move(c));
    if (_calls.size() > kMaxCalls) _calls.pop_front();
    return _calls.back();
}

std::vector<AudioCall> RecordingAudioEngine::callsOf(const std::string& op) const {
    std::vector<AudioCall> out;
    std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out), [&](const AudioCall& c) { return c.op == op; });
    return out;
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) { record("preloadBackgroundMusic", path); }

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioCall& c = record("playBackgroundMusic", path);
    c.loop = loop;
    // A missing file still ends the current track, because playing replaces it either way.
    if (!c.found) {
        _music = Music::Stopped;
        _musicPath.clear();
        return;
    }
    _music = Music::Playing;
    _musicPath = path;
    _musicLoop = loop;
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    // The log entry has releaseData in its loop field.
    record("stopBackgroundMusic").loop = releaseData;
    _music = Music::Stopped;
    _musicPath.clear();
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (_music == Music::Playing) _music = Music::Paused;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (_music == Music::Paused) _music = Music::Playing;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before logging, so a request for 1.5 is recorded as 1.
    _musicVolume = clamp01(volume);
    record("setBackgroundMusicVolume").volume = _musicVolume;
}

void RecordingAudioEngine::finishBackgroundMusic() {
    // A looping track has no natural end, so the call leaves it alone; a paused one can finish.
    if (!_musicLoop && _music != Music::Stopped) {
        _music = Music::Stopped;
        _musicPath.clear();
    }
}

void RecordingAudioEngine::preloadEffect(const std::string& path) { record("preloadEffect", path); }

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioCall& c = record("playEffect", path);
    c.loop = loop;
    c.pitch = pitch;
    c.pan = std::clamp(pan, -1.0f, 1.0f);
    c.gain = clamp01(gain);
    // The failed call stays in the log, but uses up no id.
    if (!c.found) return 0;
    c.id = _nextId++;
    _activeEffects.insert(c.id);
    if (loop) _loopingEffects.insert(c.id);
    // The new id is already in the set, so if all the others loop, it is the one dropped, though
    // still returned. If it loops too, nothing is dropped and the set grows past kChannels.
    if (_activeEffects.size() > kChannels) {
        // Ids grow, so the first one played once is the oldest.
        for (auto it = _activeEffects.begin(); it != _activeEffects.end(); ++it)
            if (!_loopingEffects.count(*it)) {
                _activeEffects.erase(it);
                break;
            }
    }
    return c.id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    record("stopEffect").id = id;
    // Erasing an unknown or already dropped id does nothing.
    _activeEffects.erase(id);
    _loopingEffects.erase(id);
}

void RecordingAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    _activeEffects.clear();
    _loopingEffects.clear();
}

// Only logged: paused effects keep their ids in _activeEffects and still count towards kChannels.
void RecordingAudioEngine::pauseAllEffects() { record("pauseAllEffects"); }
void RecordingAudioEngine::resumeAllEffects() { record("resumeAllEffects"); }
void RecordingAudioEngine::unloadEffect(const std::string& path) { record("unloadEffect", path); }

void RecordingAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clamp01(volume);
    record("setEffectsVolume").volume = _effectsVolume;
}

}  // namespace engine
