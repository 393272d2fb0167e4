/*
 * Holds one engine and the headless flag in a function-local static, built on first use. get()
 * fills an empty slot, while set() and setHeadless() can empty it so that the next get() chooses
 * again.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SdlAudioEngine.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<AudioEngine> engine;
    bool headless = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

AudioEngine& Audio::get() {
    State& s = state();
    if (!s.engine) {
        if (!s.headless) s.engine = SdlAudioEngine::create();
        // Tested again rather than in an else: the slot is empty both when headless skipped SDL
        // and when SDL's create() gave nothing.
        if (!s.engine) {
            if (!s.headless) log("Audio: recording sounds instead of playing them");
            s.engine = std::make_unique<RecordingAudioEngine>();
        }
    }
    return *s.engine;
}

void Audio::set(std::unique_ptr<AudioEngine> engine) { state().engine = std::move(engine); }

void Audio::setHeadless(bool headless) {
    State& s = state();
    if (headless != s.headless) {
        s.headless = headless;
        // A recording engine is kept with its log. Turning headless off drops nothing, so
        // recording goes on until set().
        if (headless && s.engine && !dynamic_cast<RecordingAudioEngine*>(s.engine.get())) s.engine.reset();
    }
}

RecordingAudioEngine* Audio::recording() { return dynamic_cast<RecordingAudioEngine*>(state().engine.get()); }

}  // namespace engine
