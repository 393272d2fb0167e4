/*
 * Loads the game's property lists, checks them against one another and against the pictures and
 * sprite sheets they name, and writes the findings to a Report, so one fault does not stop the
 * later checks. Control starts in run, which loads the files into _files and then calls the checks
 * in a fixed order. The early checks leave shared results behind: prey keys, form keys, playable
 * records, played and required conversations, endings and still keys. The later ones read these,
 * so moving a check can silence it or make it complain wrongly. Texts met on the way are collected
 * in _assets for the glyph check that ends the run.
 */
#include "tools/lint/ContentLinter.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <sstream>
#include <tuple>

#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "tools/lint/SceneLinter.h"
#include "tools/lint/ScriptLinter.h"

namespace lint {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Paths relative to the resources directory. The same constant is the path to open, the key in
// _files and the file name in the report, so a check must look its file up by the constant listed
// in loadDataFiles.
constexpr const char* kAllCharacters = "gameInfo/AllCharacters.plist";
constexpr const char* kProbability = "gameInfo/EnemyAdventProbability.plist";
constexpr const char* kPrey = "gameInfo/PicBookEnemyCharacter.plist";
constexpr const char* kQuest = "gameInfo/Quest.plist";
constexpr const char* kStories = "gameInfo/Stories.plist";
constexpr const char* kQuestion = "gameInfo/EvolutionQuestion.plist";
constexpr const char* kItems = "gameInfo/itemInfos.plist";
constexpr const char* kDialogText = "gameInfo/GeneralDialogText.plist";
constexpr const char* kPromotions = "TeamAdsEn/TeamAdsEnDefText.plist";
constexpr const char* kEndings = "gameInfo/EndingList.plist";
constexpr const char* kSubMessage = "text/SubMessage.plist";
constexpr const char* kOpening = "text/Opening.plist";

// Sprite sheets in which checkFrame looks up the frame names found in the data. They are not
// loaded into _files.
constexpr const char* kStillSheet = "ccbResources/PicBookDialog/still.plist";
constexpr const char* kStorySheet = "ccbResources/StoryDialog/Story.plist";
constexpr const char* kItemSheet = "ccbResources/ItemDialog/ItemDialog.plist";
constexpr const char* kPreyIconSheet = "ccbResources/PicBookDialog/PicBookEnemyIcons.plist";

// Still keys and button frames of 50 characters or more work, but stay within what older builds
// of the still tab could hold.
constexpr std::size_t kMaxStillName = 49;
// Texts past this count draw a warning and a shorter list is an error. The messages in
// checkOpening spell the 9 out, so change them together with this value.
constexpr int kOpeningTexts = 9;

// The order counts: checkStories derives a story's required number from the position here, 12 plus
// the index, so gameclear_7c at index 2 must be number 14.
const std::vector<std::string> kEndingKeys = {"gameclear_7a", "gameclear_7b", "gameclear_7c", "gameclear_7d"};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string formAt(const std::string& key, int level) {
    return "form " + quoted(key) + " at level " + std::to_string(level);
}

// Lets callers compare a field that could not be read without a null test. Where absent and empty
// must be told apart, test the pointer too, as checkPrey does with rarity.
std::string str(const Value* v) { return v ? v->asString() : std::string(); }

// Fails when the file cannot be opened. An empty file still returns true with an empty text, which
// leaves the verdict on it to the parser.
bool readText(const std::string& path, std::string& out) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Ten times a probability with at most one decimal: whole when the file is right.
std::string perCent(long permille) {
    // Integer arithmetic keeps rounding noise out of the message: 995 gives "99" and then ".5",
    // while 1000 gives plain "100".
    std::string s = std::to_string(permille / 10);
    if (permille % 10) s += "." + std::to_string(permille % 10);
    return s;
}

}  // namespace

// The resources directory becomes the first asset root and assetDirs follow in the order given. An
// empty manifest name means that none is loaded.
ContentLinter::ContentLinter(std::string resourcesDir, std::vector<std::string> assetDirs, const std::string& manifest)
    : _dir(std::move(resourcesDir)), _assets([&] {
          // Reads _dir because resourcesDir has already been moved from. This works only while
          // _dir is declared before _assets in the class, since members are initialised in
          // declaration order.
          std::vector<std::string> roots{_dir};
          roots.insert(roots.end(), assetDirs.begin(), assetDirs.end());
          return roots;
      }()) {
    // load joins directory and name by plain concatenation, so the slash has to be there. An empty
    // directory stays empty, which leaves the names relative to the working directory.
    if (!_dir.empty() && _dir.back() != '/') _dir += '/';
    if (!manifest.empty()) _assets.loadManifest(manifest);
}

// Returns true only when the file was read, parsed and has the expected kind of root. On failure
// out.root is left untouched, and the checks take a null root as the sign to return, so a broken
// file is reported here once. The optional flag excuses a file that is absent, not one that is
// damaged.
bool ContentLinter::load(const std::string& name, Kind rootKind, bool optional, File& out) {
    std::string text;
    if (!readText(_dir + name, text)) {
        if (!optional) _report->error(name, "(file)", "missing");
        return false;
    }
    // Set before parsing, so that present tells whether the file could be read and root tells
    // whether its content is usable.
    out.present = true;
    Value root;
    {
        // The reader logs its complaint with the line; keep it for the report, off the terminal.
        engine::LogCapture capture;
        // Muted just for the parse. The captured lines are still needed below, so the capture has
        // to live until the end of this block.
        engine::setLogToStderr(false);
        root = engine::PropertyList::parse(text, name);
        engine::setLogToStderr(true);
        if (root.isNull()) {
            // The first captured line is taken as the cause. The fallback covers a parser that
            // returns null without logging.
            std::string why = capture.lines().empty() ? "not a property list" : capture.lines().front();
            // The report line names the file already, so a leading "text/Opening.plist:" is cut
            // off; the extra 1 drops the colon.
            if (why.rfind(name + ":", 0) == 0) why = why.substr(name.size() + 1);
            _report->error(name, "(file)", "cannot be read: " + why);
            return false;
        }
    }
    // Because the root kind is settled here, the checks can call asValueVector or asValueMap on a
    // root that is not null without testing it again.
    if (!isKind(root, rootKind)) {
        _report->error(name, "(root)", "expected " + kindName(rootKind) + ", got " + describe(root));
        return false;
    }
    out.root = std::move(root);
    return true;
}

// Accepts null so that the result of req or opt can be passed straight in; a field that could not
// be read then adds nothing to the glyph check.
void ContentLinter::text(const std::string& file, const std::string& path, const Value* value) {
    if (value) _assets.addText(file, path, value->asString());
}

