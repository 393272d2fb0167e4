/*
 * Loads each .ccbi file of the scene folder with the engine's own reader and turns the reader's
 * messages into report entries, then adds checks the reader's messages do not cover: text
 * callbacks, the scratch card's nodes and reserved tags. The first two look at the loaded nodes,
 * while the tag check walks the parsed text, which facts() caches per file for the path and asset
 * decisions too. run() changes process-wide engine state (search paths, logging, the sprite frame
 * cache), so read() relies on being called between its setup and its cleanup.
 */
#include "tools/lint/SceneLinter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

#include "Classes/MainGameContract.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneParser.h"
#include "engine/scenefile/SceneReader.h"

namespace lint {

using engine::SceneBlock;
using engine::SceneEntry;
using engine::SceneToken;

namespace {

// The reader's informative line for a custom class it stands in for; not an author error.
constexpr const char* kStandInLine = "\" is drawn as its kind ";

// The path segment the reader gives a child block: its name, or "Kind[index]".
std::string segment(const SceneBlock& b, std::size_t index) {
    // An include block carries its file name at header[1], which pushes the optional node name to
    // header[2]; for other blocks the name is at header[1].
    bool include = b.header[0].isWord("include");
    std::size_t nameAt = include ? 2 : 1;
    if (b.header.size() > nameAt && b.header[nameAt].kind == SceneToken::Kind::Word) return b.header[nameAt].text;
    return (include ? std::string("include") : b.header[0].text) + "[" + std::to_string(index) + "]";
}

// Splits the rest of a reader line ("PATH: what") into the path and what; "(file)" when the line
// names no node or timeline. Node paths hold no spaces and start with the root's path; timeline
// paths are "timeline \"NAME\"", maybe followed by ": track NODE PROPERTY", ": callbacks" or
// ": sounds".
std::pair<std::string, std::string> splitPath(const std::string& rest, const std::string& rootPath) {
    const std::string timeline = "timeline \"";
    if (rest.compare(0, timeline.size(), timeline) == 0) {
        std::size_t close = rest.find('"', timeline.size());
        if (close != std::string::npos) {
            std::size_t end = close + 1;
            // Stepping over all but the last two characters leaves end on the ": " before the
            // message: for `timeline "open": callbacks: bad` the path is `timeline "open":
            // callbacks` and the message is `bad`.
            for (const std::string channel : {": callbacks: ", ": sounds: "})
                if (rest.compare(end, channel.size(), channel) == 0) end += channel.size() - 2;
            if (rest.compare(end, 8, ": track ") == 0) {
                // Skips the node and property, up to the ": " that starts the message.
                std::size_t next = rest.find(": ", end + 8);
                if (next != std::string::npos) end = next;
            }
            if (rest.compare(end, 2, ": ") == 0) return {rest.substr(0, end), rest.substr(end + 2)};
        }
    }
    std::size_t colon = rest.find(": ");
    if (colon != std::string::npos && !rootPath.empty()) {
        std::string head = rest.substr(0, colon);
        // A message may contain ": " itself, so the head counts as a path only when it is the root
        // or lies below it: with root "Main", "Main/title" is accepted and "Mainly" is not.
        if (head == rootPath || head.rfind(rootPath + "/", 0) == 0) return {head, rest.substr(colon + 2)};
    }
    return {"(file)", rest};
}

// The last "tag = N" of a block (later properties win), when it is a whole number.
const SceneEntry* tagEntry(const SceneBlock& b) {
    // The result points into the block, so it lives as long as the parsed tree. The 1e9 limit lets
    // checkTags() cast the number to int without overflow.
    const SceneEntry* found = nullptr;
    for (const SceneEntry& e : b.entries)
        if (e.key.isWord("tag") && e.values.size() == 1 && e.values[0].kind == SceneToken::Kind::Number &&
            std::fabs(e.values[0].number) <= 1e9 && e.values[0].number == std::floor(e.values[0].number))
            found = &e;
    return found;
}

}  // namespace

SceneLinter::SceneLinter(Report& report, Assets& assets, std::string resourcesDir)
    : _report(report), _assets(assets), _dir(std::move(resourcesDir)) {}

void SceneLinter::run() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // With an error code, a missing folder yields no entries instead of an exception, and run()
    // then returns before touching the engine.
    for (const auto& entry : fs::directory_iterator(fs::path(_dir) / kFolder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".ccbi")
            files.push_back(std::string(kFolder) + "/" + entry.path().filename().string());
    if (files.empty()) return;
    // Directory order is unspecified; sorting gives the same report order on each run.
    std::sort(files.begin(), files.end());

    engine::FileUtils& fileUtils = engine::FileUtils::getInstance();
    std::vector<std::string> savedPaths = fileUtils.getSearchPaths();
    // The reader now resolves names in the same roots as the asset checks; the saved paths are put
    // back at the end.
    fileUtils.setSearchPaths(_assets.roots());
    {
        // The reader logs what it reports; the report carries it, the terminal does not.
        engine::LogCapture capture;
        engine::setLogToStderr(false);
        for (const std::string& file : files) read(file);
        engine::setLogToStderr(true);
    }
    if (std::find(files.begin(), files.end(), kMainGame) != files.end()) {
        const Facts& main = facts(kMainGame);
        // Starts with no include behind it and the root's own tag still in force. Included files
        // are reached from here, so their tags are judged as part of this tree.
        if (main.root) checkTags(kMainGame, *main.root, main.rootPath, false, "", 0);
    }
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    fileUtils.setSearchPaths(savedPaths);
}

void SceneLinter::read(const std::string& file) {
    // Frames loaded for the previous file would otherwise hide that this one does not list the
    // sheet it needs.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    {
        engine::SceneReader reader;
        // Custom classes are replaced by their plain kind; the line the reader writes about that
        // is dropped in reportLine().
        reader.setStandIn(true);
        engine::Node* root = reader.readFile(file);
        for (const std::string& line : reader.getMessages()) reportLine(file, line);
        if (root) checkTextCallbacks(file, root);
        if (root && file == kScratchCard) checkScratchCard(file, root);
    }
    // Runs after the reader is gone and the checks are done with root, which must not be used past
    // this point.
    engine::AutoreleasePool::getInstance().clear();
}

