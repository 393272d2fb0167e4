/*
 * Turns a data value into checked reads: a Fields object wraps one dict, get() looks a key up,
 * tests it with isKind() and reports a mismatch in the words of kindName() and describe(), and
 * finish() compares the keys present with those asked for. The constructor settles whether there
 * is a map at all; without one, reads answer null and add no further report. Call finish() after
 * the last read, since it judges by what has been read so far.
 */
#include "tools/lint/Fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace lint {

using engine::Value;

std::string kindName(Kind kind) {
    switch (kind) {
    case Kind::String: return "string";
    case Kind::Integer: return "integer";
    case Kind::Number: return "number";
    case Kind::Boolean: return "boolean";
    case Kind::Dict: return "dict";
    case Kind::Array: return "array";
    case Kind::Any: return "value";
    }
    return "value";
}

std::string describe(const Value& value) {
    switch (value.getType()) {
    case Value::Type::NONE: return "nothing";
    case Value::Type::BOOLEAN: return value.asBool() ? "boolean true" : "boolean false";
    case Value::Type::INTEGER: return "integer " + value.asString();
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE: return "real " + value.asString();
    case Value::Type::STRING: {
        std::string s = value.asString();
        // A string of 41 bytes or more is cut to its first 37 plus the dots, so at most 40 are
        // quoted.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return "string \"" + s + "\"";
    }
    case Value::Type::MAP: return "dict";
    case Value::Type::VECTOR: return "array";
    }
    return "value";
}

bool isKind(const Value& value, Kind kind) {
    switch (kind) {
    case Kind::String: return value.getType() == Value::Type::STRING;
    case Kind::Integer:
        if (value.getType() == Value::Type::INTEGER) return true;
        if (value.getType() == Value::Type::FLOAT || value.getType() == Value::Type::DOUBLE) {
            double d = value.asDouble();
            // 3.0 passes and 2.5 does not; the bound keeps an accepted real within the range of a
            // 32-bit int.
            return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483648.0;
        }
        return false;
    case Kind::Number: return value.isNumber();
    case Kind::Boolean: return value.getType() == Value::Type::BOOLEAN;
    case Kind::Dict: return value.getType() == Value::Type::MAP;
    case Kind::Array: return value.getType() == Value::Type::VECTOR;
    case Kind::Any: return true;
    }
    return false;
}

namespace {

// Digit runs compare by value, everything else by character.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        bool da = std::isdigit(static_cast<unsigned char>(a[i])), db = std::isdigit(static_cast<unsigned char>(b[j]));
        if (da && db) {
            std::size_t ei = a.find_first_not_of("0123456789", i), ej = b.find_first_not_of("0123456789", j);
            if (ei == std::string::npos) ei = a.size();
            if (ej == std::string::npos) ej = b.size();
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // For a run of nothing but zeros the search gives npos, which is capped to size - 1:
            // "007" becomes "7" and "000" keeps one "0".
            na.erase(0, std::min(na.find_first_not_of('0'), na.size() - 1));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size() - 1));
            // Without leading zeros the longer run is the larger number, so 2 sorts before 10 with
            // no conversion that a long run could overflow.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    // "lv02" and "lv2" tie by value; the plain comparison still orders them, so two different keys
    // do not count as equal.
    return a < b;
}

}  // namespace

std::vector<std::string> sortedKeys(const engine::ValueMap& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map) keys.push_back(key);
    std::sort(keys.begin(), keys.end(), naturalLess);
    return keys;
}

std::string joinPath(const std::string& parent, const std::string& key) {
    // A key of the root dict stands alone, "lv1" rather than "(root).lv1".
    if (parent.empty() || parent == "(root)") return key;
    return parent + "." + key;
}

std::string indexPath(const std::string& parent, std::size_t index) {
    std::string base = parent == "(root)" ? "" : parent;
    return base + "[" + std::to_string(index) + "]";
}

Fields::Fields(Report& report, std::string file, std::string path, const Value& value)
    : _report(report), _file(std::move(file)), _path(std::move(path)) {
    if (value.getType() == Value::Type::MAP) {
        // Points into the caller's value, which must outlive this object.
        _map = &value.asValueMap();
    } else {
        _report.error(_file, _path, "expected dict, got " + describe(value));
    }
}

// Does not mark the key as read, so a key that is merely tested still gets the warning of
// finish().
bool Fields::has(const std::string& key) const { return _map && _map->count(key); }

const Value* Fields::get(const std::string& key, Kind kind, bool required) {
    if (!_map) return nullptr;
    // Marked before the lookup, so a key of the wrong type is reported for its type and not again
    // as unknown.
    _read.insert(key);
    auto it = _map->find(key);
    if (it == _map->end()) {
        if (required) _report.error(_file, pathOf(key), "missing");
        return nullptr;
    }
    if (!isKind(it->second, kind)) {
        _report.error(_file, pathOf(key), "expected " + kindName(kind) + ", got " + describe(it->second));
        return nullptr;
    }
    return &it->second;
}

const Value* Fields::req(const std::string& key, Kind kind) { return get(key, kind, true); }

const Value* Fields::opt(const std::string& key, Kind kind) { return get(key, kind, false); }

void Fields::finish() {
    if (!_map) return;
    for (const std::string& key : sortedKeys(*_map))
        if (!_read.count(key)) _report.warning(_file, pathOf(key), "unknown key (never read)");
}

}  // namespace lint
