// A small read-mostly JSON value with forgiving accessors, over nlohmann-json.
//
// Reads never fail: a read of the wrong type gives 0, 0.0, false, "" or an empty container; a
// missing member, an index past the end, or [] on a non-container gives null, so chains such as
// j["a"]["b"][3].string_value() end in "" or 0. int_value() of a real truncates toward zero and
// saturates at the 32-bit range (NaN gives 0); integers beyond 32 bits saturate too.
//
// parse(): on failure the result is null and err holds the first error (no exception escapes).
// Nesting deeper than 200, comments, leading zeros, invalid UTF-8 and a NUL byte anywhere (the
// whole text counts, not what precedes a NUL) are errors; a duplicate key keeps the last value.
//
// dump(): objects with keys sorted and ", " / ": " separators ({"k": 1, "k2": [1, 2]}); integers
// as integers, reals with %.17g, non-finite reals as null; strings escape \\ \" \b \f \n \r \t and
// other bytes below 0x20 as \u00XX, every other byte is copied as it is (so invalid UTF-8 in a
// string built in code is dumped unchanged, never thrown about).
//
// A Json is an immutable handle: copies share the parsed tree (thread-safe to read).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Json {
public:
    enum class Type { NUL, NUMBER, BOOL, STRING, ARRAY, OBJECT };
    using array = std::vector<Json>;
    using object = std::map<std::string, Json>;

    Json() noexcept;  // null
    Json(std::nullptr_t) noexcept;
    Json(double value);
    Json(int value);
    Json(bool value);
    Json(const std::string& value);
    Json(const char* value);
    Json(const array& values);
    Json(const object& values);

    static Json parse(std::string_view text, std::string& err) noexcept;
    static constexpr int kMaxDepth = 200;

    Type type() const noexcept;
    bool is_null() const noexcept { return type() == Type::NUL; }
    bool is_number() const noexcept { return type() == Type::NUMBER; }
    bool is_bool() const noexcept { return type() == Type::BOOL; }
    bool is_string() const noexcept { return type() == Type::STRING; }
    bool is_array() const noexcept { return type() == Type::ARRAY; }
    bool is_object() const noexcept { return type() == Type::OBJECT; }

    double number_value() const noexcept;
    int int_value() const noexcept;
    bool bool_value() const noexcept;
    const std::string& string_value() const noexcept;
    array array_items() const;
    object object_items() const;

    Json operator[](const std::string& key) const noexcept;
    Json operator[](std::size_t index) const noexcept;

    std::string dump() const;

    bool operator==(const Json& other) const noexcept;
    bool operator!=(const Json& other) const noexcept { return !(*this == other); }

private:
    Json(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node) noexcept;
    static Json wrap(nlohmann::json&& value);

    std::shared_ptr<const nlohmann::json> _root;  // keeps the tree alive
    const nlohmann::json* _node = nullptr;        // null pointer reads as the JSON null
};

}  // namespace engine