// The checks reach the report through _report, which is set just for the duration of this call, so
// they must not be called from outside it. Progression comes first because texts and scripts use
// its results. The glyph check comes last because it works on the texts collected by the checks
// before it.
void ContentLinter::run(Report& report) {
    _report = &report;
    // Each run is a session of its own: what failed in an earlier run is read again.
    engine::FileUtils::getInstance().forgetFailures();
    loadDataFiles();
    checkProgression();
    checkTexts();
    checkScripts();
    checkScenes();
    _assets.checkGlyphs(report);
    _report = nullptr;
}

void ContentLinter::loadDataFiles() {
    struct DataFile {
        const char* name;
        Kind root;
        bool optional;
    };
    // A file must be listed here before a check can use it. For an unlisted name the lookup in
    // _files would create an empty entry, and the check would return without a word.
    const DataFile dataFiles[] = {
        {kAllCharacters, Kind::Dict, false},
        {kProbability, Kind::Dict, false},
        {kPrey, Kind::Array, false},
        {kQuest, Kind::Array, false},
        {kStories, Kind::Array, false},
        {kQuestion, Kind::Dict, false},
        {kItems, Kind::Dict, false},
        {kDialogText, Kind::Dict, false},
        {kPromotions, Kind::Array, false},
        {kEndings, Kind::Dict, false},
        {kSubMessage, Kind::Dict, false},
        {kOpening, Kind::Array, false},
        {ScriptLinter::kStillStories, Kind::Dict, false},
        // Written with the conversation engine; its checks turn on when it exists.
        {ScriptLinter::kCommText, Kind::Dict, true},
    };
    // The entry in _files is created before load runs, so a file that fails still has one and
    // later lookups find it.
    for (const DataFile& s : dataFiles) load(s.name, s.root, s.optional, _files[s.name]);
}

// Order matters: the forms walk needs the prey, and what it finds played decides which stills
// and stories can unlock.
void ContentLinter::checkProgression() {
    checkPrey();
    checkForms();
    // Needs the prey keys for the names in its tables and the records for the levels that are
    // played.
    checkProbabilities();
    checkQuests();
    // Must come before checkStories, which compares its own keys with the still keys gathered
    // here.
    checkStills();
    checkStories();
}

// These checks do not depend on one another, but checkQuestions and checkSubMessages use the forms
// found by checkProgression.
void ContentLinter::checkTexts() {
    checkQuestions();
    checkItems();
    checkDialogTexts();
    checkPromotions();
    checkEndings();
    checkSubMessages();
    checkOpening();
}

void ContentLinter::checkScenes() { SceneLinter(*_report, _assets, _dir).run(); }

// ------------------------------------------------------------------ prey

void ContentLinter::checkPrey() {
    // Besides checking the prey list, this fills _prey, against which checkProbabilities resolves
    // the names in its tables.
    const File& f = _files[kPrey];
    if (!f.root.isNull()) {
        // Each map remembers the path of the first entry with a given key or number, so the
        // message for a duplicate can point to it.
        std::map<std::string, std::string> keys;
        std::map<int, std::string> numbers;
        const ValueVector& list = f.root.asValueVector();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields e(*_report, kPrey, indexPath("(root)", i), list[i]);
            if (!e.ok()) continue;
            const Value* key = e.req("key", Kind::String);
            const Value* rarity = e.req("rarity", Kind::String);
            const Value* no = e.req("no", Kind::Integer);
            e.opt("star", Kind::Integer);
            text(kPrey, e.pathOf("description"), e.opt("description", Kind::String));
            e.finish();
            if (key) {
                // emplace changes nothing when the key is already there, so for a duplicate
                // it->second is still the path of the first entry.
                auto [it, fresh] = keys.emplace(key->asString(), e.path());
                if (!fresh)
                    _report->error(kPrey, e.pathOf("key"),
                                   "prey " + quoted(key->asString()) + " is also " + it->second);
                // Registered even when other fields of the entry are faulty, so that one mistake
                // here does not also make the probability tables report an unknown prey.
                _prey.insert(key->asString());
            }
            // When rarity could not be read, r is empty and the tests on the pointer below keep it
            // from being reported a second time.
            std::string r = str(rarity);
            // The spelling nomal is the one the data uses. The value also goes into the picture
            // names below, so it cannot be corrected here alone.
            if (rarity && r != "nomal" && r != "rare" && r != "sp_rare")
                _report->warning(kPrey, e.pathOf("rarity"),
                                 "rarity " + quoted(r) + " is not nomal, rare or sp_rare: it never counts as met");
            if (no) {
                int n = no->asInt();
                auto [it, fresh] = numbers.emplace(n, e.path());
                if (!fresh)
                    _report->warning(kPrey, e.pathOf("no"), "number " + std::to_string(n) + " is also " + it->second);
                // Numbers 4 and 6 pass, 3 and 7 are errors. The other rarities have no such range.
                if (r == "sp_rare" && (n < 4 || n > 6))
                    _report->error(kPrey, e.pathOf("no"),
                                   "an sp_rare prey must have number 4, 5 or 6 (the picture book's extras)");
                // The picture names are made from rarity and number, the plist name from the key.
                // Rarity "rare" with number 3 gives the frame rare_icon_no03.png and the picture
                // rare_no03.png.
                if (rarity && key) {
                    char icon[64];
                    // snprintf bounds the write: rarity comes from the data and may be of any
                    // length, so an overlong name is cut off instead of running past the buffer.
                    std::snprintf(icon, sizeof icon, "%s_icon_no%02d.png", r.c_str(), n);
                    _assets.checkFrame(*_report, kPrey, e.path(), kPreyIconSheet, icon);
                    char detail[128];
                    std::snprintf(detail, sizeof detail,
                                  "ccbResources/PicBookDialog/EnemyDetail/Character/%s_no%02d.png", r.c_str(), n);
                    _assets.checkPicture(*_report, kPrey, e.path(), detail);
                    _assets.checkPicture(*_report, kPrey, e.pathOf("key"),
                                         "ccbResources/MainGame/EnemyCharacter/" + key->asString() + ".plist");
                }
            }
        }
    }
    // Kinds that the code summons by name (the prey-advent item's own table).
    if (!f.root.isNull())
        for (const char* kind : {"nomal_a", "nomal_b", "rare_a", "sp_rare_a", "sp_rare_b", "sp_rare_c"})
            if (!_prey.count(kind))
                _report->error(kPrey, "(root)", "no prey " + quoted(kind) + " (the game summons it by name)");
}

// ------------------------------------------------------------------ forms

const ContentLinter::Record* ContentLinter::record(const std::string& key, int level) const {
    // Returns the first match, or null when no entry with MainGameInfos exists for the pair. The
    // pointer refers into _records; walkForms may store such pointers because it runs after the
    // last record has been added.
    for (const Record& r : _records)
        if (r.key == key && r.level == level) return &r;
    return nullptr;
}

