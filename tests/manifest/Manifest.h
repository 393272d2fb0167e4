// art/manifest.txt: the asset names of the game, their users and the values of their name
// families (the file's own header explains the format).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace manifest {

struct ManifestEntry {
    int line = 0;
    bool frame = false;  // a sprite frame rather than a file
    std::string name;    // as written, with its placeholders
    std::string user;
    std::vector<std::string> groups;  // the VALUES groups, without braces
    std::string sheet;                // in=, may hold placeholders too
    bool optional = false;
    bool later = false;
};

struct ExpandedName {
    std::string name;
    std::string sheet;  // empty when any sheet may hold the frame
};

// Values of the data-driven groups ({prey}, {forms}, ...): one tuple per value.
using Domains = std::map<std::string, std::vector<std::vector<std::string>>>;

class Manifest {
public:
    // Returns false and fills error ("LINE: what") for a line it cannot read.
    bool parse(const std::string& text, std::string& error);
    const std::vector<ManifestEntry>& entries() const { return _entries; }

    // Every concrete name of an entry: the cross product of its groups, each value formatted by
    // its placeholder. Fills error for an unknown domain or a group count that does not match.
    static std::vector<ExpandedName> expand(const ManifestEntry& e, const Domains& domains, std::string& error);
    // The placeholders of a name, in order ("%s", "%d", "%02d" ...).
    static std::vector<std::string> placeholders(const std::string& name);
    // A name with * matches like a shell pattern (only '*').
    static bool matches(const std::string& pattern, const std::string& name);
    // The entries that cover a concrete or family name: the same family text, a wildcard match,
    // or a concrete expansion equal to it.
    std::vector<const ManifestEntry*> covering(const std::string& name, const Domains& domains) const;

private:
    std::vector<ManifestEntry> _entries;
};

}  // namespace manifest
