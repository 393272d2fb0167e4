/*
 * Wraps an nlohmann value tree in small read-only handles. Each handle shares ownership of the
 * whole tree through _root and points at one node in it, so a child stays valid after its parent
 * handle is gone and no subtree is copied on access. parse and the value constructors build a tree
 * and pass it to wrap; the accessors answer a wrong type with a default instead of throwing. A
 * handle without a node is null.
 */
#include "engine/io/Json.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// string_value returns a reference, so its default needs an object that outlives the call.
const std::string kEmptyString;

// The limits are tested before the cast because converting an out-of-range double to int is
// undefined. 3e9 gives INT_MAX, NaN gives 0, and 2.9 is cut to 2.
int saturate(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// nlohmann parses recursively with no depth limit; refuse deep input before handing it over.
bool tooDeep(std::string_view text) {
    int depth = 0;
    // Brackets inside strings are text and must not count: "[[[" in quotes adds no depth.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // A depth equal to the limit still passes; one more is refused.
            if (++depth > Json::kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            // Unmatched closers can take depth below zero, but the parser stops with an error at
            // the first of them.
            --depth;
        }
    }
    return false;
}

void dumpString(const std::string& s, std::string& out) {
    out.push_back('"');
    for (char ch : s) {
        // As a signed char, UTF-8 bytes from 0x80 up would be negative and fall into the
        // control-character branch; unsigned, they are copied unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

void dumpValue(const nlohmann::json& j, std::string& out) {
    switch (j.type()) {
    case nlohmann::json::value_t::boolean: out += j.get_ref<const bool&>() ? "true" : "false"; break;
    case nlohmann::json::value_t::number_integer:
        out += std::to_string(j.get_ref<const nlohmann::json::number_integer_t&>());
        break;
    case nlohmann::json::value_t::number_unsigned:
        out += std::to_string(j.get_ref<const nlohmann::json::number_unsigned_t&>());
        break;
    case nlohmann::json::value_t::number_float: {
        double d = j.get_ref<const double&>();
        // JSON has no notation for NaN or infinity.
        if (!std::isfinite(d)) {
            out += "null";
        } else {
            char buf[32];
            // Seventeen significant digits bring back the same double when parsed: 0.1 is written
            // as 0.10000000000000001. A whole number loses its point, so 3.0 is written as 3.
            std::snprintf(buf, sizeof buf, "%.17g", d);
            out += buf;
        }
        break;
    }
    case nlohmann::json::value_t::string: dumpString(j.get_ref<const std::string&>(), out); break;
    case nlohmann::json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto& e : j) {
            if (!first) out += ", ";
            first = false;
            dumpValue(e, out);
        }
        out.push_back(']');
        break;
    }
    case nlohmann::json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {  // std::map: keys already sorted
            if (!first) out += ", ";
            first = false;
            dumpString(it.key(), out);
            out += ": ";
            dumpValue(it.value(), out);
        }
        out.push_back('}');
        break;
    }
    default: out += "null"; break;
    }
}

}  // namespace

Json::Json() noexcept = default;
Json::Json(std::nullptr_t) noexcept {}
// node must lie inside the tree owned by root; the shared pointer is what keeps it alive.
Json::Json(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node) noexcept
    : _root(std::move(root)), _node(node) {}

Json Json::wrap(nlohmann::json&& value) {
    auto root = std::make_shared<const nlohmann::json>(std::move(value));
    // Read before root is moved from, as get() would return null afterwards.
    const nlohmann::json* node = root.get();
    return Json(std::move(root), node);
}

Json::Json(double value) : Json(wrap(nlohmann::json(value))) {}
Json::Json(int value) : Json(wrap(nlohmann::json(value))) {}
Json::Json(bool value) : Json(wrap(nlohmann::json(value))) {}
Json::Json(const std::string& value) : Json(wrap(nlohmann::json(value))) {}
// A null char pointer becomes an empty string, not a JSON null.
Json::Json(const char* value) : Json(wrap(nlohmann::json(std::string(value ? value : "")))) {}

// Copies each element's subtree into a new tree, so the result does not depend on the trees the
// elements came from. Elements without a node become JSON null.
Json::Json(const array& values) {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& v : values) j.push_back(v._node ? *v._node : nlohmann::json());
    *this = wrap(std::move(j));
}

Json::Json(const object& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v._node ? *v._node : nlohmann::json();
    *this = wrap(std::move(j));
}

