// The busiest main game field, headless on the virtual clock: a returning player's field with
// 16 prey, 60 experience items lying about, the menu layer and a message dialog open. Built
// from the built resource tree, with a fresh store in a temporary folder, recording audio and a
// recording host bridge; the folder goes when the field does.
//
// One at a time per process (the engine's singletons are shared). Main thread only.
#pragma once

#include <filesystem>

#include "engine/base/Ref.h"
#include "engine/platform/AppRunner.h"

class MainGame;
class GeneralDialog;

class BusyField {
public:
    static constexpr int kPrey = 16;
    static constexpr int kItems = 60;

    BusyField();
    ~BusyField();
    BusyField(const BusyField&) = delete;
    BusyField& operator=(const BusyField&) = delete;

    // One headless frame of game logic (no drawing).
    void step() { _driver.step(); }
    // Drops items until kItems are on the field again: lying items expire after 20 s.
    void topUpItems();
    // True when the field holds its full cast: kPrey prey, kItems items, the dialog open.
    bool isFull() const;

    MainGame* game() const { return _game; }

private:
    std::filesystem::path _dir;
    engine::HeadlessDriver _driver;
    MainGame* _game = nullptr;
    engine::RefPtr<GeneralDialog> _dialog;
    unsigned _drops = 0;
};
