// What a built resource tree holds: its files and the frames of every sprite-sheet property list
// in it (a plist whose root has a "frames" dict).
#pragma once

#include <map>
#include <set>
#include <string>

namespace manifest {

class AssetIndex {
public:
    // Reads the tree below root; sheets are read with the engine's property-list reader.
    static AssetIndex scan(const std::string& root);

    bool hasFile(const std::string& path) const { return _files.count(path) > 0; }
    bool hasFrame(const std::string& name) const { return _frameSheets.count(name) > 0; }
    bool sheetHasFrame(const std::string& sheet, const std::string& name) const;
    // A name a user gives: a file from the root, a file beside the user (its folder), or a frame.
    bool resolves(const std::string& name, const std::string& userFolder) const;

    const std::set<std::string>& files() const { return _files; }
    const std::map<std::string, std::set<std::string>>& sheets() const { return _sheets; }

private:
    std::set<std::string> _files;
    std::map<std::string, std::set<std::string>> _sheets;       // plist path -> frame names
    std::map<std::string, std::set<std::string>> _frameSheets;  // frame name -> plist paths
};

}  // namespace manifest