const SceneLinter::Facts& SceneLinter::facts(const std::string& file) {
    auto found = _facts.find(file);
    if (found != _facts.end()) return found->second;
    // The entry is made before anything can fail, so a file that is absent or does not parse is
    // remembered as empty facts and not tried again. Callers hold the returned reference while
    // further files are added, so the container must not move its elements.
    Facts& f = _facts[file];
    engine::FileUtils& fileUtils = engine::FileUtils::getInstance();
    if (!fileUtils.isFileExist(file)) return f;
    engine::SceneParser::Result parsed = engine::SceneParser::parse(fileUtils.getStringFromFile(file));
    if (!parsed.ok) return f;
    f.parsed = true;
    // Moved into place before root is set, because root points into this tree.
    f.tree = std::move(parsed.root);
    for (const SceneEntry& e : f.tree.entries)
        if (e.key.isWord("sheet") && !e.values.empty() && e.values[0].kind == SceneToken::Kind::String)
            f.sheets.push_back(e.values[0].text);
    for (const SceneBlock& b : f.tree.blocks) {
        if (b.header[0].isWord("timeline")) continue;
        f.root = &b;
        break;
    }
    if (!f.root) return f;
    // An unnamed root is known by its class, or its kind (as the reader names it).
    f.rootPath = segment(*f.root, 0);
    // A closing bracket means segment() found no name and fell back to "Kind[0]".
    if (f.rootPath.back() == ']') {
        f.rootPath = f.root->header[0].text;
        for (const SceneEntry& e : f.root->entries)
            if (e.key.isWord("class") && !e.values.empty()) f.rootPath = e.values[0].text;
    }
    // Walks the blocks with an explicit stack to collect includes at any depth. The order found
    // does not matter, since sheetsPresent() needs all of them to pass.
    std::vector<const SceneBlock*> pending{f.root};
    while (!pending.empty()) {
        const SceneBlock* b = pending.back();
        pending.pop_back();
        if (b->header[0].isWord("include") && b->header.size() >= 2 && b->header[1].kind == SceneToken::Kind::String)
            f.includes.push_back(b->header[1].text);
        for (const SceneBlock& child : b->blocks) pending.push_back(&child);
    }
    return f;
}