// Works in passes: collect the form keys, check the entries and build _records, match candidates
// with the records one level up, then walk the evolutions from the start. Each pass relies on the
// one before it.
void ContentLinter::checkForms() {
    const File& f = _files[kAllCharacters];
    if (f.root.isNull()) return;
    Fields top(*_report, kAllCharacters, "(root)", f.root);
    const Value* entries = top.req("MainCharacters", Kind::Array);
    // Just acknowledged here as a valid key; checkStills examines its content.
    top.known("storyStill");
    top.finish();
    if (!entries) return;
    const ValueVector& list = entries->asValueVector();
    // Form keys first: a candidate may name a form defined further down.
    for (const Value& e : list)
        if (isKind(e["key"], Kind::String)) _forms.insert(e["key"].asString());
    // The count covers the whole report, so it is the difference that matters: errors from earlier
    // checks, such as the prey list, must not switch off the reachability findings.
    int errorsBefore = _report->errorCount();
    for (std::size_t i = 0; i < list.size(); ++i) checkFormEntry(i, list[i]);

    // Every candidate needs the entry it evolves into, one level up.
    for (const Record& r : _records) {
        // Having the form is not enough, it must exist at the right level: a record at level 3
        // that names form "5" needs an entry for "5" at level 4.
        for (std::size_t c = 0; c < r.candidates.size(); ++c) {
            const std::string& next = r.candidates[c].first;
            if (!_forms.count(next) || record(next, r.level + 1)) continue;
            _report->error(kAllCharacters, indexPath(r.path + ".MainGameInfos.evolutionCandidate", c) + ".characterKey",
                           "form " + quoted(next) + " has no entry with MainGameInfos at level " +
                               std::to_string(r.level + 1) + ": the game would stop there");
        }
    }
    // The walk starts from this record, so without it nothing can be reached.
    if (!record("1", 1))
        _report->error(kAllCharacters, "MainCharacters",
                       "no entry with MainGameInfos for form \"1\" at level 1 (where every game starts)");
    // A broken table would make every form after the fault look unreachable: report the fault only.
    walkForms(_report->errorCount() == errorsBefore);
}

// Checks one entry and, if it has MainGameInfos, adds a record for it. An entry with PicBookInfos
// alone is checked as well but leaves no record, so it takes no part in the evolution walk.
void ContentLinter::checkFormEntry(std::size_t index, const Value& entry) {
    Fields e(*_report, kAllCharacters, indexPath("MainCharacters", index), entry);
    if (!e.ok()) return;
    const Value* key = e.req("key", Kind::String);
    const Value* level = e.req("level", Kind::Integer);
    e.req("no", Kind::Integer);
    text(kAllCharacters, e.pathOf("name"), e.req("name", Kind::String));
    const Value* infos = e.opt("MainGameInfos", Kind::Dict);
    const Value* book = e.opt("PicBookInfos", Kind::Dict);
    e.finish();
    if (key && key->asString().empty()) _report->error(kAllCharacters, e.pathOf("key"), "empty form key");
    if (level && level->asInt() < 0) _report->error(kAllCharacters, e.pathOf("level"), "below 0");

    if (book) {
        Fields b(*_report, kAllCharacters, e.pathOf("PicBookInfos"), *book);
        // The null test has to come first: req yields null when the field cannot be used. A count
        // of 0 is accepted.
        if (const Value* n = b.req("level_up_present_count", Kind::Integer); n && n->asInt() < 0)
            _report->error(kAllCharacters, b.pathOf("level_up_present_count"), "below 0");
        b.req("star", Kind::Integer);
        text(kAllCharacters, b.pathOf("description"), b.req("description", Kind::String));
        if (const Value* still = b.req("stillPath", Kind::String))
            _assets.checkPicture(*_report, kAllCharacters, b.pathOf("stillPath"), still->asString());
        b.finish();
    }
    if (!infos) return;

    Record r;
    r.key = str(key);
    // The -1 just fills the gap. A record without a level is dropped further down, but building it
    // lets the faults inside MainGameInfos be reported too.
    r.level = level ? level->asInt() : -1;
    r.path = e.path();
    Fields g(*_report, kAllCharacters, e.pathOf("MainGameInfos"), *infos);
    checkGameInfos(g, r);
    // Records are looked up by key and level, so one that lacks either could not be found and is
    // left out.
    if (!key || !level) return;
    // The lookup runs before the push, otherwise the entry would find itself. Leaving the
    // duplicate out keeps one record for each pair of key and level.
    if (const Record* first = record(r.key, r.level)) {
        _report->warning(kAllCharacters, e.path(),
                         formAt(r.key, r.level) + " is also " + first->path + ": only the first is played");
        return;
    }
    _records.push_back(std::move(r));
}

// Fills the record in a set order: the method decides how candidates are read, and method and
// candidates together decide whether the entry is a game clear. The last step also calls finish on
// g, so new fields must be asked for before checkGameClear or inside it.
void ContentLinter::checkGameInfos(Fields& g, Record& r) {
    if (const Value* need = g.req("evolutionNecessaryPoint", Kind::Integer); need && need->asInt() <= 0)
        _report->error(kAllCharacters, g.pathOf("evolutionNecessaryPoint"), "must be above 0");
    const Value* method = g.req("evolutionDeterminationMethod", Kind::String);
    r.method = str(method);
    bool question = r.method == "CHOICES" || r.method == "CHOICE_TALK";
    // Testing the pointer keeps an unreadable method from being reported twice. The record then
    // carries an empty method, which counts neither as POINT nor as a question.
    if (method && r.method != "POINT" && !question)
        _report->error(kAllCharacters, g.pathOf("evolutionDeterminationMethod"),
                       "unknown method " + quoted(r.method) +
                           " (POINT, CHOICES or CHOICE_TALK): the level-up would stop here");

    checkCandidates(g, r);
    // Required for CHOICE_TALK. For the other methods it is still read, so that a leftover path
    // can be warned about.
    const Value* image = r.method == "CHOICE_TALK" ? g.req("evolutionImagePath", Kind::String)
                                                   : g.opt("evolutionImagePath", Kind::String);
    if (image) {
        if (r.method != "CHOICE_TALK")
            _report->warning(kAllCharacters, g.pathOf("evolutionImagePath"), "never read (only CHOICE_TALK shows it)");
        else _assets.checkPicture(*_report, kAllCharacters, g.pathOf("evolutionImagePath"), image->asString());
    }
    if (const Value* before = g.opt("evolutionOfTalkBefore", Kind::Boolean)) r.talkBefore = before->asBool();

    checkGameClear(g, r);
}

