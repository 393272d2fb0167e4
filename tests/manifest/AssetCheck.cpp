/*
 * Checks that the asset names in the manifest, the code and the resource files can be found in the
 * built tree. The run parses the manifest first and stops there on a bad line; then it builds the
 * file index and the value domains that all later passes share. Manifest entries are expanded and
 * looked up first, then names from the code, then names from the resource files. This order sets
 * the order of the missing list, while pending names go through a set and come out sorted and
 * without duplicates.
 */
#include "manifest/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/io/PropertyList.h"
#include "manifest/AssetIndex.h"
#include "manifest/NameScanner.h"

namespace manifest {

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as empty text, not as an error. Callers that must tell an
// absent file from an empty one test fs::exists first, as domains does.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns paths relative to root with forward slashes, ready for reports. Extensions are compared
// with their dot and exact case, and a root that is not a directory gives an empty list.
std::vector<std::string> filesBelow(const fs::path& root, const std::set<std::string>& exts) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && exts.count(it->path().extension().string()))
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
    // Directory iteration has no fixed order, so sorting keeps the reports the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// Compares whole tuples and keeps the first-seen order: {"nomal","1"} and {"rare_a","1"} both stay
// in picbook, while picbook.no keeps a single {"1"}.
void addUnique(std::vector<std::vector<std::string>>& list, std::vector<std::string> v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(std::move(v));
}
}  // namespace

Domains AssetCheck::domains(const std::string& builtDir) {
    Domains d;
    // Indexing creates the key with no values. A group that names such a domain then expands to
    // nothing, where an absent key would give an "unknown values" error.
    d["prey"];
    d["forms"];
    d["levels"];
    d["picbook"];
    d["picbook.no"];
    const fs::path root = builtDir;
    auto read = [&](const char* rel) { return readText(root / rel); };
    engine::ValueVector book;
    if (fs::exists(root / "gameInfo/PicBookEnemyCharacter.plist"))
        book = engine::PropertyList::readVector(read("gameInfo/PicBookEnemyCharacter.plist"),
                                                "gameInfo/PicBookEnemyCharacter.plist");
    for (const engine::Value& v : book) {
        const engine::ValueMap& m = v.asValueMap();
        auto key = m.find("key"), rarity = m.find("rarity"), no = m.find("no");
        if (key != m.end()) addUnique(d["prey"], {key->second.asString()});
        if (rarity != m.end() && no != m.end()) {
            // Both values sit in one tuple because they belong together: {"nomal","1"} fills %s
            // and %02d of one name, with no cross product of rarities and numbers.
            addUnique(d["picbook"], {rarity->second.asString(), std::to_string(no->second.asInt())});
            addUnique(d["picbook.no"], {std::to_string(no->second.asInt())});
        }
    }
    if (fs::exists(root / "gameInfo/EnemyAdventProbability.plist")) {
        engine::ValueMap table = engine::PropertyList::readMap(read("gameInfo/EnemyAdventProbability.plist"),
                                                               "gameInfo/EnemyAdventProbability.plist");
        std::vector<std::string> levels;
        for (const auto& [lv, list] : table) levels.push_back(lv);
        // The keys sort as text, so "10" comes before "2". Only a repeatable order matters here,
        // since addUnique keeps the first sighting.
        std::sort(levels.begin(), levels.end());
        for (const std::string& lv : levels)
            for (const engine::Value& e : table[lv].asValueVector()) {
                auto k = e.asValueMap().find("enemyCharacterKey");
                if (k == e.asValueMap().end()) continue;
                // The key "not_character" counts as the kind nomal_a, so it never becomes part of
                // an asset name itself.
                std::string kind = k->second.asString() == "not_character" ? "nomal_a" : k->second.asString();
                addUnique(d["prey"], {kind});
            }
    }
    // The item summon's own table names these kinds in the code.
    for (const char* k : {"sp_rare_a", "sp_rare_b", "sp_rare_c", "rare_a", "nomal_b", "nomal_a"})
        addUnique(d["prey"], {k});
    if (fs::exists(root / "gameInfo/AllCharacters.plist")) {
        engine::ValueMap all =
            engine::PropertyList::readMap(read("gameInfo/AllCharacters.plist"), "gameInfo/AllCharacters.plist");
        for (const engine::Value& v : all["MainCharacters"].asValueVector()) {
            const engine::ValueMap& m = v.asValueMap();
            auto key = m.find("key"), level = m.find("level");
            if (key != m.end()) addUnique(d["forms"], {key->second.asString()});
            if (level != m.end()) addUnique(d["levels"], {std::to_string(level->second.asInt())});
        }
    }
    // Levels and forms fall back to the single value "1", so their families still expand to one
    // name without the character data. The other domains have no such fallback.
    if (d["levels"].empty()) d["levels"].push_back({"1"});
    if (d["forms"].empty()) d["forms"].push_back({"1"});
    return d;
}

