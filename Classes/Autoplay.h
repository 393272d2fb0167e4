// Plays the game the way a player would, with injected touches only: taps prey as they come,
// swipes over items, answers an evolution question by a seeded draw, closes an open dialog (by
// its buttons, each pressed twice in turn, when it shows some, else by a tap),
// taps through a conversation (its text box, whenever it takes a tap), presses the tutorial's
// button once the arrow it brought is gone, and otherwise waits. Used by --autoplay.
// Its choices draw on the game's seeded generator, so a run with a given seed replays exactly.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

class MainGame;

class Autoplay {
public:
    static Autoplay& getInstance();
    // Starts or stops the player; it acts every `period` seconds of game time.
    void start(float period = 0.4f);
    void stop();
    bool isRunning() const { return _running; }
    int getTaps() const { return _taps; }
    int getSwipes() const { return _swipes; }

private:
    void act();
    // True while a conversation is on screen (tapped when it takes a tap): nothing else is played.
    bool talk();
    // Taps through the opening or an ending the running scene shows; false when it shows none.
    bool story();
    // True while the tutorial's button shows: it is pressed, and nothing else is played.
    bool tutorialButton(MainGame* game);
    void tap(engine::Vec2 at);
    void swipe(engine::Vec2 from, engine::Vec2 to);

    bool _running = false;
    int _taps = 0, _swipes = 0;
    int _nextTouchId = 5000;
    const void* _dialog = nullptr;  // the dialog last pressed, for identity only
    int _dialogPresses = 0;
};
