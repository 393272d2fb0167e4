// The variant value the content is passed around in: null, bool, int, float, double, string,
// map and list. Copies are deep.
//
// Conversions (what asX() returns for each stored type):
//
//   stored  | asBool                  | asInt               | asFloat/asDouble | asString
//   --------+-------------------------+---------------------+------------------+------------------
//   null    | false                   | 0                   | 0                | ""
//   bool    | itself                  | 0 or 1              | 0 or 1           | "true" / "false"
//   int     | != 0                    | itself              | itself           | "12"
//   float   | != 0                    | truncated toward 0  | itself           | shortest text that reads back ("0.7")
//   double  | != 0                    | truncated toward 0  | itself           | shortest text that reads back
//   string  | not "", "0", "false"    | leading integer ("12" -> 12, "12.9" -> 12, "abc" -> 0) | leading number | itself
//   map     | false                   | 0                   | 0                | ""
//   list    | false                   | 0                   | 0                | ""
//
// Reals out of the int range saturate to INT_MIN / INT_MAX; NaN reads as 0.
// asValueMap()/asValueVector() return an empty container for any other type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueVector = std::vector<Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type : std::uint8_t { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, MAP, VECTOR };

    static const Value Null;

    Value() noexcept {}
    Value(bool v) noexcept : _type(Type::BOOLEAN) { _u.b = v; }
    Value(int v) noexcept : _type(Type::INTEGER) { _u.i = v; }
    Value(float v) noexcept : _type(Type::FLOAT) { _u.f = v; }
    Value(double v) noexcept : _type(Type::DOUBLE) { _u.d = v; }
    Value(const char* v);
    Value(std::string v);
    Value(std::string_view v) : Value(std::string(v)) {}
    Value(ValueMap v);
    Value(ValueVector v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    ~Value();
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }
    bool isNumber() const { return _type == Type::INTEGER || _type == Type::FLOAT || _type == Type::DOUBLE; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    std::string asString() const;

    // Containers: the const forms return a shared empty container for other types; the
    // mutable forms turn a non-container value into an empty one first.
    const ValueMap& asValueMap() const;
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    ValueVector& asValueVector();

    // Map lookup without inserting: Value::Null when absent or when this is not a map.
    const Value& operator[](const std::string& key) const;
    // List element: Value::Null past the end or when this is not a list.
    const Value& at(std::size_t index) const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    // Debug text (maps with sorted keys), for logs and test failure messages.
    std::string getDescription() const;

private:
    void clear() noexcept;
    void copyFrom(const Value& o);
    void moveFrom(Value&& o) noexcept;

    union U {
        bool b;
        int i;
        float f;
        double d;
        std::string* s;
        ValueMap* m;
        ValueVector* v;
    } _u{};
    Type _type = Type::NONE;
};

// Shortest decimal text that reads back to the same double ("0.7", "12", "1e+20").
std::string formatNumber(double v);

// A key of a map without inserting: Value::Null when absent, so asX() gives the type's empty value.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace engine
