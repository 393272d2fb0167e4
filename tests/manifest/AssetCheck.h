// The manifest check: every name of art/manifest.txt (but those marked later) exists in the built
// resource tree, and every asset name that the code, the scene files and the data files use exists
// or is covered by a pending manifest entry.
#pragma once

#include <string>
#include <vector>

#include "manifest/Manifest.h"

namespace manifest {

struct MissingAsset {
    std::string name;
    std::string user;   // who uses it: "Classes/Loading.cpp:40" or "art/manifest.txt:12 (Loading)"
    std::string sheet;  // the sheet that should hold it, for frames
};

struct CheckResult {
    std::vector<std::string> errors;    // the check itself could not run (bad manifest line ...)
    std::vector<MissingAsset> missing;  // in the order found: the first is the one to fix first
    std::vector<std::string> pending;   // names used but covered by a "later" entry
    int checkedNames = 0;
};

class AssetCheck {
public:
    // sourceDir holds art/manifest.txt, Classes/, engine/ and Resources/; builtDir is the
    // resource tree the build wrote.
    static CheckResult run(const std::string& sourceDir, const std::string& builtDir);
    // The values of {prey}, {forms}, {levels}, {picbook} and {picbook.no} from the data files of
    // the tree (empty when a file is absent).
    static Domains domains(const std::string& builtDir);
};

}  // namespace manifest
