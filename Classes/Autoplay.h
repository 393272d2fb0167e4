// Plays the game the way a player would, with injected touches only: taps prey as they come,
// swipes over items, answers an evolution question by a seeded draw, closes an open dialog (by
// its buttons, each pressed twice in turn, when it shows some, else by a tap),
// taps through a conversation (its text box, whenever it takes a tap), presses the tutorial's
// button once the arrow it brought is gone, and otherwise waits. Used by --autoplay.
// Its choices draw on the game's seeded generator, so a run with a given seed replays exactly.
//
// A player model (setModel, from the --autoplay-* options) makes it play more like a person: a
// reaction time between two actions drawn from a log-normal, texts read at a reading speed
// before tapping on, the evolution questions answered as told per form, and the game put away at
// the first calm moment after a session's length, or once an ending has handed back to the main
// scene. Each of these is off unless set, and then the plain autoplay is unchanged.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"

class MainGame;

class Autoplay {
public:
    struct Model {
        std::optional<double> reaction;      // median seconds between two actions
        double spread = 0.5;                 // sigma of the log-normal
        double readCps = 0;                  // characters per second; 0 = tap through
        std::map<std::string, int> answers;  // form key -> branch of its question
        std::optional<double> session;       // game seconds, then quit at a calm moment
        bool untilEnding = false;            // quit once back in the main scene after an ending
    };

    static Autoplay& getInstance();
    // Before start().
    void setModel(Model model) { _model = std::move(model); }
    // Starts or stops the player; it acts every `period` seconds of game time.
    void start(float period = 0.4f);
    void stop();
    bool isRunning() const { return _running; }
    int getTaps() const { return _taps; }
    int getSwipes() const { return _swipes; }

private:
    void tick(float dt);
    void act();
    // No conversation, story, dialog or level-up: a player may put the game away.
    bool calm() const;
    // Whether a text of `length` characters, on screen since it was first seen as `text` with
    // its script `key` and line `number`, has been read; always true without a reading speed.
    bool hasRead(const void* text, const std::string& key, int number, int length);
    double drawReaction();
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
    Model _model;
    double _clock = 0;  // game seconds since start()
    double _wait = 0;   // until the next action
    bool _quitting = false;
    const void* _readText = nullptr;  // the text being read, for identity only
    int _readNumber = 0;
    std::string _readKey;
    double _readSince = 0;
};
