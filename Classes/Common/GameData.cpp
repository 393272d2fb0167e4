/*
 * Looks up records in the resource property lists and turns loosely typed values into the types
 * the game needs. A lookup loads its file into a local root, walks to the matching entry and
 * returns a copy, so nothing handed out depends on the root. Required fields pass through
 * required, which finds the key, then typed, which checks its kind; both report through
 * reportOnce, which shares one process-wide set of logged lines. Path strings grow along the walk
 * only so that a report can name the exact entry.
 */
#include "Classes/Common/GameData.h"

#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"

namespace common {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A function-local static is built on first use, so a report made early in start-up already finds
// the set ready.
std::set<std::string>& reported() {
    static std::set<std::string> lines;
    return lines;
}

std::string indexPath(const std::string& parent, std::size_t i) { return parent + "[" + std::to_string(i) + "]"; }

// An empty parent means the root, so no leading dot appears: "" with "storyStill" gives
// "storyStill", while "MainCharacters[2]" with "level" gives "MainCharacters[2].level".
std::string keyPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

bool fileThere(const std::string& file) {
    if (engine::FileUtils::getInstance().isFileExist(file)) return true;
    GameData::reportOnce(file, "(file)", "missing");
    return false;
}

// Ten times a per-cent probability with at most one decimal, as the whole number it stands for.
// Rounding (not truncating) keeps 0.7 at 7 whether it was read as a float or a double.
long permille(double p) {
    // Written as a negated comparison so that NaN returns 0 as well as zero and negatives; the
    // running sum in enemyKindForRoll therefore never falls.
    if (!(p > 0)) return 0;
    // 12.5 gives 125. A value under 0.05 rounds to 0, which leaves that entry no roll of its own.
    return std::lround(p * 10.0);
}

}  // namespace

void GameData::reportOnce(const std::string& file, const std::string& path, const std::string& what) {
    std::string line = file + ": " + path + ": " + what;
    // The whole text is the identity: insert answers true only for a new line, so one key holding
    // two different wrong values logs twice.
    if (reported().insert(line).second) engine::logLine(line);
}

// The result refers into map and is valid only while map lives; an absent key yields the shared
// Value::Null instead, which the typed readers then convert to their empty value.
const Value& GameData::required(const ValueMap& map, const std::string& key, const std::string& file,
                                const std::string& path) {
    auto it = map.find(key);
    if (it != map.end()) return it->second;
    reportOnce(file, keyPath(path, key), "missing");
    return Value::Null;
}

namespace {

std::string describe(const Value& v) {
    switch (v.getType()) {
    case Value::Type::NONE: return "nothing";
    case Value::Type::BOOLEAN: return v.asBool() ? "true" : "false";
    case Value::Type::INTEGER: return "integer " + v.asString();
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: return "real " + v.asString();
    // The quotes let a log reader tell the string "5" from the integer 5.
    case Value::Type::STRING: return "string \"" + v.asString() + "\"";
    case Value::Type::MAP: return "a dict";
    case Value::Type::VECTOR: return "an array";
    }
    return "a value";
}

// A present value of another kind is reported once and read as Value's conversion gives it (a
// string that is no number reads as 0), as before.
const Value& typed(const Value& v, bool ok, const char* expected, const std::string& file, const std::string& path) {
    // Null is passed over because required has already reported an absent key, and a second line
    // would describe the same problem.
    if (!v.isNull() && !ok)
        GameData::reportOnce(file, path, std::string("expected ") + expected + ", got " + describe(v));
    return v;
}

}  // namespace

int GameData::requiredInt(const ValueMap& map, const std::string& key, const std::string& file,
                          const std::string& path) {
    const Value& v = required(map, key, file, path);
    return typed(v, v.isNumber(), "a number", file, keyPath(path, key)).asInt();
}

