/*
 * Walks a built tree once and answers later lookups from memory. The scan records regular files by
 * their path from the root and, for sprite sheets, links names both ways: sheet to frames and
 * frame to sheets. Files written after the scan are not seen.
 */
#include "manifest/AssetIndex.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/PropertyList.h"

namespace manifest {

namespace fs = std::filesystem;

AssetIndex AssetIndex::scan(const std::string& root) {
    AssetIndex index;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return index;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        index._files.insert(rel);
        if (it->path().extension() != ".plist") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        // This text search spares lists without such a key the full parse. The lookup after
        // parsing is still needed, because the key may sit deeper than the root.
        if (text.find("<key>frames</key>") == std::string::npos) continue;
        engine::ValueMap plist = engine::PropertyList::readMap(text, rel);
        auto frames = plist.find("frames");
        if (frames == plist.end()) continue;
        auto& names = index._sheets[rel];
        for (const auto& [name, info] : frames->second.asValueMap()) {
            names.insert(name);
            index._frameSheets[name].insert(rel);
            auto aliases = info.asValueMap().find("aliases");
            if (aliases == info.asValueMap().end()) continue;
            // An alias counts as a frame in its own right, in both maps.
            for (const engine::Value& a : aliases->second.asValueVector()) {
                names.insert(a.asString());
                index._frameSheets[a.asString()].insert(rel);
            }
        }
    }
    return index;
}

bool AssetIndex::sheetHasFrame(const std::string& sheet, const std::string& name) const {
    auto it = _sheets.find(sheet);
    return it != _sheets.end() && it->second.count(name) > 0;
}

// The folder is only a fallback: a path from the root or a frame name matches first, whoever the
// user is.
bool AssetIndex::resolves(const std::string& name, const std::string& userFolder) const {
    if (hasFile(name) || hasFrame(name)) return true;
    return !userFolder.empty() && hasFile(userFolder + "/" + name);
}

}  // namespace manifest