bool SceneLinter::sheetsPresent(const std::string& file, std::set<std::string>& visited) {
    // A file seen before counts as present, which ends include cycles and leaves the verdict to
    // its first visit.
    if (!visited.insert(file).second) return true;
    const Facts& f = facts(file);
    for (const std::string& sheet : f.sheets)
        if (_assets.find(sheet).empty()) return false;
    for (const std::string& included : f.includes)
        if (!sheetsPresent(included, visited)) return false;
    return true;
}

bool SceneLinter::assetExpected(const std::string& file, const std::string& what, const std::string& name) {
    bool frame = what == "sprite frame" || what == "sprite frame or picture file";
    if (frame) {
        // Until every sheet the file lists is built, the frames it names cannot be judged.
        std::set<std::string> visited;
        if (!sheetsPresent(file, visited) || _assets.pending("frame", name)) return false;
        // A plain sprite frame is decided by now; "sprite frame or picture file" could also be met
        // by a file, so it goes on to the file check.
        if (what == "sprite frame") return true;
    }
    return _assets.expectsFile(name);
}

void SceneLinter::reportLine(const std::string& currentFile, const std::string& line) {
    if (line.find(kStandInLine) != std::string::npos) return;
    if (!_reported.insert(line).second) return;  // an included file's line, already reported

    static const std::regex kPlace("^(.+?):([0-9]+): (.*)$");
    // Captures the kind and the name: `no picture file "a.png"` gives "picture file" and "a.png"
    // for assetExpected().
    static const std::regex kAsset(
        "(?:^|: )no (sprite sheet|sprite frame or picture file|sprite frame|picture file|font file|sound file) "
        "\"([^\"]*)\"");
    std::smatch m;
    std::string file = currentFile, place = currentFile, rest = line;
    // "a.ccbi:12: what" is credited to a.ccbi even when another file was being read, and keeps the
    // line number in the place.
    if (std::regex_match(line, m, kPlace)) {
        file = m[1];
        place = file + ":" + m[2].str();
        rest = m[3];
    } else if (rest.rfind(currentFile + ": ", 0) == 0) {
        rest = rest.substr(currentFile.size() + 2);
    }
    // Takes the root path of the file the line names, not of the one being read, as the two differ
    // for an included file.
    auto [path, what] = splitPath(rest, facts(file).rootPath);
    std::smatch a;
    if (std::regex_search(what, a, kAsset) && !assetExpected(file, a[1], a[2])) return;
    _report.error(place, path, what);
}

void SceneLinter::checkTextCallbacks(const std::string& file, engine::Node* root) {
    engine::AnimationManager* manager = engine::AnimationManager::forNode(root);
    if (!manager) return;
    for (const std::string& name : manager->getTimelineNames()) {
        const engine::Timeline* t = manager->getTimeline(name);
        for (const engine::TimelineEvent& e : t->events) {
            if (e.kind != engine::TimelineEvent::Kind::Callback) continue;
            if (e.name != "callBackShowText" && e.name != "owner.callBackShowText") continue;
            // Its end is what lets taps in again after the callback shut them off.
            if (e.time < t->duration - 1e-6) continue;
            char at[64];
            std::snprintf(at, sizeof at, "%g s, the timeline's end", t->duration);
            _report.error(file, "timeline \"" + name + "\": callbacks",
                          std::string("\"callBackShowText\" at ") + at +
                              ": it must lie before the end, or taps stay off for good");
        }
    }
}