double GameData::requiredNumber(const ValueMap& map, const std::string& key, const std::string& file,
                                const std::string& path) {
    const Value& v = required(map, key, file, path);
    return typed(v, v.isNumber(), "a number", file, keyPath(path, key)).asDouble();
}

std::string GameData::requiredString(const ValueMap& map, const std::string& key, const std::string& file,
                                     const std::string& path) {
    const Value& v = required(map, key, file, path);
    return typed(v, v.getType() == Value::Type::STRING, "a string", file, keyPath(path, key)).asString();
}

// The returned reference points into map when the value is a dict, so the caller must hold map in
// a variable for as long as it uses the result.
const ValueMap& GameData::requiredMap(const ValueMap& map, const std::string& key, const std::string& file,
                                      const std::string& path) {
    const Value& v = required(map, key, file, path);
    return typed(v, v.getType() == Value::Type::MAP, "a dict", file, keyPath(path, key)).asValueMap();
}

const ValueVector& GameData::requiredList(const ValueMap& map, const std::string& key, const std::string& file,
                                          const std::string& path) {
    const Value& v = required(map, key, file, path);
    return typed(v, v.getType() == Value::Type::VECTOR, "an array", file, keyPath(path, key)).asValueVector();
}

void GameData::resetReportedProblems() { reported().clear(); }

ValueMap GameData::loadMap(const std::string& file) {
    if (!fileThere(file)) return {};
    return engine::FileUtils::getInstance().getValueMapFromFile(file);
}

ValueVector GameData::loadList(const std::string& file) {
    if (!fileThere(file)) return {};
    return engine::FileUtils::getInstance().getValueVectorFromFile(file);
}

namespace {

// The list lives inside root. Passing a temporary from loadMap would leave the reference dangling
// once the statement ends.
const ValueVector& mainCharacters(const ValueMap& root) {
    return GameData::requiredList(root, "MainCharacters", GameData::kAllCharacters, "");
}

// The fields every record of a "MainCharacters" entry starts with.
ValueMap baseRecord(const ValueMap& entry, const std::string& path) {
    const char* file = GameData::kAllCharacters;
    ValueMap record;
    // Storing the converted values back fixes their types: a level read as the real 3 leaves as
    // the integer 3, and all four keys exist even when entry lacks them.
    record["name"] = Value(GameData::requiredString(entry, "name", file, path));
    record["level"] = Value(GameData::requiredInt(entry, "level", file, path));
    record["key"] = Value(GameData::requiredString(entry, "key", file, path));
    record["no"] = Value(GameData::requiredInt(entry, "no", file, path));
    return record;
}

}  // namespace

ValueMap GameData::mainCharacterInfo(int level, const std::string& formKey) {
    ValueMap root = loadMap(kAllCharacters);
    const ValueVector& entries = mainCharacters(root);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ValueMap& entry = entries[i].asValueMap();
        std::string path = indexPath("MainCharacters", i);
        // The level is tested first, so the key of an entry at another level is not read and its
        // absence is not reported by this call.
        if (requiredInt(entry, "level", kAllCharacters, path) != level) continue;
        if (requiredString(entry, "key", kAllCharacters, path) != formKey) continue;
        auto infos = entry.find("MainGameInfos");
        // A matching entry without the map is passed over silently, and a later entry with the
        // same level and key can still answer.
        if (infos == entry.end() || infos->second.getType() != Value::Type::MAP) continue;

        // This is a copy, so the fields below can be rewritten while root stays as loaded.
        ValueMap record = infos->second.asValueMap();
        std::string infoPath = path + ".MainGameInfos";
        record["evolutionNecessaryPoint"] =
            Value(requiredInt(record, "evolutionNecessaryPoint", kAllCharacters, infoPath));
        // Looked up with find rather than a required reader because absence is normal here and
        // means false, without a log line.
        auto before = record.find("evolutionOfTalkBefore");
        record["evolutionOfTalkBefore"] = Value(before != record.end() && before->second.asBool());
        // Merged after the MainGameInfos values, so the entry's own name, level, key and no win
        // over keys of the same name there.
        for (auto& [k, v] : baseRecord(entry, path)) record[k] = v;
        record["infoExists"] = Value(true);
        return record;
    }
    return ValueMap{{"infoExists", Value(false)}};
}