// Reads the evolution targets into r.candidates as pairs of form and condition. Only a question
// needs conditions, since they tell which answer leads to which form.
void ContentLinter::checkCandidates(Fields& g, Record& r) {
    bool question = r.method == "CHOICES" || r.method == "CHOICE_TALK";
    std::set<int> answers;
    if (const Value* cands = g.opt("evolutionCandidate", Kind::Array)) {
        // Set as soon as the array exists, even if it is empty or its entries are faulty.
        // Otherwise checkGameClear would take a damaged POINT entry for a game clear.
        r.hasCandidates = true;
        const ValueVector& list = cands->asValueVector();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Fields c(*_report, kAllCharacters, indexPath(g.pathOf("evolutionCandidate"), i), list[i]);
            const Value* next = c.req("characterKey", Kind::String);
            const Value* cond = question ? c.req("condition", Kind::Integer) : c.opt("condition", Kind::Integer);
            c.finish();
            // Recorded before the form is checked, so a candidate that names an unknown form still
            // counts as covering its answer and does not cause a second message.
            if (cond) answers.insert(cond->asInt());
            if (!next) continue;
            if (!_forms.count(next->asString())) {
                _report->error(kAllCharacters, c.pathOf("characterKey"), "no form " + quoted(next->asString()));
                continue;
            }
            // Candidates with an unknown form never get this far, so the walk follows known forms
            // only. A missing condition is stored as 0.
            r.candidates.emplace_back(next->asString(), cond ? cond->asInt() : 0);
            if (question && cond && cond->asInt() != 1 && cond->asInt() != 2)
                _report->warning(kAllCharacters, c.pathOf("condition"),
                                 "no answer button has tag " + std::to_string(cond->asInt()) +
                                     " (the answers are 1 and 2)");
        }
        if (list.empty())
            _report->error(kAllCharacters, g.pathOf("evolutionCandidate"), "empty: the level-up would keep the form");
    }
    if (question) {
        if (!r.hasCandidates) {
            _report->error(kAllCharacters, g.pathOf("evolutionCandidate"), "missing (a question needs its candidates)");
        } else {
            // Candidates with condition 1 alone give one warning, for answer 2. Several candidates
            // may share an answer.
            for (int answer : {1, 2}) {
                if (!answers.count(answer))
                    _report->warning(kAllCharacters, g.pathOf("evolutionCandidate"),
                                     "no candidate for answer " + std::to_string(answer) +
                                         ": that answer keeps the form");
            }
        }
    }
}

// An entry ends the game when its method is POINT and it has no candidates. For such an entry
// gameClear is required; elsewhere the clear fields draw a warning. r.clear is filled for a valid
// clear, and walkForms uses that to recognise the end of a path.
void ContentLinter::checkGameClear(Fields& g, Record& r) {
    bool clearEntry = r.method == "POINT" && !r.hasCandidates;
    const Value* clear = clearEntry ? g.req("gameClear", Kind::String) : g.opt("gameClear", Kind::String);
    const Value* ending = g.opt("endingKey", Kind::String);
    g.known("gameClearTalkAfterAnime");
    g.finish();
    if (!clearEntry) {
        for (const char* k : {"gameClear", "endingKey", "gameClearTalkAfterAnime"})
            if (g.has(k))
                _report->warning(kAllCharacters, g.pathOf(k),
                                 "never read (only a POINT entry without candidates is a game clear)");
        return;
    }
    // Nothing to add here: req has dealt with the missing field.
    if (!clear) return;
    r.clear = clear->asString();
    if (r.clear != "SCENE" && r.clear != "TEXT_BOX") {
        _report->error(kAllCharacters, g.pathOf("gameClear"),
                       "unknown game clear " + quoted(r.clear) + " (SCENE or TEXT_BOX): the game would stop here");
        // Emptied again so that walkForms does not count an ending or demand a clear conversation
        // for a value the game does not know.
        r.clear.clear();
        return;
    }
    if (!ending) {
        // ending is also null when the field has the wrong type; the has test keeps that case from
        // being called missing.
        if (!g.has("endingKey"))
            _report->warning(kAllCharacters, g.pathOf("endingKey"),
                             "missing: ending 1 plays and no ending is recorded as seen");
        r.endingKey = "";
    } else {
        r.endingKey = ending->asString();
        // An unknown key is warned about but kept, so the form still counts as leading to a game
        // clear.
        if (std::find(kEndingKeys.begin(), kEndingKeys.end(), r.endingKey) == kEndingKeys.end())
            _report->warning(kAllCharacters, g.pathOf("endingKey"),
                             quoted(r.endingKey) + " is not gameclear_7a to gameclear_7d: ending 1 plays");
    }
}

// Follows the forms from form "1" at level 1 with the branch that is stored on the way (a choice
// stays stored until a restart), collecting the conversations the game plays.
void ContentLinter::walkForms(bool judgeReach) {
    using State = std::tuple<std::string, int, int>;
    // A breadth-first walk over form, level and stored branch. The branch is part of the state
    // because it selects the conversation: the same form at the same level plays evolution_3_1 or
    // evolution_3_2 depending on the earlier answer. The walk ends because each step goes up one
    // level and stops where no record exists.
    std::set<State> seen;
    std::set<const Record*> reached;
    std::deque<State> queue;
    _formsKnown = record("1", 1) != nullptr;
    // Branch 0 stands for no answer given yet.
    if (_formsKnown) queue.emplace_back("1", 1, 0);

    // _played holds conversations that may play and decides what can unlock. _requiredTalks holds
    // those that must exist, with the reason as its value, and goes to the script check.
    _played.insert("tutorial_text_1");
    _requiredTalks["tutorial_text_1"] = "the welcome talk after the opening";
    while (!queue.empty()) {
        State s = queue.front();
        queue.pop_front();
        // A state can be queued several times through different parents; the insert lets the first
        // one through and drops the rest.
        if (!seen.insert(s).second) continue;
        // The names refer to s, which is a copy of the queue's front, so they stay valid after the
        // pop.
        const auto& [key, level, branch] = s;
        const Record* r = record(key, level);
        if (!r) continue;
        reached.insert(r);
        std::string where = " of " + formAt(key, level);
        if (level > 1)
            for (int mark : {33, 66}) {
                // Form "3" at level 2 needs sub_evolution_3_33 and sub_evolution_3_66. The key has
                // no level in it, so a form met at several levels uses the same two talks.
                std::string talk = "sub_evolution_" + key + "_" + std::to_string(mark);
                _played.insert(talk);
                _requiredTalks[talk] = "played at " + std::to_string(mark) + " %" + where;
            }
        if (r->talkBefore) {
            _played.insert("before_evolution_" + key);
        } else {
            // Played after the evolution dialog that showed this form, when it exists.
            _played.insert("evolution_" + key + "_" + std::to_string(branch));
        }
        bool question = r->method == "CHOICES" || r->method == "CHOICE_TALK";
        for (const auto& [next, condition] : r->candidates) {
            // A question replaces the stored branch with its answer, while POINT passes the old
            // one on. From branch 0, answer 2 leading to form "3" stores 2, and a POINT step from
            // there to form "5" still carries 2, so evolution_5_2 can play.
            int stored = question ? condition : branch;
            if (question && r->method == "CHOICE_TALK") {
                std::string talk = "evolution_" + key + "_" + std::to_string(condition);
                _played.insert(talk);
                _requiredTalks[talk] = "played after answer " + std::to_string(condition) + " of the question" + where;
                // Both events build the same name when the branch that led here equals the answer
                // given now, for example 1 and 1. With talkBefore the first of them plays
                // before_evolution_ instead, so nothing repeats.
                if (!r->talkBefore && condition == branch)
                    _report->warning(kAllCharacters, r->path + ".MainGameInfos.evolutionOfTalkBefore",
                                     quoted(talk) + " plays twice: after the evolution into form " + quoted(key) +
                                         " and after answer " + std::to_string(condition) + " of its question");
            }
            // An entry with an unknown method leads nowhere, because the game would stop at that
            // level-up.
            if (r->method == "POINT" || question) queue.emplace_back(next, level + 1, stored);
        }
        if (!r->clear.empty()) {
            _endings.insert(r->endingKey);
            if (r->clear == "TEXT_BOX") {
                std::string talk = "gameclear_" + key;
                _played.insert(talk);
                _requiredTalks[talk] = "the game clear" + where;
            }
        }
    }
    // With _formsKnown false, unlockable answers yes to everything, which keeps the still and
    // story checks quiet. The required talks gathered so far are kept and still checked.
    if (!judgeReach) {
        // What the game plays is unknown past the fault; say nothing about what unlocks.
        _formsKnown = false;
        return;
    }
    // Comparing addresses works because reached was filled from record, which returns pointers
    // into this same container.
    for (const Record& r : _records)
        if (!reached.count(&r) && _formsKnown)
            _report->warning(kAllCharacters, r.path,
                             formAt(r.key, r.level) + " is never reached from form \"1\" at level 1");
    if (_formsKnown) {
        if (_endings.empty()) _report->error(kAllCharacters, "MainCharacters", "no form leads to a game clear");
        // Single endings are judged only if at least one was found; otherwise the error above
        // already says it all.
        for (const std::string& e : kEndingKeys)
            if (!_endings.empty() && !_endings.count(e))
                _report->warning(kAllCharacters, "MainCharacters", "no form leads to the ending " + quoted(e));
    }
}

