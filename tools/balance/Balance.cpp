/*
 * Turns the game's form table into routes, its log lines into states, and finished runs into a
 * report. readForms flattens the nested property list into Form records, and findRoute searches
 * those for a chain of forms that ends in the wanted ending. parseState and csvRow carry one
 * logged state from text to a table row. summaryMarkdown groups the milestones of runs by ending
 * and condenses them with spreadOf. Nothing is kept between calls.
 */
#include "tools/balance/Balance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

namespace balance {

namespace {

// The pointer leads into the map itself, so it is good only while the map lives unchanged; a
// missing key gives null.
const engine::Value* find(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string stringAt(const engine::ValueMap& map, const std::string& key) {
    const engine::Value* v = find(map, key);
    return v ? v->asString() : std::string();
}

// The result points into forms, or is null when no record matches.
const Form* formAt(const std::vector<Form>& forms, int level, const std::string& key) {
    // The level-up reads the first record of that level and key.
    for (const Form& f : forms)
        if (f.level == level && f.key == key) return &f;
    return nullptr;
}

// fmt must use exactly three floating-point conversions, since the three values are passed on
// unchecked.
std::string format(const char* fmt, double a, double b, double c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

}  // namespace

// Entries that are not maps or lack a "MainGameInfos" map are skipped, and a missing or wrongly
// typed list gives an empty result. Missing fields do not drop a record: the level becomes 0 and
// texts become empty.
std::vector<Form> readForms(const engine::ValueMap& allCharacters) {
    std::vector<Form> out;
    const engine::Value* list = find(allCharacters, "MainCharacters");
    if (!list || list->getType() != engine::Value::Type::VECTOR) return out;
    for (const engine::Value& v : list->asValueVector()) {
        if (v.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& record = v.asValueMap();
        const engine::Value* infos = find(record, "MainGameInfos");
        if (!infos || infos->getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& info = infos->asValueMap();
        Form f;
        f.level = find(record, "level") ? find(record, "level")->asInt() : 0;
        f.key = stringAt(record, "key");
        f.method = stringAt(info, "evolutionDeterminationMethod");
        if (const engine::Value* c = find(info, "evolutionCandidate"); c && c->getType() == engine::Value::Type::VECTOR)
            for (const engine::Value& cand : c->asValueVector()) {
                if (cand.getType() != engine::Value::Type::MAP) continue;
                const engine::ValueMap& m = cand.asValueMap();
                // A candidate without a key leads nowhere and is dropped. One without a condition
                // is kept with -1, which findRoute will not choose as an answer but can still
                // follow from a "POINT" form.
                if (!find(m, "characterKey")) continue;
                f.candidates.emplace_back(stringAt(m, "characterKey"),
                                          find(m, "condition") ? find(m, "condition")->asInt() : -1);
            }
        f.gameClear = stringAt(info, "gameClear");
        f.endingKey = stringAt(info, "endingKey");
        // Only the presence of the key counts, whatever value it holds.
        f.sceneAfterTalk = find(info, "gameClearTalkAfterAnime") != nullptr;
        out.push_back(std::move(f));
    }
    return out;
}

// Searches depth first from level 1, form "1", and stops at the first route that works, which need
// not be the shortest. On success problem stays empty, which is what callers test; on failure
// forms and answers stay empty.
Route findRoute(const std::vector<Form>& forms, const std::string& endingKey) {
    Route best;
    std::string deepest = "no record of the first form (level 1, key \"1\")";
    std::vector<std::string> path;
    std::map<std::string, int> answers;
    // Each (level, key) pair is explored once. Whether it leads to the ending does not depend on
    // how it was reached, so a second visit can only fail again.
    std::set<std::pair<int, std::string>> seen;
    // Depth first over the level-up's branches; a form is a (level, key) pair, as it is looked up.
    std::function<bool(int, const std::string&)> walk = [&](int level, const std::string& key) {
        const Form* f = formAt(forms, level, key);
        if (!f) {
            // Each new dead end replaces the text, so it names the last one met, not the one at
            // the highest level.
            deepest = "form \"" + key + "\" has no record at level " + std::to_string(level);
            return false;
        }
        if (!seen.insert({level, key}).second) return false;
        path.push_back(key);
        // A text-box clear counts only when it goes on to the ending scene; with the right key but
        // no scene the search carries on.
        if (f->endingKey == endingKey &&
            (f->gameClear == "SCENE" || (f->gameClear == "TEXT_BOX" && f->sceneAfterTalk))) {
            best.forms = path;
            best.answers = answers;
            return true;
        }
        if (f->method == "POINT" && !f->candidates.empty()) {
            // A "POINT" form is followed through its last candidate alone, and it needs no answer.
            if (walk(level + 1, f->candidates.back().first)) return true;
        } else if (f->method == "CHOICES" || f->method == "CHOICE_TALK") {
            for (const auto& [next, condition] : f->candidates) {
                if (condition < 0) continue;
                // The answer is set before going deeper so that a successful end copies it into
                // the route, and taken back if the branch fails. Two candidates with conditions 0
                // and 1 are tried as answer 0, then as answer 1.
                answers[key] = condition;
                if (walk(level + 1, next)) return true;
                answers.erase(key);
            }
        } else if (f->endingKey.empty() || f->endingKey == endingKey) {
            deepest = "form \"" + key + "\" (level " + std::to_string(level) + ") has no way on";
        }
        // Undoes the push above, so path holds just the forms from the start to the current one.
        path.pop_back();
        return false;
    };
    if (!walk(1, "1")) best.problem = deepest;
    return best;
}

std::string endingKeyOf(char ending) { return std::string("gameclear_7") + static_cast<char>(ending - 'A' + 'a'); }

// Reads the fields by name, so their order is free and unknown ones are ignored. Values end at the
// first space, and only the first '=' splits a word.
std::optional<State> parseState(const std::string& line) {
    if (line.rfind("state ", 0) != 0) return std::nullopt;
    std::map<std::string, std::string> fields;
    std::istringstream in(line.substr(6));
    std::string word;
    while (in >> word) {
        auto eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    // A line without one of these names is refused as a whole, so a state never mixes read values
    // with defaults for absent fields.
    static const char* const kNames[] = {"t",        "now",   "scene",  "level",   "form",   "exp",    "threshold",
                                         "prey_met", "items", "points", "scratch", "quests", "cleared"};
    for (const char* n : kNames)
        if (!fields.count(n)) return std::nullopt;
    // A value that does not start with a number reads as 0.
    auto num = [&](const char* n) { return std::atoi(fields[n].c_str()); };
    State s;
    s.t = std::atof(fields["t"].c_str());
    s.now = std::atoll(fields["now"].c_str());
    s.scene = fields["scene"];
    s.level = num("level");
    s.form = fields["form"];
    s.exp = num("exp");
    s.threshold = num("threshold");
    s.preyMet = num("prey_met");
    s.items = num("items");
    s.points = num("points");
    s.scratch = num("scratch");
    s.quests = num("quests");
    s.cleared = num("cleared");
    return s;
}

std::string csvHeader() {
    return "session,game_time,calendar_days,play_seconds,scene,level,form,exp,threshold,prey_met,items,points,"
           "scratch_tries,quests_done";
}

std::string csvRow(const State& s, int session, double days, double playSeconds) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d,%lld,%.4f,%.1f,%s,%d,%s,%d,%d,%d,%d,%d,%d,%d", session, s.now, days, playSeconds,
                  s.scene.c_str(), s.level, s.form.c_str(), s.exp, s.threshold, s.preyMet, s.items, s.points, s.scratch,
                  s.quests);
    return buf;
}

// Takes its own copy because it sorts. An even count averages the two middle values: 1, 2, 4 and 9
// give a median of 3.
Spread spreadOf(std::vector<double> values) {
    Spread s;
    s.count = static_cast<int>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

// Builds both tables with one lambda, switching only the unit. The set puts endings in
// alphabetical order, one row each, and an ending without runs gets no row.
std::string summaryMarkdown(const std::vector<RunResult>& runs, int maxLevel) {
    std::ostringstream out;
    std::set<char> endings;
    for (const RunResult& r : runs) endings.insert(r.ending);
    auto table = [&](const char* title, bool days) {
        out << "### " << title << "\n\n| ending | runs |";
        for (int l = 2; l <= maxLevel; ++l) out << " level " << l << " |";
        out << " ending | sessions |\n| --- | --- |";
        // Covers the columns after the first two: maxLevel - 1 levels plus ending and sessions.
        // For maxLevel 7 that is 8, the passes from 2 to 9.
        for (int l = 2; l <= maxLevel + 2; ++l) out << " --- |";
        out << "\n";
        for (char e : endings) {
            int total = 0, reached = 0;
            for (const RunResult& r : runs)
                if (r.ending == e) {
                    ++total;
                    reached += r.reached ? 1 : 0;
                }
            out << "| " << e << " | " << reached << "/" << total << " |";
            // The extra last pass stands for the ending, whose milestones carry level 0.
            for (int l = 2; l <= maxLevel + 1; ++l) {
                const int level = l > maxLevel ? 0 : l;
                std::vector<double> values;
                for (const RunResult& r : runs) {
                    if (r.ending != e) continue;
                    // Failed runs count here too: one that stuck at level 5 still adds its times
                    // to levels 2 to 5, so a column can rest on more runs than reached the ending.
                    for (const Milestone& m : r.milestones)
                        if (m.level == level) values.push_back(days ? m.days : m.playSeconds / 3600.0);
                }
                const Spread s = spreadOf(values);
                if (s.count == 0) out << " - |";
                else if (days) out << format(" %.1f (%.1f-%.1f) |", s.median, s.low, s.high);
                else out << format(" %.2f (%.2f-%.2f) |", s.median, s.low, s.high);
            }
            // Sessions are counted only for runs that reached the ending, since a failed run's
            // number says where it broke off.
            std::vector<double> sessions;
            for (const RunResult& r : runs)
                if (r.ending == e && r.reached) sessions.push_back(r.sessions);
            const Spread s = spreadOf(sessions);
            if (s.count == 0) out << " - |\n";
            else out << format(" %.0f (%.0f-%.0f) |\n", s.median, s.low, s.high);
        }
        out << "\n";
    };
    table("Play time to each level, hours: median (range over seeds)", false);
    table("Calendar days to each level: median (range over seeds)", true);
    return out.str();
}

}  // namespace balance
