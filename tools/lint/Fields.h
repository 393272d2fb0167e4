// Typed reads of one dict of a data file for the linter: each read names what it expected, a
// missing required key or a value of the wrong type is reported with its full key path, and
// finish() warns about keys nobody reads (a typo in a key is not silently ignored).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "tools/lint/Report.h"

namespace lint {

enum class Kind { String, Integer, Number, Boolean, Dict, Array, Any };

// "integer" for Kind::Integer ...; what a value is, for messages: string "one", real 0.5, dict.
std::string kindName(Kind kind);
std::string describe(const engine::Value& value);
// Integer accepts a real with a whole value (the game reads the two interchangeably).
bool isKind(const engine::Value& value, Kind kind);

// The keys of a dict in natural order (lv2 before lv10), so reports come out the same every run.
std::vector<std::string> sortedKeys(const engine::ValueMap& map);

std::string joinPath(const std::string& parent, const std::string& key);
std::string indexPath(const std::string& parent, std::size_t index);

class Fields {
public:
    // Reports "expected dict, got ..." when value is not a dict; every read then answers null.
    Fields(Report& report, std::string file, std::string path, const engine::Value& value);

    bool ok() const { return _map != nullptr; }
    // The value when present and of the kind; null (and a report) otherwise.
    const engine::Value* req(const std::string& key, Kind kind);
    // The value when present and of the kind; null when absent (no report) or wrong (report).
    const engine::Value* opt(const std::string& key, Kind kind);
    bool has(const std::string& key) const;
    // Marks a key as known without reading it.
    void known(const std::string& key) { _read.insert(key); }
    // Warns "unknown key (never read)" for every key not read or marked known.
    void finish();

    std::string pathOf(const std::string& key) const { return joinPath(_path, key); }
    const std::string& path() const { return _path; }
    const std::string& file() const { return _file; }

private:
    const engine::Value* get(const std::string& key, Kind kind, bool required);

    Report& _report;
    std::string _file, _path;
    const engine::ValueMap* _map = nullptr;
    std::set<std::string> _read;
};

}  // namespace lint
