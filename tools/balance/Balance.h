// The pieces of orvane-balance that do not spawn the game: the routes to the endings worked out
// from the form table, the "state" lines the game logs (--state-every), the milestones of a run
// and the summary over seeds. Pure functions over strings and values; any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace balance {

// One record of "MainCharacters" in gameInfo/AllCharacters.plist, as the level-up reads it.
struct Form {
    int level = 0;
    std::string key;
    std::string method;                                   // "POINT", "CHOICES", "CHOICE_TALK" or other
    std::vector<std::pair<std::string, int>> candidates;  // characterKey and condition (-1 without one)
    std::string gameClear;                                // "SCENE", "TEXT_BOX" or ""
    std::string endingKey;
    bool sceneAfterTalk = false;  // "gameClearTalkAfterAnime": a text-box clear goes on to the ending scene
};

std::vector<Form> readForms(const engine::ValueMap& allCharacters);

// The way from the first form to an ending: the forms in order and the branch to answer at each
// question. Empty forms when the table has no way there; `problem` then says where it ends.
struct Route {
    std::vector<std::string> forms;
    std::map<std::string, int> answers;
    std::string problem;
};

Route findRoute(const std::vector<Form>& forms, const std::string& endingKey);

// "gameclear_7a" for 'A' ... "gameclear_7d" for 'D'.
std::string endingKeyOf(char ending);

// One "state ..." line of the game's log.
struct State {
    double t = 0;       // game seconds since the process started
    long long now = 0;  // the game's clock, Unix seconds
    std::string scene;  // main, opening, ending, other
    int level = 0;
    std::string form;
    int exp = 0, threshold = 0, preyMet = 0, items = 0, points = 0, scratch = 0, quests = 0, cleared = 0;
};

// The state of a "state ..." line; nothing for any other line or a line missing a field.
std::optional<State> parseState(const std::string& line);

// The state as a row of the run's CSV, with its session, the calendar days since the run's start
// and the play seconds so far.
std::string csvHeader();
std::string csvRow(const State& s, int session, double days, double playSeconds);

// When a run first reached each level (2 ... 7) and the ending's scene, in play seconds and
// calendar days since its start. Milestone 0 stands for the ending.
struct Milestone {
    int level = 0;  // 0 = the ending
    double playSeconds = 0;
    double days = 0;
};

struct RunResult {
    char ending = 'A';
    int seed = 0;
    bool reached = false;
    std::string failure;  // what went wrong, with the state where it stuck
    std::vector<Milestone> milestones;
    double playSeconds = 0;  // in all, to the end of the last session
    int sessions = 0;
    std::vector<double> sessionEnds;  // play seconds at the end of each session
};

// Median and range of some values (empty: zeros).
struct Spread {
    double median = 0, low = 0, high = 0;
    int count = 0;
};
Spread spreadOf(std::vector<double> values);

// A Markdown report: per ending, the play time (hours) and calendar days to each level and to the
// ending, and the sessions played, as median and range over the runs that reached it.
std::string summaryMarkdown(const std::vector<RunResult>& runs, int maxLevel);

}  // namespace balance