// Callers must look at err to tell a failure from the valid text "null": both give a null value,
// but only failure fills err.
Json Json::parse(std::string_view text, std::string& err) noexcept {
    err.clear();
    try {
        // Must run before the parser, whose recursion would already have used up the stack on very
        // deep input.
        if (tooDeep(text)) {
            err = "nesting deeper than 200";
            return {};
        }
        // nlohmann's lexer takes a NUL byte for the end of input and would accept what precedes
        // it; JSON allows none anywhere (not even raw inside a string).
        if (auto nul = text.find('\0'); nul != std::string_view::npos) {
            err = "unexpected NUL byte at offset " + std::to_string(nul);
            return {};
        }
        // The last arguments mean no callback, errors thrown as exceptions, and comments refused.
        return wrap(nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false));
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (!what.empty() && what[0] == '[') {
            std::size_t close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
        }
        err = what;
    } catch (const std::exception& e) { err = e.what(); }
    return {};
}

// The library's three number kinds become one NUMBER; a handle without a node and a JSON null both
// read as NUL.
Json::Type Json::type() const noexcept {
    if (!_node) return Type::NUL;
    switch (_node->type()) {
    case nlohmann::json::value_t::boolean: return Type::BOOL;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return Type::NUMBER;
    case nlohmann::json::value_t::string: return Type::STRING;
    case nlohmann::json::value_t::array: return Type::ARRAY;
    case nlohmann::json::value_t::object: return Type::OBJECT;
    default: return Type::NUL;
    }
}

// get_ptr gives null when the node holds another kind, so each line is a type test. Strings are
// not converted: "5" reads as 0. Integers beyond 2^53 may be rounded.
double Json::number_value() const noexcept {
    if (!_node) return 0.0;
    if (auto* i = _node->get_ptr<const nlohmann::json::number_integer_t*>()) return static_cast<double>(*i);
    if (auto* u = _node->get_ptr<const nlohmann::json::number_unsigned_t*>()) return static_cast<double>(*u);
    if (auto* d = _node->get_ptr<const nlohmann::json::number_float_t*>()) return *d;
    return 0.0;
}

// Limits rather than wraps: 5000000000 reads as INT_MAX, and fractions are cut towards zero.
int Json::int_value() const noexcept {
    if (!_node) return 0;
    if (auto* i = _node->get_ptr<const nlohmann::json::number_integer_t*>()) {
        if (*i > INT_MAX) return INT_MAX;
        if (*i < INT_MIN) return INT_MIN;
        return static_cast<int>(*i);
    }
    if (auto* u = _node->get_ptr<const nlohmann::json::number_unsigned_t*>())
        return *u > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(*u);
    if (auto* d = _node->get_ptr<const nlohmann::json::number_float_t*>()) return saturate(*d);
    return 0;
}

// Only a JSON true counts; the number 1 reads as false.
bool Json::bool_value() const noexcept {
    if (!_node) return false;
    const bool* b = _node->get_ptr<const bool*>();
    return b && *b;
}

// The reference points into the shared tree, so copy the string if it must outlive the last handle
// to that tree.
const std::string& Json::string_value() const noexcept {
    if (!_node) return kEmptyString;
    const std::string* s = _node->get_ptr<const std::string*>();
    return s ? *s : kEmptyString;
}

// Builds a new vector on each call, though its handles point into the existing tree; keep the
// result when looping by index.
Json::array Json::array_items() const {
    array out;
    if (_node && _node->is_array()) {
        out.reserve(_node->size());
        for (const auto& e : *_node) out.push_back(Json(_root, &e));
    }
    return out;
}

Json::object Json::object_items() const {
    object out;
    if (_node && _node->is_object())
        for (auto it = _node->begin(); it != _node->end(); ++it) out.emplace(it.key(), Json(_root, &it.value()));
    return out;
}

// A missing key and a non-object both give null, so lookups can be chained, as in j["a"]["b"],
// without checks between.
Json Json::operator[](const std::string& key) const noexcept {
    if (!_node || !_node->is_object()) return {};
    auto it = _node->find(key);
    if (it == _node->end()) return {};
    return Json(_root, &*it);
}

Json Json::operator[](std::size_t index) const noexcept {
    // The library does not check an index on a const array, so the range test has to come first.
    if (!_node || !_node->is_array() || index >= _node->size()) return {};
    return Json(_root, &(*_node)[index]);
}

std::string Json::dump() const {
    std::string out;
    if (!_node) out = "null";
    else dumpValue(*_node, out);
    return out;
}

bool Json::operator==(const Json& other) const noexcept {
    // Settles the null cases first, so the comparison below has two nodes to follow.
    if (is_null() || other.is_null()) return is_null() && other.is_null();
    return *_node == *other._node;
}

}  // namespace engine