namespace {

ValueMap picBookRecord(const ValueMap& entry, const std::string& path) {
    ValueMap record = baseRecord(entry, path);
    auto infos = entry.find("PicBookInfos");
    if (infos == entry.end()) return record;
    // The order is the reverse of mainCharacterInfo: PicBookInfos values are laid over the base
    // fields and win on a shared name.
    for (auto& [k, v] : infos->second.asValueMap()) record[k] = v;
    std::string infoPath = path + ".PicBookInfos";
    // Read back from the merged record and stored as an int. An entry without PicBookInfos has
    // returned by now, so its record lacks this key.
    record["level_up_present_count"] =
        Value(GameData::requiredInt(record, "level_up_present_count", GameData::kAllCharacters, infoPath));
    return record;
}

}  // namespace

// Entries without PicBookInfos are kept with their base fields, so position i in the result
// matches entry i in the file.
ValueVector GameData::mainCharacterPicBookInfos() {
    ValueMap root = loadMap(kAllCharacters);
    const ValueVector& entries = mainCharacters(root);
    ValueVector out;
    out.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        out.emplace_back(picBookRecord(entries[i].asValueMap(), indexPath("MainCharacters", i)));
    return out;
}

ValueMap GameData::mainCharacterPicBookInfo(const std::string& formKey) {
    ValueMap root = loadMap(kAllCharacters);
    const ValueVector& entries = mainCharacters(root);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ValueMap& entry = entries[i].asValueMap();
        std::string path = indexPath("MainCharacters", i);
        // Only the form key is compared, so among entries that share it at several levels the
        // first with a PicBookInfos map wins.
        if (requiredString(entry, "key", kAllCharacters, path) != formKey) continue;
        auto infos = entry.find("PicBookInfos");
        if (infos == entry.end() || infos->second.getType() != Value::Type::MAP) continue;
        return picBookRecord(entry, path);
    }
    return {};
}

ValueVector GameData::storyStills() {
    ValueMap root = loadMap(kAllCharacters);
    return requiredList(root, "storyStill", kAllCharacters, "");
}

std::string GameData::enemyKindKey(const std::string& kind) {
    return kind == "not_character" ? std::string(kDefaultEnemyKind) : kind;
}

// Probabilities 0.7, 50 and 49.3 add 7, 500 and 493, giving sums of 7, 507 and 1000. Rolls 1 to 7
// take the first entry, 8 to 507 the second and 508 to 1000 the third.
std::string GameData::enemyKindForRoll(int level, int roll) {
    ValueMap root = loadMap(kEnemyAdventProbability);
    std::string table = "lv" + std::to_string(level);
    auto it = root.find(table);
    if (it == root.end()) {
        reportOnce(kEnemyAdventProbability, table, "missing");
        return "";
    }
    const ValueVector& entries = it->second.asValueVector();
    long sum = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ValueMap& entry = entries[i].asValueMap();
        std::string path = indexPath(table, i);
        sum += permille(requiredNumber(entry, "probability", kEnemyAdventProbability, path));
        // Comparing with <= gives an entry that adds 7 exactly seven rolls. Whole-number sums keep
        // these borders free of floating-point drift.
        if (roll <= sum) return enemyKindKey(requiredString(entry, "enemyCharacterKey", kEnemyAdventProbability, path));
    }
    // With probabilities totalling 90, the sum stops at 900 and rolls 901 to 1000 end here.
    return "";
}

