// Finds asset names in sources: string literals of C++ code, and name-shaped tokens of scene files
// and data files (a run of letters, digits and _ . / % - ending in an asset extension).
#pragma once

#include <string>
#include <vector>

namespace manifest {

struct FoundName {
    int line = 0;
    std::string name;
};

class NameScanner {
public:
    // Literals whose whole text is an asset name; comments and character literals are skipped.
    static std::vector<FoundName> codeLiterals(const std::string& code);
    static std::vector<FoundName> textTokens(const std::string& text);
    static bool hasAssetExtension(const std::string& name);
};

}  // namespace manifest