void SceneLinter::checkScratchCard(const std::string& file, engine::Node* root) {
    // Depth first, a node before its children, so the first match wins. A std::function is needed
    // because the lambda calls itself.
    std::function<engine::Node*(engine::Node*, const char*)> find = [&](engine::Node* n, const char* name) {
        if (n->getName() == name) return n;
        for (engine::Node* c : n->getChildren())
            if (engine::Node* found = find(c, name)) return found;
        // The cast makes all returns agree on one type; a bare nullptr would break the lambda's
        // return type deduction.
        return static_cast<engine::Node*>(nullptr);
    };
    // A card without this node gets no report here, and the same goes for covers below.
    if (engine::Node* pictures = find(root, "itemSprites"); pictures && pictures->getChildrenCount() > 6)
        _report.error(file, "itemSprites",
                      std::to_string(pictures->getChildrenCount()) +
                          " prize pictures: the card deals one a square and has six squares (at most 6)");
    if (engine::Node* covers = find(root, "covers"))
        for (int tag = 1; tag <= 6; ++tag)
            if (!covers->getChildByTag(tag))
                _report.error(file, "covers",
                              "no square tagged " + std::to_string(tag) + " (the six squares are tagged 1 to 6)");
}

// Warns about reserved tags in this block and below it, following includes into their files.
// tagged says that an include block has already replaced this root's tag, so the root's own is not
// judged; via is the text naming the include that led here, empty in the starting file.
void SceneLinter::checkTags(const std::string& file, const SceneBlock& block, const std::string& path, bool tagged,
                            const std::string& via, int depth) {
    auto warn = [&](const std::string& where, const SceneEntry& e, const std::string& at) {
        int value = static_cast<int>(e.values[0].number);
        const auto& table = MainGameContract::kReservedTags;
        auto reserved = std::find_if(std::begin(table), std::end(table),
                                     [value](const MainGameContract::ReservedTag& r) { return r.tag == value; });
        if (reserved == std::end(table)) return;
        _report.warning(where + ":" + std::to_string(e.line), at,
                        "tag " + std::to_string(value) + " is reserved by the main game layer, which finds " +
                            reserved->what + " by it" + via);
    };
    if (const SceneEntry* tag = tagEntry(block); tag && !tagged) warn(file, *tag, path);
    // The index counts timeline blocks as well, so that "Kind[index]" is the block's position
    // among all its siblings.
    for (std::size_t i = 0; i < block.blocks.size(); ++i) {
        const SceneBlock& child = block.blocks[i];
        if (child.header[0].isWord("timeline")) continue;
        std::string childPath = path + "/" + segment(child, i);
        if (!child.header[0].isWord("include")) {
            // An include's tag replaces that of the included root alone, so the blocks below start
            // with tagged false again.
            checkTags(file, child, childPath, false, via, depth);
            continue;
        }
        // The include block's tag is given after the included root's own, so it wins.
        const SceneEntry* own = tagEntry(child);
        if (own) warn(file, *own, childPath);
        // The depth limit is the reader's own, and it also ends the recursion when files include
        // each other.
        if (child.header.size() < 2 || child.header[1].kind != SceneToken::Kind::String ||
            depth >= engine::SceneReader::kMaxIncludeDepth)
            continue;
        const std::string& included = child.header[1].text;
        const Facts& f = facts(included);
        if (!f.root) continue;
        // Set at the first include and passed on unchanged, so a warning from deeper down names
        // the place in the starting file.
        std::string through = via.empty() ? " (included by " + file + " at " + childPath + ")" : via;
        // The path starts afresh at the included file's root, matching the file and line the
        // warning gives.
        checkTags(included, *f.root, f.rootPath, own != nullptr, through, depth + 1);
    }
}

}  // namespace lint
