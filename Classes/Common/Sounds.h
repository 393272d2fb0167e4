// The one place through which the game plays music (one looping track at a time) and sound
// effects, on the engine's audio engine. Applies the music and effects switches of the
// settings and keeps the path of the track playing in the store ("playing_bgm", "stop" when
// none), so that asking again for the recorded track does not restart it. The comparison is
// with the stored record, not with the engine. All static; main thread only.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace common {

class Sounds {
public:
    // The game's tracks and effects, in a fixed order (once, when the remote configuration
    // has answered).
    static void preload();
    static void preloadBgm(const std::string& path);

    // With music on: plays "Sounds/game.mp3" looping from its start, whatever the record says,
    // and records it. With music off: nothing.
    static void playBgm();
    // With music off: nothing (the record stays). Otherwise, when the record names another
    // track, stops the one playing (a paused track counts as playing) and starts path; then
    // records path. A request for the recorded track changes nothing.
    static void playBgm(const std::string& path, bool loop);
    // Stops the track (its data stays loaded) and records "stop", music on or off.
    static void stopBgm();
    // Whether the engine has a track playing or paused.
    static bool isPlayBgm();

    // With effects on: plays path once at pitch 1, centred, full gain. Otherwise nothing.
    static void playSE(const std::string& path);
    static void stopAllSe();
    // The file of a named effect ("typewriter", "se_don", ...) as a string value; "" for a
    // name that has none.
    static engine::Value getSePath(const std::string& name);
};

}  // namespace common
