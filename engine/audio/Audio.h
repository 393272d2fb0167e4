// The process's audio engine. On first use it opens SDL's audio device; with no device (or a
// driver that plays nothing, or after setHeadless(true)) a RecordingAudioEngine takes its place.
// Main thread only.
#pragma once

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"

namespace engine {

class Audio {
public:
    static AudioEngine& get();
    // Replaces the engine (tests, --headless); nullptr chooses again on the next get().
    static void set(std::unique_ptr<AudioEngine> engine);
    // With headless on, the next engine chosen is always the recording one (--headless).
    static void setHeadless(bool headless);
    // The current engine when it is a recording one, else nullptr.
    static RecordingAudioEngine* recording();
};

}  // namespace engine