// Checks the still list and fills _stillKeys, which checkStories and checkScripts use later.
void ContentLinter::checkStills() {
    const File& f = _files[kAllCharacters];
    if (f.root.isNull()) return;
    const Value& stills = f.root["storyStill"];
    // The kind is tested by hand because checkForms merely acknowledged this key, so a missing or
    // mistyped list is reported here.
    if (!isKind(stills, Kind::Array)) {
        if (stills.isNull()) _report->error(kAllCharacters, "storyStill", "missing");
        else _report->error(kAllCharacters, "storyStill", "expected array, got " + describe(stills));
        return;
    }
    std::map<int, std::string> numbers;
    const ValueVector& list = stills.asValueVector();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields s(*_report, kAllCharacters, indexPath("storyStill", i), list[i]);
        if (!s.ok()) continue;
        const Value* key = s.req("key", Kind::String);
        const Value* button = s.req("stillBtnPath", Kind::String);
        const Value* no = s.req("no", Kind::Integer);
        s.known("default_open");
        s.finish();
        if (key) {
            // Stored before the key is judged, so a still that never unlocks is still matched with
            // its story.
            _stillKeys.push_back(key->asString());
            if (key->asString().size() > kMaxStillName)
                _report->warning(kAllCharacters, s.pathOf("key"), "50 characters or more");
            // A still with default_open needs no conversation to open it, so it is not tested.
            if (!s.has("default_open") && !unlockable(key->asString()))
                _report->warning(kAllCharacters, s.pathOf("key"),
                                 "no conversation the game plays has the key " + quoted(key->asString()) +
                                     ": the still never unlocks");
        }
        if (button) {
            if (button->asString().size() > kMaxStillName)
                _report->warning(kAllCharacters, s.pathOf("stillBtnPath"), "50 characters or more");
            _assets.checkFrame(*_report, kAllCharacters, s.pathOf("stillBtnPath"), kStillSheet, button->asString());
        }
        if (no) {
            auto [it, fresh] = numbers.emplace(no->asInt(), s.path());
            if (!fresh)
                _report->warning(kAllCharacters, s.pathOf("no"), "number " + no->asString() + " is also " + it->second);
        }
    }
}

// ------------------------------------------------------------------ prey tables

void ContentLinter::checkProbabilities() {
    // Checks that each table adds up to 100 per cent, that the prey it names exist, and that the
    // tables match the levels played. The sum is kept in whole tenths, so 33.3, 33.3 and 33.4
    // become 333 + 333 + 334 = 1000 exactly, which adding doubles would not guarantee.
    const File& f = _files[kProbability];
    if (f.root.isNull()) return;
    const ValueMap& tables = f.root.asValueMap();
    for (const std::string& name : sortedKeys(tables)) {
        const Value& table = tables.at(name);
        // Accepts "lv" and a number without leading zero, so lv1 and lv12 pass while lv0 and lv01
        // do not. The length limit leaves at most nine digits, a number that fits an int.
        bool wellNamed = name.size() > 2 && name.compare(0, 2, "lv") == 0 && name[2] != '0' &&
                         name.find_first_not_of("0123456789", 2) == std::string::npos && name.size() < 12;
        if (!wellNamed) {
            _report->warning(kProbability, name, "never read (tables are named lv1, lv2, ...)");
            continue;
        }
        if (!isKind(table, Kind::Array)) {
            _report->error(kProbability, name, "expected array, got " + describe(table));
            continue;
        }
        const ValueVector& entries = table.asValueVector();
        long sum = 0;
        // Turned off by an entry whose probability cannot be used. The sum would then be wrong as
        // a consequence, and reporting it would add nothing.
        bool complete = true;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Fields e(*_report, kProbability, indexPath(name, i), entries[i]);
            const Value* p = e.req("probability", Kind::Number);
            const Value* kind = e.req("enemyCharacterKey", Kind::String);
            e.finish();
            // not_character is a valid result that names no prey. If the prey file is absent, the
            // names cannot be judged and are passed over.
            if (kind && kind->asString() != "not_character" && !_prey.count(kind->asString()) && _files[kPrey].present)
                _report->error(kProbability, e.pathOf("enemyCharacterKey"), "no prey " + quoted(kind->asString()));
            if (!p) {
                complete = false;
                continue;
            }
            double v = p->asDouble();
            // Written as a negation so that it also catches a value that is not a number, for
            // which every comparison is false.
            if (!(v >= 0)) {
                _report->error(kProbability, e.pathOf("probability"), "below 0");
                complete = false;
                continue;
            }
            double tenths = v * 10.0;
            // The tolerance is needed because most decimals have no exact binary form, so ten
            // times 12.3 may miss 123 by a tiny amount. 12.34 gives 123.4, which is 0.4 away and
            // is rejected.
            if (std::fabs(tenths - std::round(tenths)) > 1e-6) {
                _report->error(kProbability, e.pathOf("probability"), "more than one decimal (" + p->asString() + ")");
                complete = false;
                continue;
            }
            sum += std::lround(tenths);
        }
        // An empty table has the sum 0 and is reported here as well.
        if (complete && sum != 1000)
            _report->error(kProbability, name, "probabilities add to " + perCent(sum) + ", not 100");
    }
    // Several forms can share a level; the set makes a missing table appear once, with the first
    // such form as the example.
    std::set<int> levels;
    for (const Record& r : _records) {
        if (!levels.insert(r.level).second) continue;
        std::string name = "lv" + std::to_string(r.level);
        if (!tables.count(name))
            _report->error(kProbability, name, "missing (" + formAt(r.key, r.level) + " is played there)");
    }
    // With no records no level counts as played, and each table would be warned about without
    // cause.
    if (_records.empty()) return;
    for (const std::string& name : sortedKeys(tables)) {
        // Guards the stoi below: what remains is "lv" with one to nine digits, which can neither
        // fail to convert nor overflow.
        if (name.size() < 3 || name.compare(0, 2, "lv") != 0 ||
            name.find_first_not_of("0123456789", 2) != std::string::npos || name.size() > 11)
            continue;
        if (!levels.count(std::stoi(name.substr(2))))
            _report->warning(kProbability, name, "no form is played at level " + name.substr(2));
    }
}

