/*
 * Checks conversation scripts and still records key by key, adding an error or warning with file
 * and path to the report for each fault found. The two public methods stand alone and can run in
 * either order; they share only the report and the assets. A conversation goes down from script to
 * line to image, sound and character entry, and the expression table is handed along so that each
 * character entry can be looked up in it. Both methods take their lines through numberedLines,
 * whose null entries are already reported and have to be skipped. Spoken text is also handed to
 * the assets with its path.
 */
#include "tools/lint/ScriptLinter.h"

#include <algorithm>
#include <set>

#include "Classes/Common/Typewriter/TypewriterCodes.h"
#include "tools/lint/Fields.h"

namespace lint {

using engine::Value;
using engine::ValueMap;

namespace {

// Exclusive upper bound for a character type. The messages below spell the range out as 0 to 8, so
// they have to change along with it.
constexpr int kCharacterTypes = 9;  // 0 to 8

// Slot names a still's line may give its characters: three on the l side and four on the r side,
// so "rChara04" is known but "lChara04" is not.
const std::set<std::string>& stillSlots() {
    static const std::set<std::string> slots = {"lChara01", "lChara02", "lChara03", "rChara01",
                                                "rChara02", "rChara03", "rChara04"};
    return slots;
}

// True for a plain decimal from 1 up. A leading zero is refused, so "01" cannot pass for "1", and
// "0" fails as well. At most eight digits are let through, which keeps the std::stoul and
// std::stoi calls on such keys from throwing or overflowing.
bool isLineNumber(const std::string& key) {
    return !key.empty() && key.size() < 9 && key[0] != '0' &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<const Value*> ScriptLinter::numberedLines(const std::string& file, const std::string& path,
                                                      const Value& serifDic) {
    const ValueMap& lines = serifDic.asValueMap();
    std::vector<const Value*> out;
    if (lines.empty()) {
        _report.error(file, path, "no lines");
        return out;
    }
    std::vector<std::string> stray;
    // The order of the test matters: std::stoul runs only on keys that isLineNumber has accepted,
    // as it would throw on a key such as "abc".
    for (const std::string& key : sortedKeys(lines))
        if (!isLineNumber(key) || std::stoul(key) > lines.size()) stray.push_back(key);
    for (const std::string& key : stray)
        _report.error(file, joinPath(path, key),
                      "line keys must run from 1 to " + std::to_string(lines.size()) +
                          " without gaps; this line is never played");
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        auto it = lines.find(std::to_string(n));
        if (it == lines.end()) {
            _report.error(file, joinPath(path, std::to_string(n)), "missing (lines run from 1 to the number of lines)");
            // The null keeps later lines at their own index, so the paths callers build from i + 1
            // stay right.
            out.push_back(nullptr);
        } else {
            out.push_back(&it->second);
        }
    }
    return out;
}

// Goes through the expression table first, then treats each other key of the root as a script, and
// last reports the required keys that are not there. A root that fails ok() ends the check at
// once.
void ScriptLinter::checkConversations(const Value& root, const std::map<std::string, std::string>& required) {
    const char* file = kCommText;
    Fields top(_report, file, "(root)", root);
    if (!top.ok()) return;
    // Stands in when the table is missing, so the scripts are still checked. Each character entry
    // with a valid type then gets its own error for an expression not found.
    static const ValueMap kNoExpressions;
    const Value* table = top.req("charaIllustType", Kind::Dict);
    const ValueMap& expressions = table ? table->asValueMap() : kNoExpressions;

    for (const std::string& type : sortedKeys(expressions)) {
        const Value& faces = expressions.at(type);
        std::string path = joinPath("charaIllustType", type);
        // isLineNumber refuses "0", which is a valid type, so it is let in by name. The std::stoi
        // in the next branch therefore sees only "0" or a number of at most eight digits, which
        // fits an int. A key warned about here still has its faces checked below.
        if (!isLineNumber(type) && type != "0") {
            _report.warning(file, path, "not a character type (0 to 8)");
        } else if (std::stoi(type) >= kCharacterTypes) {
            _report.warning(file, path, "not a character type (0 to 8)");
        }
        Fields expressionSet(_report, file, path, faces);
        if (!expressionSet.ok()) continue;
        for (const std::string& name : sortedKeys(faces.asValueMap())) {
            const Value& parts = faces.asValueMap().at(name);
            Fields face(_report, file, joinPath(path, name), parts);
            expressionSet.known(name);
            // Each part name stands for two optional keys, for example "illustTypeMe" as a string
            // and "illustTypeMeFlag" as a boolean.
            for (const char* part : {"illustTypeBody", "illustTypeMe", "illustTypeMayu", "illustTypeKuchi"}) {
                face.opt(part, Kind::String);
                face.opt(std::string(part) + "Flag", Kind::Boolean);
            }
            // Of the four part strings only the body is checked as a picture path. An empty one is
            // skipped without a report.
            if (const Value* body = face.opt("illustTypeBody", Kind::String); body && !body->asString().empty())
                _assets.checkPicture(_report, file, face.pathOf("illustTypeBody"), body->asString());
            for (const char* part : {"illustTypeEtc01", "illustTypeEtc02", "illustTypeEtc03"})
                face.opt(part, Kind::Boolean);
            face.finish();
        }
    }

    for (const std::string& key : sortedKeys(root.asValueMap())) {
        const Value& script = root.asValueMap().at(key);
        if (key == "charaIllustType") continue;
        top.known(key);
        checkScript(key, script, expressions);
    }
    // The reason given with the key goes into the message, so the reader learns what would have
    // played the script.
    for (const auto& [key, why] : required)
        if (!top.has(key)) _report.error(file, key, "missing (" + why + ")");
}

void ScriptLinter::checkScript(const std::string& key, const Value& script, const ValueMap& expressions) {
    Fields f(_report, kCommText, key, script);
    const Value* serifDic = f.req("serifDic", Kind::Dict);
    f.finish();
    if (!serifDic) return;
    std::string path = f.pathOf("serifDic");
    std::vector<const Value*> lines = numberedLines(kCommText, path, *serifDic);
    // Null entries were reported by numberedLines. Paths count from 1, as the keys in the file do.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]) checkLine(joinPath(path, std::to_string(i + 1)), *lines[i], expressions);
}

void ScriptLinter::checkLine(const std::string& path, const Value& line, const ValueMap& expressions) {
    Fields f(_report, kCommText, path, line);
    if (!f.ok()) return;
    if (const Value* serif = f.req("serif", Kind::String)) {
        // An empty text does not end the check: the rest of the line's keys are still looked at.
        if (serif->asString().empty())
            _report.error(kCommText, f.pathOf("serif"), "empty (the line would only end on a tap)");
        _assets.addText(kCommText, f.pathOf("serif"), serif->asString());
        checkTextFits(f.pathOf("serif"), serif->asString());
    }
    for (const char* flag : {"fadeFlag", "fadeShortFlag", "nameFlag", "nameNoneFlag", "onRecollection"})
        f.opt(flag, Kind::Boolean);
    for (const char* image : {"bgImage", "stillImage"})
        if (const Value* v = f.opt(image, Kind::Dict)) checkImage(f.pathOf(image), *v);
    for (const char* sound : {"soundStart", "soundEnd"})
        if (const Value* v = f.opt(sound, Kind::Dict)) checkSound(f.pathOf(sound), *v);
    // Shared by the three character entries of this one line, so two of them on the same position
    // are noticed. It starts empty for each line, since the same position may be used again in the
    // next one.
    std::vector<int> positions;
    for (const char* who : {"character", "partner01", "partner02"})
        if (const Value* v = f.opt(who, Kind::Dict)) checkCharacter(f.pathOf(who), *v, expressions, positions);
    f.finish();
}

void ScriptLinter::checkImage(const std::string& path, const Value& image) {
    Fields f(_report, kCommText, path, image);
    f.opt("visible", Kind::Boolean);
    if (const Value* p = f.opt("path", Kind::String))
        _assets.checkPicture(_report, kCommText, f.pathOf("path"), p->asString());
    f.finish();
}

// Splits the text at newlines and measures each row by itself. Both findings are warnings, and too
// many rows does not stop the width check.
void ScriptLinter::checkTextFits(const std::string& path, const std::string& text) {
    // Starts with one row, so text without a newline counts as one. A newline at the end opens a
    // further, empty row: "a\nb\n" counts as three.
    std::vector<std::string> rows(1);
    for (char c : text) {
        if (c == '\n') rows.emplace_back();
        else rows.back() += c;
    }
    if (static_cast<int>(rows.size()) > Typewriter::kTextLines)
        _report.warning(kCommText, path,
                        std::to_string(rows.size()) + " lines: the text box shows " +
                            std::to_string(Typewriter::kTextLines));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::optional<float> width = _assets.textWidth(rows[i]);
        // No width means that nothing can be measured, so the remaining rows are given up too.
        if (!width) return;
        // The measured width is brought to the scale the text box draws at before it is compared.
        // The message cuts fractions off, so a row that is too wide by less than one unit can be
        // printed with the same number as the limit.
        const float shown = *width * Typewriter::kTextScale;
        if (shown > Typewriter::kTextAreaWidth)
            _report.warning(kCommText, path,
                            "line " + std::to_string(i + 1) + " is " + std::to_string(static_cast<int>(shown)) +
                                " wide; the text box holds " +
                                std::to_string(static_cast<int>(Typewriter::kTextAreaWidth)) +
                                " (about 38 letters): break it");
    }
}

// Looks codes up in the tables the game's typewriter uses. There are three outcomes: an unknown
// code is an error, a known code with a path has its sound file checked, and a known code without
// a path needs no file.
void ScriptLinter::checkSound(const std::string& path, const Value& sound) {
    Fields f(_report, kCommText, path, sound);
    if (const Value* bgm = f.opt("bgm", Kind::Dict)) {
        Fields b(_report, kCommText, f.pathOf("bgm"), *bgm);
        // Only the presence and kind of the flag matter here; the type is checked whatever the
        // flag says.
        b.req("flag", Kind::Boolean);
        if (const Value* type = b.req("type", Kind::Integer)) {
            const Typewriter::SoundCode* code = Typewriter::findBgm(type->asInt());
            if (!code)
                _report.error(kCommText, b.pathOf("type"),
                              "no music type " + std::to_string(type->asInt()) + " (1 to 5; 99 stops the music)");
            else if (code->path) _assets.checkSound(_report, kCommText, b.pathOf("type"), code->path);
        }
        b.finish();
    }
    // Only codes above 0 are looked up, because 0 means no effect.
    if (const Value* se = f.opt("se", Kind::Integer); se && se->asInt() > 0) {
        const Typewriter::SoundCode* code = Typewriter::findSe(se->asInt());
        if (!code)
            _report.error(kCommText, f.pathOf("se"),
                          "no effect " + std::to_string(se->asInt()) + " (1 to 5; 99 stops every effect; 0 none)");
        else if (code->path) _assets.checkSound(_report, kCommText, f.pathOf("se"), code->path);
    }
    f.finish();
}

// Checks one character entry. positions holds the places already taken by earlier entries of the
// same line, and this call adds its own when it is valid and free.
void ScriptLinter::checkCharacter(const std::string& path, const Value& entry, const ValueMap& expressions,
                                  std::vector<int>& positions) {
    Fields f(_report, kCommText, path, entry);
    const Value* position = f.req("position", Kind::Integer);
    const Value* type = f.req("characterType", Kind::Integer);
    f.req("visibleFlag", Kind::Boolean);
    for (const char* action : {"actionStartType", "actionEndType"}) {
        const Value* v = f.req(action, Kind::Integer);
        // kActionNone is accepted before the lookup, so it need not have an entry in the action
        // table.
        if (v && v->asInt() != Typewriter::kActionNone && !Typewriter::findAction(v->asInt()))
            _report.error(kCommText, f.pathOf(action),
                          "no action " + std::to_string(v->asInt()) + " (0 to " +
                              std::to_string(Typewriter::kLastActionCode) + ")");
    }
    const Value* illust = f.opt("illustType", Kind::String);
    f.finish();

    if (position) {
        int p = position->asInt();
        if (p < 0 || p > 2) {
            _report.warning(kCommText, f.pathOf("position"), "not 0, 1 or 2: the character is shown nowhere");
        } else if (std::find(positions.begin(), positions.end(), p) != positions.end()) {
            _report.warning(kCommText, f.pathOf("position"),
                            "another character of this line stands at the same position");
        } else {
            positions.push_back(p);
        }
    }
    // The expression lookup needs a valid type, so a missing or out-of-range one ends here instead
    // of causing a second error.
    if (!type) return;
    int t = type->asInt();
    if (t < 0 || t >= kCharacterTypes) {
        _report.error(kCommText, f.pathOf("characterType"), "no character type " + std::to_string(t) + " (0 to 8)");
        return;
    }
    // An entry without illustType uses the expression "Def". For type 3 that means "Def" must be
    // found under key "3" of the table. The key is built from the number, so a table key written
    // "03" would not match.
    std::string name = illust ? illust->asString() : "Def";
    auto faces = expressions.find(std::to_string(t));
    if (faces == expressions.end() || !faces->second.asValueMap().count(name)) {
        // When the default name was used there is no illustType to point at, so the error is
        // placed on characterType.
        _report.error(kCommText, illust ? f.pathOf("illustType") : f.pathOf("characterType"),
                      "no expression \"" + name + "\" for character type " + std::to_string(t) + " in charaIllustType");
    }
}

// Compares records and stills both ways: a record no still names is only a warning, since it is
// just never shown, while a still without a record is an error. Records warned about are checked
// in full all the same.
void ScriptLinter::checkStills(const Value& root, const std::vector<std::string>& stillKeys) {
    const char* file = kStillStories;
    Fields top(_report, file, "(root)", root);
    if (!top.ok()) return;
    std::set<std::string> named(stillKeys.begin(), stillKeys.end());
    for (const std::string& key : sortedKeys(root.asValueMap())) {
        const Value& record = root.asValueMap().at(key);
        top.known(key);
        if (!named.count(key)) _report.warning(file, key, "no still of the picture book has this key: never shown");
        Fields f(_report, file, key, record);
        if (!f.ok()) continue;
        for (const char* picture : {"stillPath", "shareStillPath"})
            if (const Value* p = f.req(picture, Kind::String))
                _assets.checkPicture(_report, file, f.pathOf(picture), p->asString());
        const Value* serifDic = f.req("serifDic", Kind::Dict);
        f.finish();
        if (!serifDic) continue;
        std::string path = f.pathOf("serifDic");
        std::vector<const Value*> lines = numberedLines(file, path, *serifDic);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i]) continue;
            Fields line(_report, file, joinPath(path, std::to_string(i + 1)), *lines[i]);
            if (const Value* serif = line.req("serif", Kind::String)) {
                if (serif->asString().empty()) _report.error(file, line.pathOf("serif"), "empty");
                _assets.addText(file, line.pathOf("serif"), serif->asString());
            }
            for (const char* who : {"character", "subCharacter"}) {
                // Both lists must be there, but either may be empty. An element of the wrong kind
                // is an error, an unknown slot name only a warning.
                const Value* names = line.req(who, Kind::Array);
                if (!names) continue;
                const auto& list = names->asValueVector();
                for (std::size_t k = 0; k < list.size(); ++k) {
                    std::string slotPath = indexPath(line.pathOf(who), k);
                    if (!isKind(list[k], Kind::String)) {
                        _report.error(file, slotPath, "expected string, got " + describe(list[k]));
                    } else if (!stillSlots().count(list[k].asString())) {
                        _report.warning(file, slotPath,
                                        "no slot \"" + list[k].asString() + "\" (lChara01-03, rChara01-04): ignored");
                    }
                }
            }
            line.finish();
        }
    }
    // Goes through the list as it was passed, not the set, so errors come in the caller's order
    // and a key listed twice is reported twice.
    for (const std::string& key : stillKeys)
        if (!top.has(key))
            _report.error(file, key, "missing (a still of gameInfo/AllCharacters.plist storyStill opens it)");
}

}  // namespace lint