CheckResult AssetCheck::run(const std::string& sourceDir, const std::string& builtDir) {
    CheckResult r;
    const fs::path src = sourceDir;
    Manifest m;
    std::string err;
    if (!m.parse(readText(src / "art/manifest.txt"), err)) {
        // The parser's message already starts with its line number. Messages from expand do not,
        // so the loop below adds e.line itself.
        r.errors.push_back("art/manifest.txt:" + err);
        return r;
    }
    AssetIndex index = AssetIndex::scan(builtDir);
    Domains doms = domains(builtDir);
    std::set<std::string> pending;

    // A frame with a sheet must be in that very sheet; without one, any sheet will do. Files are
    // looked up only by their path from the built root.
    auto present = [&](const ExpandedName& x, bool frame) {
        if (!frame) return index.hasFile(x.name);
        return x.sheet.empty() ? index.hasFrame(x.name) : index.sheetHasFrame(x.sheet, x.name);
    };
    // 1. The manifest itself.
    for (const ManifestEntry& e : m.entries()) {
        // A wildcard has no finite list of names to look up. Such entries only serve to cover used
        // names in the later passes.
        if (e.name.find('*') != std::string::npos) continue;
        auto names = Manifest::expand(e, doms, err);
        if (!err.empty()) {
            r.errors.push_back("art/manifest.txt:" + std::to_string(e.line) + ": " + err);
            // expand fills err but never clears it, so a message left here would make the next
            // good entry fail too.
            err.clear();
            continue;
        }
        for (const ExpandedName& x : names) {
            ++r.checkedNames;
            // Existing names leave first, so a later entry whose asset has already arrived is not
            // listed as pending. Optional is also tested before later: an entry with both flags
            // adds nothing to pending in this pass.
            if (present(x, e.frame) || e.optional) continue;
            if (e.later) {
                pending.insert(x.name);
                continue;
            }
            r.missing.push_back({x.name, "art/manifest.txt:" + std::to_string(e.line) + " (" + e.user + ")", x.sheet});
        }
    }
    // A used name is fine when it exists, or a manifest entry covers it and is later or optional.
    auto checkUse = [&](const std::string& name, const std::string& user, const std::string& folder) {
        ++r.checkedNames;
        bool family = !Manifest::placeholders(name).empty();
        auto cover = m.covering(name, doms);
        if (family) {
            if (cover.empty())
                r.missing.push_back({name, user + ": a name family that art/manifest.txt does not list", ""});
            return;  // its values are checked with the manifest entry
        }
        // Existence is tested before the flags of the covering entries, so a name that resolves is
        // never added to pending here.
        if (index.resolves(name, folder)) return;
        // The first later or optional entry excuses the name. An entry with neither flag does not,
        // so a missing asset can be reported twice: once for the manifest line and once for the
        // place that uses it.
        for (const ManifestEntry* e : cover) {
            if (e->later || e->optional) {
                if (e->later) pending.insert(name);
                return;
            }
        }
        r.missing.push_back({name, user, ""});
    };
    // 2. The code.
    for (const char* dir : {"Classes", "engine"}) {
        for (const std::string& f : filesBelow(src / dir, {".cpp", ".h", ".hpp", ".cc", ".mm"})) {
            for (const FoundName& n : NameScanner::codeLiterals(readText(src / dir / f)))
                checkUse(n.name, std::string(dir) + "/" + f + ":" + std::to_string(n.line), "");
        }
    }
    // 3. Scene files and data files (the hand-written sources, as copied into the tree).
    for (const std::string& f : filesBelow(src / "Resources", {".plist", ".ccbi", ".json", ".txt"})) {
        // The folder lets big.png, named in TeamAdsEn/TeamAdsEnDefText.plist, resolve as
        // TeamAdsEn/big.png. A file directly in Resources gives an empty folder, which turns that
        // lookup off.
        std::string folder = fs::path(f).parent_path().generic_string();
        for (const FoundName& n : NameScanner::textTokens(readText(src / "Resources" / f))) {
            // Unlike in code, a name with placeholders in a data file is not required to have a
            // manifest entry.
            if (!Manifest::placeholders(n.name).empty()) continue;
            checkUse(n.name, "Resources/" + f + ":" + std::to_string(n.line), folder);
        }
    }
    r.pending.assign(pending.begin(), pending.end());
    return r;
}

}  // namespace manifest