// ------------------------------------------------------------------ quests

void ContentLinter::checkQuests() {
    // Checks the two halves of a quest separately, what clears it and what it gives, so a fault in
    // one does not hide faults in the other.
    const File& f = _files[kQuest];
    if (f.root.isNull()) return;
    static const std::set<std::string> kConditions = {
        "APP_LAUNCH", "MINI_GAME_PLAY", "EXP_ITEM_GET_COUNT",     "PIC_BOOK_SNS_SHARE",
        "GAME_CLEAR", "ENEMY_COMPLETE", "MAIN_CHARACTER_COMPLETE"};
    std::map<std::string, std::string> keys;
    const ValueVector& list = f.root.asValueVector();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields q(*_report, kQuest, indexPath("(root)", i), list[i]);
        if (!q.ok()) continue;
        const Value* clear = q.req("clear_condition", Kind::Dict);
        const Value* present = q.req("present_item", Kind::Dict);
        text(kQuest, q.pathOf("text"), q.opt("text", Kind::String));
        q.finish();
        if (clear) {
            Fields c(*_report, kQuest, q.pathOf("clear_condition"), *clear);
            const Value* condition = c.req("condition", Kind::String);
            const Value* count = c.req("count", Kind::Integer);
            c.finish();
            if (condition && !kConditions.count(condition->asString()))
                _report->warning(kQuest, c.pathOf("condition"),
                                 "unknown condition " + quoted(condition->asString()) + ": never cleared");
            if (condition && count) {
                std::string cond = condition->asString();
                // For these two conditions the count is a percentage, so 100 can still be reached
                // and 101 cannot. For the others it is a plain number without upper limit here.
                if ((cond == "ENEMY_COMPLETE" || cond == "MAIN_CHARACTER_COMPLETE") && count->asInt() > 100)
                    _report->warning(kQuest, c.pathOf("count"), "above 100 per cent: never cleared");
                // A quest is identified by condition and count alone: two entries with GAME_CLEAR
                // and 3 both get GAME_CLEAR_3 and collide, whatever their text or reward.
                std::string key = cond + "_" + std::to_string(count->asInt());
                auto [it, fresh] = keys.emplace(key, q.path());
                if (!fresh)
                    _report->error(kQuest, q.path(),
                                   "shares the quest key " + key + " with " + it->second +
                                       ": its reward can never be taken");
            }
        }
        if (present) {
            Fields p(*_report, kQuest, q.pathOf("present_item"), *present);
            const Value* item = p.req("item", Kind::String);
            const Value* count = p.req("count", Kind::Integer);
            p.finish();
            std::string it = str(item);
            if (item && it != "ExpItem" && it != "ItemNo0" && it != "EnemyItem")
                _report->warning(kQuest, p.pathOf("item"),
                                 "unknown item " + quoted(it) + " (ExpItem, ItemNo0, EnemyItem): gives nothing");
            if (count && count->asInt() <= 0) _report->error(kQuest, p.pathOf("count"), "must be above 0");
        }
    }
}

// ------------------------------------------------------------------ stories

bool ContentLinter::conversationExists(const std::string& key) const {
    // Uses find because a const method cannot use the inserting lookup. The answer is also false
    // when the conversation file is not loaded, so callers test for that first.
    auto it = _files.find(ScriptLinter::kCommText);
    if (it == _files.end() || it->second.root.isNull()) return false;
    // charaIllustType is excluded by name: as a top-level key of this file it would otherwise pass
    // for a conversation.
    return key != "charaIllustType" && it->second.root.asValueMap().count(key);
}

// Tells whether something in the game can open a still or story with this key. In doubt it answers
// yes, because a no becomes a warning in checkStills and checkStories.
bool ContentLinter::unlockable(const std::string& key) const {
    // Without a playable forms table nothing can be said about what unlocks.
    if (!_formsKnown) return true;
    // The main game marks the stories of the endings already seen.
    if (_endings.count(key)) return true;
    // The ending gameclear_7d also opens two keys with a suffix, which _endings itself does not
    // contain.
    if ((key == "gameclear_7d_0" || key == "gameclear_7d_1") && _endings.count("gameclear_7d")) return true;
    if (!_played.count(key)) return false;
    auto it = _files.find(ScriptLinter::kCommText);
    bool scriptsThere = it != _files.end() && !it->second.root.isNull();
    // As long as the conversation file is not loaded, being played is enough. Once it is, the
    // conversation must also exist, since one that is absent cannot unlock anything.
    return !scriptsThere || conversationExists(key);
}

