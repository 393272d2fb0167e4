// A machine-readable line of the player's progress in the log, every so many seconds of game
// time (--state-every), for tools that measure a played game from outside the process:
//   state t=GAME_SECONDS now=UNIX_SECONDS scene=main|opening|ending|other level=N form=KEY
//         exp=N threshold=N prey_met=N items=N points=N scratch=N quests=N cleared=0|1
// prey_met counts the prey kinds met, items the experience items collected, scratch the
// scratch tries left, quests the quests whose condition is met. It reads the store and the data
// files only; nothing of the game changes. The data files are read once per process (they do not
// change while the game runs), so a report costs a few store reads. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

class StateReport {
public:
    static StateReport& getInstance();
    void start(float every);
    // Logs one line now.
    void report();

private:
    double _time = 0;
    bool _loaded = false;
    std::vector<std::string> _preyKinds;
    std::vector<engine::ValueMap> _quests;
    std::map<std::pair<int, std::string>, int> _thresholds;  // by level and form
};
