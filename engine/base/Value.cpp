/*
 * Implements a tagged union whose string, map and list payloads live on the heap, each belonging
 * to one Value. Constructors and copyFrom() allocate a payload, moveFrom() hands the pointer over
 * and leaves the source null, and clear() deletes it; both assignments are built from these. The
 * asX() readers switch on the type tag and fall back to an empty result instead of failing, and
 * lookups that miss return a reference to Value::Null.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

const Value Value::Null;

namespace {
const ValueMap kEmptyMap;
const ValueVector kEmptyVector;

int saturate(double d) {
    // NaN would slip past both range tests below, and casting it to int is undefined.
    if (std::isnan(d)) return 0;
    // Casting a double outside the int range is undefined too, so 3e9 is turned into INT_MAX
    // before the cast is reached.
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// Leading integer of a string, as strtol reads it, saturated to int.
int leadingInt(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    // strtoll leaves end at the start when it finds no digits, as for "abc". For "12.9" it stops
    // at the dot with 12.
    if (end == p) return 0;
    // "3000000000" fits a long long, so it parses exactly and is clamped here; strtoll itself
    // clamps anything longer.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

std::string formatNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // to_chars writes no terminating zero, so the string must be built from the range up to r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A null pointer becomes an empty string, because std::string must not be built from null.
Value::Value(const char* v) : _type(Type::STRING) { _u.s = new std::string(v ? v : ""); }
Value::Value(std::string v) : _type(Type::STRING) { _u.s = new std::string(std::move(v)); }
Value::Value(ValueMap v) : _type(Type::MAP) { _u.m = new ValueMap(std::move(v)); }
Value::Value(ValueVector v) : _type(Type::VECTOR) { _u.v = new ValueVector(std::move(v)); }
Value::Value(const Value& o) { copyFrom(o); }
Value::Value(Value&& o) noexcept { moveFrom(std::move(o)); }
Value::~Value() { clear(); }

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // Copying before clear() leaves this value unchanged if an allocation throws, and lets o
        // be an element of this value's own map or list.
        Value tmp(o);
        clear();
        moveFrom(std::move(tmp));
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        clear();
        moveFrom(std::move(o));
    }
    return *this;
}

void Value::clear() noexcept {
    switch (_type) {
    case Type::STRING: delete _u.s; break;
    case Type::MAP: delete _u.m; break;
    case Type::VECTOR: delete _u.v; break;
    default: break;
    }
    // Back to NONE, so the destructor can't delete the same payload again.
    _type = Type::NONE;
    _u.d = 0;
}

// Overwrites the union without freeing it, so this value must hold no payload yet. Elements of a
// map or list are copied through Value's own copy constructor, which makes the copy deep.
void Value::copyFrom(const Value& o) {
    _type = o._type;
    switch (o._type) {
    case Type::STRING: _u.s = new std::string(*o._u.s); break;
    case Type::MAP: _u.m = new ValueMap(*o._u.m); break;
    case Type::VECTOR: _u.v = new ValueVector(*o._u.v); break;
    default: _u = o._u; break;
    }
}

// Nulls the source so that only one Value deletes the payload. As nothing is freed here, both
// assignments call clear() first.
void Value::moveFrom(Value&& o) noexcept {
    _type = o._type;
    _u = o._u;
    o._type = Type::NONE;
    o._u.d = 0;
}

bool Value::asBool() const {
    switch (_type) {
    case Type::BOOLEAN: return _u.b;
    case Type::INTEGER: return _u.i != 0;
    case Type::FLOAT: return _u.f != 0.0f;
    case Type::DOUBLE: return _u.d != 0.0;
    // Only these exact texts are false; "0.0" and "FALSE" read as true.
    case Type::STRING: return !(_u.s->empty() || *_u.s == "0" || *_u.s == "false");
    default: return false;
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::BOOLEAN: return _u.b ? 1 : 0;
    case Type::INTEGER: return _u.i;
    case Type::FLOAT: return saturate(_u.f);
    case Type::DOUBLE: return saturate(_u.d);
    case Type::STRING: return leadingInt(*_u.s);
    default: return 0;
    }
}

double Value::asDouble() const {
    switch (_type) {
    case Type::BOOLEAN: return _u.b ? 1.0 : 0.0;
    case Type::INTEGER: return _u.i;
    case Type::FLOAT: return _u.f;
    case Type::DOUBLE: return _u.d;
    case Type::STRING: return std::strtod(_u.s->c_str(), nullptr);
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case Type::BOOLEAN: return _u.b ? "true" : "false";
    case Type::INTEGER: return std::to_string(_u.i);
    case Type::FLOAT: {
        // Shortest text of the float itself, so 0.7f prints "0.7", not 0.699999988.
        if (std::isnan(_u.f) || std::isinf(_u.f)) return formatNumber(_u.f);
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, _u.f);
        return std::string(buf, r.ptr);
    }
    case Type::DOUBLE: return formatNumber(_u.d);
    case Type::STRING: return *_u.s;
    default: return {};
    }
}

const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_u.m : kEmptyMap; }
const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_u.v : kEmptyVector; }

ValueMap& Value::asValueMap() {
    // Whatever was stored is lost: an int 5 becomes an empty map here.
    if (_type != Type::MAP) *this = Value(ValueMap{});
    return *_u.m;
}

ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR) *this = Value(ValueVector{});
    return *_u.v;
}

const Value& Value::operator[](const std::string& key) const { return _type == Type::MAP ? valueAt(*_u.m, key) : Null; }

const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

const Value& Value::at(std::size_t index) const {
    if (_type != Type::VECTOR || index >= _u.v->size()) return Null;
    return (*_u.v)[index];
}

bool Value::operator==(const Value& o) const {
    // Numbers compare by value across types, so Value(2) equals Value(2.0). Value(0.7f) differs
    // from Value(0.7), because the float is widened to a slightly different double.
    if (isNumber() && o.isNumber()) {
        if (_type == Type::INTEGER && o._type == Type::INTEGER) return _u.i == o._u.i;
        return asDouble() == o.asDouble();
    }
    if (_type != o._type) return false;
    switch (_type) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return _u.b == o._u.b;
    case Type::STRING: return *_u.s == *o._u.s;
    case Type::MAP: return *_u.m == *o._u.m;
    case Type::VECTOR: return *_u.v == *o._u.v;
    // Two values of the same number type were settled above and don't get this far.
    default: return false;
    }
}

// Containers recurse: a map with b = [1, "x"] and a = true gives {a: true, b: [1, "x"]}. Quotes
// inside strings are not escaped.
std::string Value::getDescription() const {
    switch (_type) {
    case Type::NONE: return "null";
    case Type::STRING: return "\"" + *_u.s + "\"";
    case Type::MAP: {
        std::vector<const ValueMap::value_type*> entries;
        for (const auto& e : *_u.m) entries.push_back(&e);
        // The map has no fixed order, so pointers to its entries are sorted by key to give equal
        // maps equal text without copying the entries.
        std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
        std::string out = "{";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i) out += ", ";
            out += entries[i]->first + ": " + entries[i]->second.getDescription();
        }
        return out + "}";
    }
    case Type::VECTOR: {
        std::string out = "[";
        for (std::size_t i = 0; i < _u.v->size(); ++i) {
            if (i) out += ", ";
            out += (*_u.v)[i].getDescription();
        }
        return out + "]";
    }
    default: return asString();
    }
}

}  // namespace engine
