/*
 * Turns the tokens of one scene entry into typed values, logging and returning false when they do
 * not fit. The reads stack: byte() goes through integer() and integer() through number(), while
 * vec2(), size(), position() and color() fill locals and write out after the last part has passed,
 * so a failed read leaves the caller's value alone. Options that were asked for are noted in a
 * list, which the builder clears before an entry and checks after it. Members and selectors are
 * passed on to SceneBuild, which resolves them once the tree stands.
 */
#include "engine/scenefile/PropertyContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scenefile/SceneBuild.h"

namespace engine {

std::string describeToken(const SceneToken& t) {
    switch (t.kind) {
    case SceneToken::Kind::String: return "the string \"" + t.text + "\"";
    case SceneToken::Kind::Percent: return t.text + "%";
    case SceneToken::Kind::Number: return t.text;
    case SceneToken::Kind::Word: break;
    }
    return "\"" + t.text + "\"";
}

void PropertyContext::error(int line, const std::string& message) const { _build.error(line, _path, message); }

const std::string& PropertyContext::fileName() const { return _build.fileName(); }

// Checks the number of values against an inclusive range. With min 1 and max 2, an entry of three
// values logs "takes 1 or 2 values, got 3".
bool PropertyContext::count(const SceneEntry& e, std::size_t min, std::size_t max) const {
    std::size_t n = e.values.size();
    if (n >= min && n <= max) return true;
    std::string want = min == max ? std::to_string(min) : std::to_string(min) + " or " + std::to_string(max);
    error(e, "takes " + want + (max == 1 ? " value" : " values") + ", got " + std::to_string(n));
    return false;
}

bool PropertyContext::number(const SceneEntry& e, std::size_t i, float& out) const {
    // An index past the end cannot match a count of i + 1, so count() returns false here and logs
    // how many values were wanted.
    if (i >= e.values.size()) return count(e, i + 1, i + 1);
    const SceneToken& t = e.values[i];
    if (t.kind != SceneToken::Kind::Number) {
        error(e, "expected a number, got " + describeToken(t));
        return false;
    }
    // The bound is tested on the double, before it is narrowed to float. isfinite also turns away
    // NaN, which the comparison alone would let through.
    if (!std::isfinite(t.number) || std::fabs(t.number) > 1e9) {
        error(e, "the number " + t.text + " is out of range");
        return false;
    }
    out = static_cast<float>(t.number);
    return true;
}

bool PropertyContext::integer(const SceneEntry& e, std::size_t i, int& out) const {
    float f = 0;
    if (!number(e, i, f)) return false;
    // number() has checked kind and range, but its float holds 24 bits of precision: 16777217
    // would come back as 16777216. The test and the result therefore use the token's double.
    double v = e.values[i].number;
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        error(e, "expected a whole number, got " + e.values[i].text);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool PropertyContext::byte(const SceneEntry& e, std::size_t i, std::uint8_t& out) const {
    int v = 0;
    if (!integer(e, i, v)) return false;
    if (v < 0 || v > 255) {
        error(e, "expected 0 to 255, got " + e.values[i].text);
        return false;
    }
    out = static_cast<std::uint8_t>(v);
    return true;
}

bool PropertyContext::boolean(const SceneEntry& e, bool& out) const {
    if (!count(e, 1, 1)) return false;
    const SceneToken& t = e.values[0];
    // A quoted "true" is a String token and is refused; isWord accepts bare words.
    if (t.isWord("true") || t.isWord("false")) {
        out = t.text == "true";
        return true;
    }
    error(e, "expected true or false, got " + describeToken(t));
    return false;
}

bool PropertyContext::string(const SceneEntry& e, std::string& out) const {
    if (!count(e, 1, 1)) return false;
    if (e.values[0].kind != SceneToken::Kind::String) {
        error(e, "expected a string in quotes, got " + describeToken(e.values[0]));
        return false;
    }
    out = e.values[0].text;
    return true;
}

bool PropertyContext::word(const SceneEntry& e, std::string& out) const {
    if (!count(e, 1, 1)) return false;
    if (e.values[0].kind != SceneToken::Kind::Word) {
        error(e, "expected a name, got " + describeToken(e.values[0]));
        return false;
    }
    out = e.values[0].text;
    return true;
}

bool PropertyContext::choice(const SceneEntry& e, const std::vector<const char*>& words, int& out) const {
    if (!count(e, 1, 1)) return false;
    const SceneToken& t = e.values[0];
    int i = 0;
    // Collects the words passed over, so when the loop ends without a match it holds the full
    // choice for the message.
    std::string list;
    for (const char* w : words) {
        if (t.isWord(w)) {
            out = i;
            return true;
        }
        list += (i ? ", " : "") + std::string(w);
        ++i;
    }
    error(e, "expected one of " + list + ", got " + describeToken(t));
    return false;
}

bool PropertyContext::vec2(const SceneEntry& e, Vec2& out) const {
    if (!count(e, 2, 2)) return false;
    Vec2 v;
    if (!number(e, 0, v.x) || !number(e, 1, v.y)) return false;
    out = v;
    return true;
}

namespace {

// A number, or a percentage of whole.
bool lengthOf(const PropertyContext& ctx, const SceneEntry& e, std::size_t i, float whole, float& out) {
    // There is no index check here: callers run count(e, 2, 2) first.
    const SceneToken& t = e.values[i];
    if (t.kind == SceneToken::Kind::Percent) {
        if (!std::isfinite(t.number) || std::fabs(t.number) > 1e6) {
            ctx.error(e, "the percentage " + t.text + "% is out of range");
            return false;
        }
        // 50% of a parent 320 wide gives 160.
        out = static_cast<float>(t.number / 100.0 * whole);
        return true;
    }
    return ctx.number(e, i, out);
}

}  // namespace

bool PropertyContext::size(const SceneEntry& e, Size& out) const {
    if (!count(e, 2, 2)) return false;
    Size s;
    if (!lengthOf(*this, e, 0, _parentSize.width, s.width) || !lengthOf(*this, e, 1, _parentSize.height, s.height))
        return false;
    // The sign is tested on the resolved lengths, so -10% of a parent 200 wide fails as -20. Zero
    // is accepted.
    if (s.width < 0 || s.height < 0) {
        error(e, "a size cannot be negative");
        return false;
    }
    out = s;
    return true;
}

bool PropertyContext::position(const SceneEntry& e, Vec2& out, Corner fallback, Corner* used) const {
    Corner corner = fallback;
    if (const SceneToken* from = option(e, "from")) {
        // The index found is cast to Corner, so these names must stay in the order of the enum.
        static const char* const names[] = {"bottomLeft", "topLeft", "topRight", "bottomRight", "center"};
        bool found = false;
        for (int i = 0; i < 5; ++i)
            if (from->isWord(names[i])) {
                corner = static_cast<Corner>(i);
                found = true;
            }
        if (!found) {
            error(e,
                  "from: expected bottomLeft, topLeft, topRight, bottomRight or center, got " + describeToken(*from));
            return false;
        }
    }
    if (!count(e, 2, 2)) return false;
    float x = 0, y = 0;
    if (!lengthOf(*this, e, 0, _parentSize.width, x) || !lengthOf(*this, e, 1, _parentSize.height, y)) return false;
    const float w = _parentSize.width, h = _parentSize.height;
    // The result is measured from the bottom left. In a 480 x 320 parent, 10, 20 from topRight
    // gives (470, 300), and 10, 20 from center gives (250, 180).
    switch (corner) {
    case Corner::BottomLeft: out = {x, y}; break;
    case Corner::TopLeft: out = {x, h - y}; break;
    case Corner::TopRight: out = {w - x, h - y}; break;
    case Corner::BottomRight: out = {w - x, y}; break;
    case Corner::Center: out = {w / 2 + x, h / 2 + y}; break;
    }
    if (used) *used = corner;
    return true;
}

bool PropertyContext::color(const SceneEntry& e, Color3B& out) const {
    if (e.values.size() == 1 && e.values[0].kind == SceneToken::Kind::String) {
        const std::string& s = e.values[0].text;
        auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // The length test comes first and keeps the digit loop from starting, so s[1] to s[6]
        // exist when they are read. "#ff8000" gives 255, 128, 0: the middle pair is 8 * 16 + 0.
        bool ok = s.size() == 7 && s[0] == '#';
        int v[6] = {};
        for (int i = 0; ok && i < 6; ++i) ok = (v[i] = hex(s[static_cast<std::size_t>(i) + 1])) >= 0;
        if (!ok) {
            error(e, "expected a colour \"#rrggbb\" or r, g, b, got " + describeToken(e.values[0]));
            return false;
        }
        out = Color3B{static_cast<std::uint8_t>(v[0] * 16 + v[1]), static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                      static_cast<std::uint8_t>(v[4] * 16 + v[5])};
        return true;
    }
    if (e.values.size() != 3) {
        error(e, "expected a colour \"#rrggbb\" or r, g, b");
        return false;
    }
    Color3B c;
    if (!byte(e, 0, c.r) || !byte(e, 1, c.g) || !byte(e, 2, c.b)) return false;
    out = c;
    return true;
}

const SceneToken* PropertyContext::option(const SceneEntry& e, const char* name) const {
    const SceneToken* t = e.option(name);
    // An option is noted when it is present, even if the caller then rejects its value, so a bad
    // value is not logged a second time as unknown.
    if (t && !optionUsed(name)) _usedOptions.emplace_back(name);
    return t;
}

bool PropertyContext::optionUsed(const std::string& name) const {
    return std::find(_usedOptions.begin(), _usedOptions.end(), name) != _usedOptions.end();
}

int& PropertyContext::nodeValue(const char* key, int initial) const { return _build.nodeValue(_node, key, initial); }

void PropertyContext::rememberCorner(Corner corner) const { _build.rememberCorner(_node, corner); }

void PropertyContext::member(const SceneEntry& e) {
    // deferMember() reads values[0] unchecked, so the count has to be settled here.
    if (!count(e, 1, 1)) return;
    _build.deferMember(_node, e, _path);
}

void PropertyContext::selector(const SceneEntry& e, SelectorKind kind, std::function<void(SelectorHandler)> install) {
    // As in member(): without exactly one value the entry is logged and dropped, and install is
    // not kept.
    if (!count(e, 1, 1)) return;
    _build.deferSelector(kind, e, _path, std::move(install));
}

}  // namespace engine