std::string GameData::drawEnemyKind(int level) {
    // The range starts at 1 because a roll of 0 would take the first entry even if it added
    // nothing.
    std::string kind = enemyKindForRoll(level, engine::Random::getInstance().nextInt(1, 1000));
    // An entry that lacks its enemyCharacterKey also comes back empty and so becomes the default
    // kind.
    return kind.empty() ? std::string(kDefaultEnemyKind) : kind;
}

ValueVector GameData::enemyCharacters() { return loadList(kPicBookEnemyCharacter); }

ValueVector GameData::quests() { return loadList(kQuest); }

std::string GameData::questCondition(const ValueMap& quest, const std::string& path) {
    // A missing clear_condition yields an empty map, so the read below reports its own key as
    // well.
    const ValueMap& clear = requiredMap(quest, "clear_condition", kQuest, path);
    return requiredString(clear, "condition", kQuest, path + ".clear_condition");
}

int GameData::questCount(const ValueMap& quest, const std::string& path) {
    const ValueMap& clear = requiredMap(quest, "clear_condition", kQuest, path);
    return requiredInt(clear, "count", kQuest, path + ".clear_condition");
}

// Both parts are read separately from the same dict; a quest lacking them gives "_0" rather than
// failing.
std::string GameData::questKey(const ValueMap& quest, const std::string& path) {
    return questCondition(quest, path) + "_" + std::to_string(questCount(quest, path));
}

ValueVector GameData::stories() { return loadList(kStories); }

ValueMap GameData::evolutionQuestion(const std::string& formKey) {
    ValueMap root = loadMap(kEvolutionQuestion);
    auto it = root.find("charaKey_" + formKey);
    return it == root.end() ? ValueMap{} : it->second.asValueMap();
}

ValueMap GameData::itemInfo(int item) {
    ValueMap root = loadMap(kItemInfos);
    // Entries are keyed by the number's decimal text, so item 0 is found under "0".
    auto it = root.find(std::to_string(item));
    return it == root.end() ? ValueMap{} : it->second.asValueMap();
}

Value GameData::generalDialogText(const std::string& key) {
    ValueMap root = loadMap(kGeneralDialogText);
    auto it = root.find(key);
    // Null marks an absent key, which keeps it distinct from a message whose text is empty.
    return it == root.end() ? Value() : Value(it->second.asString());
}

ValueVector GameData::endingPages(int ending) {
    static const char* const kKeys[] = {"EndingA", "EndingB", "EndingC"};
    // Must precede the array access below, where ending 1 reads index 0 and ending 3 reads index
    // 2.
    if (ending < 1 || ending > 3) return {};
    ValueMap root = loadMap(kEndingList);
    return requiredList(root, kKeys[ending - 1], kEndingList, "");
}

ValueVector GameData::openingTexts() { return loadList(kOpening); }

Value GameData::subMessage(const std::string& formKey, int branch, const std::string& messageKey) {
    ValueMap root = loadMap(kSubMessage);
    auto group = root.find(formKey + "_" + std::to_string(branch));
    if (group == root.end()) return Value();
    for (const Value& entry : group->second.asValueVector()) {
        const ValueMap& m = entry.asValueMap();
        // The count test guards at, which throws on an absent key; entries without a messageKey
        // are simply skipped.
        if (m.count("messageKey") && m.at("messageKey").asString() == messageKey) {
            return Value(requiredString(m, "contents", kSubMessage, group->first));
        }
    }
    return Value();
}

bool GameData::hasConversation(const std::string& key) {
    // This key is refused by name before the file is loaded, whatever the table holds under it.
    if (key == "charaIllustType") return false;
    ValueMap root = loadMap(kCommText);
    auto it = root.find(key);
    return it != root.end() && it->second.getType() == Value::Type::MAP;
}

ValueMap GameData::stillStory(const std::string& key) {
    ValueMap root = loadMap(kStillStories);
    auto it = root.find(key);
    return it == root.end() ? ValueMap{} : it->second.asValueMap();
}

}  // namespace common