void ContentLinter::checkStories() {
    // Runs after checkForms and checkStills: it needs to know what can unlock and which stills
    // exist.
    const File& f = _files[kStories];
    if (f.root.isNull()) return;
    std::map<int, std::string> numbers;
    std::set<std::string> storyKeys;
    const ValueVector& list = f.root.asValueVector();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields s(*_report, kStories, indexPath("(root)", i), list[i]);
        if (!s.ok()) continue;
        const Value* key = s.req("key", Kind::String);
        const Value* talk = s.req("text_key", Kind::String);
        const Value* no = s.req("no", Kind::Integer);
        s.req("storyMainKey", Kind::Boolean);
        const Value* image = s.req("image_path", Kind::String);
        s.known("default_open");
        s.finish();
        if (image) _assets.checkFrame(*_report, kStories, s.pathOf("image_path"), kStorySheet, image->asString());
        // The conversation file is optional, so text_key is checked only when that file was
        // loaded; otherwise each story would be an error.
        if (talk && _files[ScriptLinter::kCommText].present && !_files[ScriptLinter::kCommText].root.isNull() &&
            !conversationExists(talk->asString()))
            _report->error(kStories, s.pathOf("text_key"),
                           "no conversation " + quoted(talk->asString()) + " in " + ScriptLinter::kCommText);
        if (key) {
            storyKeys.insert(key->asString());
            if (!s.has("default_open") && !unlockable(key->asString()))
                _report->warning(kStories, s.pathOf("key"),
                                 "no conversation the game plays has the key " + quoted(key->asString()) +
                                     ": the story never unlocks");
        }
        // What follows in the loop concerns the number alone.
        if (!no) continue;
        int n = no->asInt();
        auto [it, fresh] = numbers.emplace(n, s.path());
        if (!fresh)
            _report->error(kStories, s.pathOf("no"), "story number " + std::to_string(n) + " is also " + it->second);
        std::string k = str(key);
        auto ending = std::find(kEndingKeys.begin(), kEndingKeys.end(), k);
        if (ending != kEndingKeys.end()) {
            // gameclear_7a must be 12 and gameclear_7d 15, following the order of kEndingKeys.
            int expected = 12 + static_cast<int>(ending - kEndingKeys.begin());
            if (n != expected)
                _report->error(kStories, s.pathOf("no"),
                               "the story " + quoted(k) + " must have number " + std::to_string(expected) +
                                   " (reading it to the end starts its ending)");
        } else if (n >= 12 && n <= 15) {
            // The reverse of the rule above: a story with another key may not take an ending's
            // number. 11 and 16 are free.
            _report->error(
                kStories, s.pathOf("no"),
                "numbers 12 to 15 belong to the four game-clear stories (reading one to the end starts an ending)");
        }
    }
    // The still viewer's commentary gate is written by both lists; the same keys keep them agreeing.
    std::set<std::string> stillKeys(_stillKeys.begin(), _stillKeys.end());
    // Without the forms file no still is known, and each story would be reported as lacking one.
    if (_files[kAllCharacters].root.isNull()) return;
    // Compared in both directions. Since both sides are sets, a key that occurs twice in a list is
    // reported once.
    for (const std::string& k : storyKeys)
        if (!stillKeys.count(k))
            _report->warning(kAllCharacters, "storyStill", "no still for the story " + quoted(k) + " of " + kStories);
    for (const std::string& k : stillKeys)
        if (!storyKeys.count(k))
            _report->warning(kAllCharacters, "storyStill", "the still " + quoted(k) + " has no story in " + kStories);
}

// ------------------------------------------------------------------ texts

void ContentLinter::checkQuestions() {
    // Checks from both sides: the questions present must belong to a known form, and each form
    // that asks one must have its question.
    const File& f = _files[kQuestion];
    if (f.root.isNull()) return;
    const ValueMap& root = f.root.asValueMap();
    for (const std::string& key : sortedKeys(root)) {
        const Value& entry = root.at(key);
        if (key.rfind("charaKey_", 0) != 0) {
            _report->warning(kQuestion, key, "never read (keys are charaKey_<form>)");
            continue;
        }
        // The prefix charaKey_ is nine characters long, so charaKey_12 leaves "12". With no forms
        // loaded the test is skipped, as each key would look unknown.
        if (!_forms.empty() && !_forms.count(key.substr(9)))
            _report->warning(kQuestion, key, "no form " + quoted(key.substr(9)));
        Fields q(*_report, kQuestion, key, entry);
        for (const char* k : {"question", "choice0", "choice1"}) text(kQuestion, q.pathOf(k), q.req(k, Kind::String));
        q.finish();
    }
    // Questions are stored per form, not per level. A form that asks at two levels needs one
    // entry, and its absence is reported once.
    std::set<std::string> asked;
    for (const Record& r : _records) {
        if (r.method != "CHOICES" && r.method != "CHOICE_TALK") continue;
        std::string key = "charaKey_" + r.key;
        if (!root.count(key) && asked.insert(key).second)
            _report->error(kQuestion, key, "missing (" + formAt(r.key, r.level) + " asks a question)");
    }
}

void ContentLinter::checkItems() {
    // Two items are expected, under the keys "0" and "1".
    const File& f = _files[kItems];
    if (f.root.isNull()) return;
    Fields top(*_report, kItems, "(root)", f.root);
    for (const char* item : {"0", "1"}) {
        const Value* entry = top.req(item, Kind::Dict);
        if (!entry) continue;
        Fields e(*_report, kItems, item, *entry);
        if (const Value* frame = e.req("frame_path", Kind::String))
            _assets.checkFrame(*_report, kItems, e.pathOf("frame_path"), kItemSheet, frame->asString());
        // buy_description and buyDescription are two separate keys, and both are required.
        for (const char* k : {"description", "usedDescription", "buy_description", "buyDescription"})
            text(kItems, e.pathOf(k), e.req(k, Kind::String));
        e.finish();
    }
    top.finish();
}

// The shipped cross-promotion list: what the recommendation dialog reads, typed, with its pictures.
void ContentLinter::checkPromotions() {
    const File& f = _files[kPromotions];
    if (f.root.isNull()) return;
    const engine::ValueVector& list = f.root.asValueVector();
    if (list.empty()) _report->error(kPromotions, "(root)", "empty (the recommendation shows no game)");
    // This package name is used to find an advertisement for the game itself. If the build setting
    // is empty, that test is left out.
    const std::string own = engine::buildSetting(engine::BuildSetting::StorePackage);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields e(*_report, kPromotions, "[" + std::to_string(i) + "]", list[i]);
        if (!e.ok()) continue;
        e.req("title", Kind::String);
        e.opt("text", Kind::String);
        for (const char* k : {"iOSURL", "ShortURLiOS", "imageName"}) e.opt(k, Kind::String);
        if (const Value* url = e.opt("ShortURLAndroid", Kind::String)) {
            // rfind with position 0 looks at the start of the text only, so an address that merely
            // contains "http:" further on does not pass.
            const std::string u = url->asString();
            if (u.rfind("https:", 0) != 0 && u.rfind("http:", 0) != 0)
                _report->error(kPromotions, e.pathOf("ShortURLAndroid"), "not an https or http address (never opened)");
        }
        // A substring search, so the field may hold more than the bare package name. The test for
        // an empty own is essential: an empty string is found in any text, and each entry would be
        // reported.
        if (const Value* package = e.req("AndroidURL", Kind::String);
            package && !own.empty() && package->asString().find(own) != std::string::npos)
            _report->error(kPromotions, e.pathOf("AndroidURL"), "names the game itself (\"" + own + "\")");
        if (const Value* picture = e.req("BigImageName", Kind::String))
            _assets.checkPicture(*_report, kPromotions, e.pathOf("BigImageName"), "TeamAdsEn/" + picture->asString());
        // 1 and 5 are both allowed.
        if (const Value* rank = e.req("viewRank", Kind::Integer); rank && (rank->asInt() < 1 || rank->asInt() > 5))
            _report->error(kPromotions, e.pathOf("viewRank"), "outside 1 to 5 (never drawn)");
        e.finish();
    }
}

void ContentLinter::checkDialogTexts() {
    // Checks first what is in the file and then whether the messages the game asks for are there,
    // so a new message shown by the game belongs in the list at the end.
    const File& f = _files[kDialogText];
    if (f.root.isNull()) return;
    const ValueMap& root = f.root.asValueMap();
    for (const std::string& key : sortedKeys(root)) {
        const Value& value = root.at(key);
        if (!isKind(value, Kind::String)) {
            _report->error(kDialogText, key, "expected string, got " + describe(value));
            continue;
        }
        if (key == "textDesignation_yanen")
            _report->error(kDialogText, key,
                           "reserved: the dialog would show this instead of the texts given at run time");
        text(kDialogText, key, &value);
    }
    // Looks for presence alone, since a value of the wrong kind was reported in the loop above.
    for (const char* key : {"tutorial_now", "review_item_present", "quest_item_present", "quest_item_enemy_present",
                            "quest_not_clear", "after_story_clear", "open_omake01", "open_omake02"})
        if (!root.count(key)) _report->error(kDialogText, key, "missing (the game shows this message)");
}

void ContentLinter::checkEndings() {
    const File& f = _files[kEndings];
    if (f.root.isNull()) return;
    Fields top(*_report, kEndings, "(root)", f.root);
    // The number of pages each ending shows. A longer list is a warning, because the rest is just
    // not seen; a shorter one is an error.
    const std::pair<const char*, std::size_t> pages[] = {{"EndingA", 2}, {"EndingB", 2}, {"EndingC", 3}};
    for (const auto& [key, count] : pages) {
        const Value* list = top.req(key, Kind::Array);
        if (!list) continue;
        const ValueVector& texts = list->asValueVector();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::string path = indexPath(key, i);
            if (!isKind(texts[i], Kind::String)) {
                _report->error(kEndings, path, "expected string, got " + describe(texts[i]));
                continue;
            }
            text(kEndings, path, &texts[i]);
            // Pages count from 0, so for EndingA with 2 pages index 2 is the first that is not
            // shown.
            if (i >= count)
                _report->warning(kEndings, path, "never shown (the ending shows " + std::to_string(count) + " pages)");
        }
        if (texts.size() < count)
            _report->error(kEndings, key,
                           "the ending shows " + std::to_string(count) + " pages; this list has " +
                               std::to_string(texts.size()));
    }
    top.finish();
}

void ContentLinter::checkSubMessages() {
    const File& f = _files[kSubMessage];
    if (f.root.isNull()) return;
    const ValueMap& root = f.root.asValueMap();
    for (const std::string& group : sortedKeys(root)) {
        const Value& list = root.at(group);
        // The last underscore separates form and branch, so a form key may contain underscores
        // itself: "a_b_2" is form "a_b" with branch 2.
        std::size_t underscore = group.rfind('_');
        // At least one digit must follow the underscore, and nothing but digits. A badly named
        // group is warned about, yet its entries are still checked below.
        bool wellNamed = underscore != std::string::npos && underscore + 1 < group.size() &&
                         group.find_first_not_of("0123456789", underscore + 1) == std::string::npos;
        if (!wellNamed) {
            _report->warning(kSubMessage, group, "never read (groups are <form>_<branch>)");
        } else if (!_forms.empty() && !_forms.count(group.substr(0, underscore))) {
            _report->warning(kSubMessage, group, "no form " + quoted(group.substr(0, underscore)));
        }
        if (!isKind(list, Kind::Array)) {
            _report->error(kSubMessage, group, "expected array, got " + describe(list));
            continue;
        }
        // Created anew for each group, so the same message key may appear in several groups but
        // not twice in one.
        std::set<std::string> seen;
        const ValueVector& entries = list.asValueVector();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Fields e(*_report, kSubMessage, indexPath(group, i), entries[i]);
            const Value* key = e.req("messageKey", Kind::String);
            text(kSubMessage, e.pathOf("contents"), e.req("contents", Kind::String));
            e.finish();
            if (key && !seen.insert(key->asString()).second)
                _report->warning(kSubMessage, e.pathOf("messageKey"),
                                 quoted(key->asString()) + " comes earlier in the group: never shown");
        }
    }
    // The tutorial runs with form "1" before any choice.
    auto tutorial = root.find("1_0");
    if (tutorial == root.end()) {
        _report->error(kSubMessage, "1_0", "missing (the tutorial's hints)");
        return;
    }
    std::set<std::string> keys;
    for (const Value& e : tutorial->second.asValueVector()) keys.insert(e["messageKey"].asString());
    // The tutorial has seven steps, and each needs its own hint, tutorial_1 to tutorial_7,
    // whatever the order in the group.
    for (int n = 1; n <= 7; ++n) {
        std::string key = "tutorial_" + std::to_string(n);
        if (!keys.count(key))
            _report->error(kSubMessage, "1_0",
                           "no hint " + quoted(key) + " (step " + std::to_string(n) + " of the tutorial)");
    }
}

void ContentLinter::checkOpening() {
    const File& f = _files[kOpening];
    if (f.root.isNull()) return;
    const ValueVector& texts = f.root.asValueVector();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string path = indexPath("(root)", i);
        if (!isKind(texts[i], Kind::String)) {
            _report->error(kOpening, path, "expected string, got " + describe(texts[i]));
            continue;
        }
        text(kOpening, path, &texts[i]);
        // The index starts at 0, so the tenth text, index 9, is the first one reported.
        if (static_cast<int>(i) >= kOpeningTexts)
            _report->warning(kOpening, path, "never shown (the opening shows 9 texts)");
    }
    if (static_cast<int>(texts.size()) < kOpeningTexts)
        _report->error(kOpening, "(root)", "the opening shows 9 texts; this list has " + std::to_string(texts.size()));
}

// Hands over what the earlier checks found: the still keys and the conversations that must exist,
// with their reasons. Before checkProgression has run both would be empty and nothing would be
// demanded of the scripts.
void ContentLinter::checkScripts() {
    ScriptLinter scripts(*_report, _assets);
    const File& stills = _files[ScriptLinter::kStillStories];
    if (!stills.root.isNull()) scripts.checkStills(stills.root, _stillKeys);
    const File& talks = _files[ScriptLinter::kCommText];
    // The conversation file is optional, so without it the required talks go unchecked instead of
    // being reported one by one.
    if (!talks.root.isNull()) scripts.checkConversations(talks.root, _requiredTalks);
}

}  // namespace lint
