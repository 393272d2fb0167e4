/*
 * Turns XML property lists into Value trees and back. Parsing is one forward pass: a Reader moves
 * a cursor over the caller's text, and readValue and the container readers call each other
 * recursively, leaving the cursor just behind each element they finish. The first problem is
 * logged with source name and line, then unwinds as false until run() returns a default Value.
 * Scalar readers share one scratch string, and arrays collect their items in lists kept per depth.
 * Writing walks the tree recursively into one growing string, with a path carried along for
 * messages; strings that XML cannot carry go out as base64.
 */
#include "engine/io/PropertyList.h"
#include "engine/base/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Character classes, one table lookup per byte in the hot loops.
enum : std::uint8_t { kBlank = 1, kPlain = 2, kNameStart = 4, kNameChar = 8 };
// Built at compile time. A byte may belong to several classes: a letter is plain, a name start and
// a name char, while '-' is plain and a name char only, so it can continue a name but not begin
// one.
constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        std::uint8_t v = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') v |= kBlank;
        // Tab, LF and CR are left out on purpose: decodeText must stop at a CR to normalise it,
        // and plainSpan admits tab and LF by itself.
        if (c >= 0x20 && c < 0x80 && c != '&' && c != '<') v |= kPlain;
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Non-ASCII bytes count as name bytes: names are compared, never interpreted.
        if (letter || c == '_' || c == ':' || c >= 0x80) v |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') v |= kNameChar;
        t[c] = v;
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> kClasses = makeClasses();
// The cast matters where char is signed: byte 0xC3 would otherwise become a negative index.
inline bool is(char c, std::uint8_t cls) { return (kClasses[static_cast<unsigned char>(c)] & cls) != 0; }

bool isBlankChar(char c) { return is(c, kBlank); }

// Returns a view into the argument's storage, so the result lasts only as long as the string it
// was cut from, and only until that string is changed.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

// The engine:: qualifier is needed: an unqualified call would find this wrapper first and recurse
// without end.
void appendUtf8(std::string& out, std::uint32_t cp) { engine::appendUtf8(out, static_cast<char32_t>(cp)); }

// Length of the valid UTF-8 sequence at s (lead byte >= 0x80), or 0 when invalid.
std::size_t utf8Length(const unsigned char* s, const unsigned char* end) {
    // The lead byte fixes the length and gives the top bits, and each continuation byte adds six
    // more. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC and the result is 3.
    unsigned char c = s[0];
    std::size_t n;
    std::uint32_t cp;
    // C0 and C1 are excluded because they could only encode values below 0x80, so two-byte forms
    // need no overlong test further down.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else return 0;
    // Must come before the loop, which reads s[1] to s[n - 1].
    if (static_cast<std::size_t>(end - s) < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // Rejects values written with more bytes than they need (E0 80 80) and values past the last
    // code point (F4 90 80 80 gives 0x110000).
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    // Surrogate halves are not characters in UTF-8; ED A0 80 would give 0xD800.
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return n;
}

// Appends XML character data to out: line ends normalised, entities decoded (when asked),
// UTF-8 and control characters checked. Returns "" or the reason it failed.
std::string decodeText(std::string_view in, std::string& out, bool entities) {
    // Text is appended, so the caller clears out first if it wants only this piece. On failure out
    // keeps whatever was decoded before the bad byte.
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = s + in.size();
    while (s < end) {
        // Plain bytes are gathered into a run and copied with one append; only the byte that ends
        // the run goes through the branches below.
        const unsigned char* run = s;
        while (s < end && (kClasses[*s] & kPlain)) ++s;
        if (s > run) out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(s - run));
        if (s >= end) break;
        unsigned char c = *s;
        if (c == '&' && entities) {
            // The search for ';' is bounded, so a stray '&' in a long text is not paired with a
            // distant semicolon. Names of up to 11 bytes fit, enough for "#x10FFFF"; a longer one
            // is reported as a bare '&'.
            const unsigned char* semi = s + 1;
            while (semi < end && semi - s < 12 && *semi != ';') ++semi;
            if (semi >= end || *semi != ';') return "bare '&' (write &amp;)";
            std::string_view name(reinterpret_cast<const char*>(s + 1), static_cast<std::size_t>(semi - s - 1));
            if (name == "amp") out.push_back('&');
            else if (name == "lt") out.push_back('<');
            else if (name == "gt") out.push_back('>');
            else if (name == "quot") out.push_back('"');
            else if (name == "apos") out.push_back('\'');
            else if (name.size() > 1 && name[0] == '#') {
                // For "&#x20AC;" name is "#x20AC", digits is "20AC" and cp becomes 0x20AC. Only a
                // lower-case 'x' selects base 16.
                std::uint32_t cp = 0;
                bool hex = name[1] == 'x';
                std::string_view digits = name.substr(hex ? 2 : 1);
                auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
                // XML 1.0 characters only: no control characters but tab and line ends.
                bool control = cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r';
                // from_chars stops at the first non-digit without an error, so r.ptr must also
                // have reached the end: "&#12a;" fails here. "&#0;" fails as a control character.
                if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || control ||
                    cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    return "invalid character reference &" + std::string(name) + ";";
                appendUtf8(out, cp);
            } else {
                return "unknown entity &" + std::string(name) + ";";
            }
            s = semi + 1;
        } else if (c == '&' || c == '<') {
            // A '&' gets here only when entities is false, that is, from CDATA. A '<' also comes
            // only from CDATA, because readText cuts ordinary text at the next '<'.
            out.push_back(static_cast<char>(c));
            ++s;
        } else if (c == '\r') {
            // CR LF and a lone CR both become one LF. A CR written as "&#13;" took the entity
            // branch and stays a CR, which escapeInto relies on.
            out.push_back('\n');
            ++s;
            if (s < end && *s == '\n') ++s;
        } else if (c == '\n' || c == '\t') {
            out.push_back(static_cast<char>(c));
            ++s;
        } else if (c < 0x20) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "control character U+%04X in text", c);
            return buf;
        } else {
            // Only bytes of 0x80 and above are left at this point, as utf8Length requires of its
            // lead byte.
            std::size_t n = utf8Length(s, end);
            if (n == 0) return "invalid UTF-8 in text";
            out.append(reinterpret_cast<const char*>(s), n);
            s += n;
        }
    }
    return {};
}

// Gives 0 to 63, or -1 for anything outside the alphabet. Blanks and '=' also give -1, so
// decodeBase64 handles them before calling this.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Digits are shifted into acc, and a byte is taken whenever 8 or more bits are waiting. "TWE=" has
// digits 19, 22, 4: after the second, 12 bits give 'M' and leave 4; after the third, 10 bits give
// 'a' and leave 2. Old bits overflowing the top of acc do no harm, since only the low ones are
// read.
bool decodeBase64(std::string_view in, std::string& out) {
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : in) {
        if (isBlankChar(c)) continue;
        if (c == '=') {
            // After the first '=' only blanks and more '=' may follow. Their number is not
            // checked, so "TWE" and "TWE=" decode alike.
            padding = true;
            continue;
        }
        int d = base64Digit(c);
        if (d < 0 || padding) return false;
        acc = (acc << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return bits < 6;  // a lone trailing digit cannot be a whole byte
}

// Compares the shape only, not the calendar: each 'd' stands for one digit and every other
// character must match exactly, so month 99 passes.
bool isDate(std::string_view s) {
    static constexpr char shape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (s.size() != sizeof shape - 1) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (shape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i]) return false;
    }
    return true;
}

// A single pass over the bytes straight into Values: the XML that property lists use (prolog,
// elements with attributes, character data, entities, CDATA, comments, processing instructions)
// and nothing more. No DTD is read, so no entity can be defined.
class Reader {
public:
    // Nothing is copied: the text must outlive the Reader, and so must the source name, which is
    // held by reference. The cursor only moves forward, so one Reader serves one run().
    Reader(std::string_view text, const std::string& source)
        : _begin(text.data()), _p(text.data()), _end(text.data() + text.size()), _source(source) {}

    Value run() {
        // A byte order mark is not a blank, so if it were left in place it would be reported as
        // text before the root element.
        if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
        if (!skipProlog()) return {};
        if (_p >= _end) return failAt(_p, "XML error: no <plist> element");
        if (*_p != '<') return failAt(_p, "XML error: text before the root element");
        const char* rootAt = _p;
        ++_p;
        std::string_view name = readName();
        if (name.empty()) return failAt(rootAt, "XML error: malformed start tag");
        if (name != "plist") return failAt(rootAt, "root element is <" + std::string(name) + ">, expected <plist>");
        bool empty = false;
        if (!finishStartTag(rootAt, empty)) return {};
        if (empty) return failAt(rootAt, "empty <plist>");
        Value out;
        bool have = false;
        for (;;) {
            if (!skipBlankAndMisc("<plist>")) return {};
            if (_p >= _end) return failAt(_p, "XML error: unexpected end of file inside <plist>");
            // skipBlankAndMisc returns true only at the end of input or at a '<' with at least one
            // byte after it. With the end ruled out above, _p[1] can be read; the container
            // readers depend on the same rule.
            if (_p[1] == '/') {
                const char* at = _p;
                if (!readEndTag(at, "plist")) return {};
                break;
            }
            if (have) return failAt(_p, "more than one value in <plist>");
            const char* at = _p;
            // The root container is at depth 1, so exactly kMaxDepth containers may be nested.
            if (!readValue(1, out)) return {};
            // A scalar root is parsed in full before it is refused, so a fault inside it is
            // reported in preference to this message.
            if (out.getType() != Value::Type::MAP && out.getType() != Value::Type::VECTOR) {
                std::string what = describe(out);
                return failAt(at, "root is <" + what + ">, expected <dict> or <array>");
            }
            have = true;
        }
        if (!have) return failAt(rootAt, "empty <plist>");
        // After the root: only blanks, comments and processing instructions.
        for (;;) {
            while (_p < _end && isBlankChar(*_p)) ++_p;
            if (_p >= _end) break;
            if (startsWith("<!--")) {
                if (!skipPast(_p, "-->", "comment")) return {};
            } else if (startsWith("<?")) {
                if (!skipPast(_p, "?>", "processing instruction")) return {};
            } else if (*_p == '<') {
                return failAt(_p, "more than one root element");
            } else {
                return failAt(_p, "XML error: text after the root element");
            }
        }
        return out;
    }

private:
    // Names a scalar by its stored type, not by its tag: a <date> or <data> root is called
    // "string", and an <integer> beyond 32 bits is called "real".
    static std::string describe(const Value& v) {
        switch (v.getType()) {
        case Value::Type::BOOLEAN: return v.asBool() ? "true" : "false";
        case Value::Type::INTEGER: return "integer";
        case Value::Type::DOUBLE: return "real";
        default: return "string";
        }
    }

    // The length is compared first, so a short tail near _end is not read past.
    bool startsWith(const char* lit) const {
        std::size_t n = std::strlen(lit);
        return static_cast<std::size_t>(_end - _p) >= n && std::memcmp(_p, lit, n) == 0;
    }

    // Differs from error() only in its return type, which lets functions returning Value and
    // functions returning bool log and leave in one statement. Callers must return at once, or a
    // second message could follow.
    Value failAt(const char* at, const std::string& what) {
        report(at, what);
        return {};
    }

    bool error(const char* at, const std::string& what) {
        report(at, what);
        return false;
    }

    void report(const char* at, const std::string& what) {
        if (at > _end) at = _end;
        long line = 1 + std::count(_begin, at, '\n');
        log("%s:%ld: %s", _source.c_str(), line, what.c_str());
    }

    // Moves past the next occurrence of close, which ends a construct that starts at 'from'.
    bool skipPast(const char* from, const char* close, const char* what) {
        std::string_view rest(_p, static_cast<std::size_t>(_end - _p));
        // The cursor must be at the construct's opening. The search starts behind its first two
        // characters, so the '?' of "<?>" cannot serve as both opening and closing.
        std::size_t at = rest.find(close, 2);
        if (at == std::string_view::npos) return error(from, std::string("XML error: unterminated ") + what);
        _p += at + std::strlen(close);
        return true;
    }

    // The XML declaration, comments, processing instructions and the DOCTYPE before the root.
    bool skipProlog() {
        for (;;) {
            while (_p < _end && isBlankChar(*_p)) ++_p;
            if (startsWith("<?")) {
                if (!skipPast(_p, "?>", "processing instruction")) return false;
            } else if (startsWith("<!--")) {
                if (!skipPast(_p, "-->", "comment")) return false;
            } else if (startsWith("<!DOCTYPE")) {
                const char* at = _p;
                _p += 9;
                // Above zero while inside the internal subset, where '>' ends a single declaration
                // and not the DOCTYPE. Everything in the subset is skipped.
                int brackets = 0;
                for (;;) {
                    if (_p >= _end) return error(at, "XML error: unterminated DOCTYPE");
                    char c = *_p++;
                    // Quoted literals are jumped over whole, so a '>' or a bracket inside one does
                    // not count.
                    if (c == '"' || c == '\'') {
                        const char* q =
                            static_cast<const char*>(std::memchr(_p, c, static_cast<std::size_t>(_end - _p)));
                        if (!q) return error(at, "XML error: unterminated DOCTYPE");
                        _p = q + 1;
                    } else if (c == '[') {
                        ++brackets;
                    } else if (c == ']') {
                        --brackets;
                    } else if (c == '>' && brackets <= 0) {
                        break;
                    }
                }
            } else {
                // Anything else, including the end of input, is left for run() to judge.
                return true;
            }
        }
    }

    static bool nameStart(char c) { return is(c, kNameStart); }
    static bool nameChar(char c) { return is(c, kNameChar); }

    // The result is a view into the input text, so it stays usable while the cursor moves on and
    // nested values are read. An empty result means no name starts here, and the cursor has not
    // moved.
    std::string_view readName() {
        const char* s = _p;
        if (_p >= _end || !nameStart(*_p)) return {};
        while (_p < _end && nameChar(*_p)) ++_p;
        return {s, static_cast<std::size_t>(_p - s)};
    }

    // After the name of a start tag: attributes (ignored), then '>' or "/>".
    bool finishStartTag(const char* at, bool& empty) {
        // A tag without attributes or blanks is the usual case and skips the loop, which would
        // give the same result.
        if (_p < _end && *_p == '>') {
            ++_p;
            empty = false;
            return true;
        }
        for (;;) {
            while (_p < _end && isBlankChar(*_p)) ++_p;
            if (_p >= _end) return error(at, "XML error: unterminated start tag");
            if (*_p == '>') {
                ++_p;
                empty = false;
                return true;
            }
            if (*_p == '/') {
                if (_end - _p < 2 || _p[1] != '>') return error(at, "XML error: malformed start tag");
                _p += 2;
                empty = true;
                return true;
            }
            // The name is read only to move past it and to prove there is one.
            if (readName().empty()) return error(at, "XML error: malformed attribute");
            while (_p < _end && isBlankChar(*_p)) ++_p;
            if (_p >= _end || *_p != '=') return error(at, "XML error: attribute without a value");
            ++_p;
            while (_p < _end && isBlankChar(*_p)) ++_p;
            if (_p >= _end || (*_p != '"' && *_p != '\'')) return error(at, "XML error: unquoted attribute value");
            char q = *_p++;
            const char* close = static_cast<const char*>(std::memchr(_p, q, static_cast<std::size_t>(_end - _p)));
            if (!close) return error(at, "XML error: unterminated attribute value");
            // XML forbids a raw '<' in an attribute value. The test also catches a missing closing
            // quote when the next quote lies in a later tag.
            if (std::memchr(_p, '<', static_cast<std::size_t>(close - _p)))
                return error(at, "XML error: '<' in an attribute value");
            _p = close + 1;
        }
    }

    // At "</": reads the end tag, which must close 'name'.
    bool readEndTag(const char* at, std::string_view name) {
        std::size_t n = name.size();
        // Tries the exact form "</name>" first, which is n + 3 bytes long: 6 for "</key>". The
        // path below also accepts blanks before '>' and learns the actual name for the message.
        if (static_cast<std::size_t>(_end - _p) >= n + 3 && std::memcmp(_p + 2, name.data(), n) == 0 &&
            _p[n + 2] == '>') {
            _p += n + 3;
            return true;
        }
        // Skips "</", which every caller has already seen at the cursor.
        _p += 2;
        std::string_view got = readName();
        while (_p < _end && isBlankChar(*_p)) ++_p;
        if (_p >= _end) return error(at, "XML error: unexpected end of file in an end tag");
        if (*_p != '>' || got.empty()) return error(at, "XML error: malformed end tag");
        ++_p;
        if (got != name)
            return error(at, "XML error: </" + std::string(got) + "> does not close <" + std::string(name) + ">");
        return true;
    }

    // Between elements of a container: blanks, comments, processing instructions. Stops at the
    // next '<' of an element or end tag (or the end of input).
    bool skipBlankAndMisc(const char* container) {
        for (;;) {
            while (_p < _end && isBlankChar(*_p)) ++_p;
            if (_p >= _end) return true;
            if (*_p != '<') return error(_p, std::string("unexpected text in ") + container);
            // Elements and end tags leave here before the string comparisons below, which only
            // "<!" and "<?" need.
            if (_end - _p >= 2 && _p[1] != '!' && _p[1] != '?') return true;
            if (startsWith("<!--")) {
                if (!skipPast(_p, "-->", "comment")) return false;
            } else if (startsWith("<?")) {
                if (!skipPast(_p, "?>", "processing instruction")) return false;
            } else if (startsWith("<![CDATA[")) {
                const char* at = _p;
                if (!skipPast(_p, "]]>", "CDATA section")) return false;
                // The 12 is the 9 bytes of "<![CDATA[" plus the 3 of "]]>". A section holding
                // nothing but blanks counts as blank space between elements.
                std::string_view inner(at + 9, static_cast<std::size_t>(_p - at - 12));
                if (!trim(inner).empty()) return error(at, std::string("unexpected text in ") + container);
            } else if (_end - _p < 2) {
                return error(_p, "XML error: unexpected end of file");
            } else {
                // Some other "<!" construct: the caller then finds no name after '<' and reports a
                // malformed start tag.
                return true;
            }
        }
    }

    // Whether [s, e) is ASCII text that needs no decoding: no '&', no CR, no control characters
    // but tab and LF. Eight bytes at a time; a word with anything unusual is looked at bytewise.
    static bool plainSpan(const char* s, const char* e) {
        // Each test leaves the high bit set in a byte that matches. XOR turns '&' into 0, and
        // subtracting 1 from 0 borrows into the high bit; likewise tab, 0x09 - 0x20, gives 0xE9. A
        // borrow can also flag a neighbouring byte, so a hit only means the word needs the
        // bytewise check.
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        while (e - s >= 8) {
            // memcpy because s need not be aligned. Byte order does not matter, as the word is
            // only asked whether some byte is unusual.
            std::uint64_t w;
            std::memcpy(&w, s, 8);
            std::uint64_t amp = w ^ (ones * '&');
            bool unusual = (w & highs) || ((amp - ones) & ~amp & highs) || ((w - ones * 0x20) & ~w & highs);
            if (unusual) {
                for (int i = 0; i < 8; ++i)
                    if (!is(s[i], kPlain) && s[i] != '\t' && s[i] != '\n') return false;
            }
            s += 8;
        }
        // The last 0 to 7 bytes, too few for a word.
        for (; s < e; ++s)
            if (!is(*s, kPlain) && *s != '\t' && *s != '\n') return false;
        return true;
    }

    // Text that is plain ASCII up to its end tag, the common case, taken in one copy.
    bool readPlainText(const char* at, std::string_view name, std::string& out) {
        // The shortcut applies when the next '<' opens an end tag and nothing before it needs
        // decoding. Otherwise nothing has been consumed, and readText starts again from the same
        // place.
        const char* lt = static_cast<const char*>(std::memchr(_p, '<', static_cast<std::size_t>(_end - _p)));
        if (lt && _end - lt >= 2 && lt[1] == '/' && plainSpan(_p, lt)) {
            out.assign(_p, static_cast<std::size_t>(lt - _p));
            _p = lt;
            return readEndTag(_p, name);
        }
        // readText appends, so whatever the caller left in out must go first.
        out.clear();
        return readText(at, name, out);
    }

    // The character data of <name> up to its end tag, appended to out.
    bool readText(const char* at, std::string_view name, std::string& out) {
        // Each round takes the text up to the next '<' and then the construct found there, so text
        // around comments is joined: "a<!--x-->b" gives "ab". Only the end tag ends the loop with
        // success.
        for (;;) {
            const char* lt = static_cast<const char*>(std::memchr(_p, '<', static_cast<std::size_t>(_end - _p)));
            if (!lt) return error(at, "XML error: unexpected end of file inside <" + std::string(name) + ">");
            if (lt > _p) {
                std::string why = decodeText(std::string_view(_p, static_cast<std::size_t>(lt - _p)), out, true);
                // The cursor has not yet moved over this piece, so the message gives the line
                // where the piece begins, not that of the bad byte.
                if (!why.empty()) return error(_p, why + " in <" + std::string(name) + ">");
            }
            _p = lt;
            if (_end - _p >= 2 && _p[1] == '/') return readEndTag(_p, name);
            if (_end - _p >= 2 && _p[1] != '!' && _p[1] != '?') {
                const char* el = _p;
                ++_p;
                std::string_view inner = readName();
                if (inner.empty()) return error(el, "XML error: malformed tag");
                return error(el, "unexpected <" + std::string(inner) + "> inside <" + std::string(name) + ">");
            }
            if (startsWith("<![CDATA[")) {
                const char* cdata = _p;
                if (!skipPast(_p, "]]>", "CDATA section")) return false;
                // For "<![CDATA[a&b]]>", 15 bytes long, this takes 3 bytes from offset 9. Entities
                // stay undecoded, so '&' is literal, but line ends are still normalised.
                std::string why =
                    decodeText(std::string_view(cdata + 9, static_cast<std::size_t>(_p - cdata - 12)), out, false);
                if (!why.empty()) return error(cdata, why + " in <" + std::string(name) + ">");
            } else if (startsWith("<!--")) {
                if (!skipPast(_p, "-->", "comment")) return false;
            } else if (startsWith("<?")) {
                if (!skipPast(_p, "?>", "processing instruction")) return false;
            } else {
                const char* el = _p;
                ++_p;
                std::string_view inner = readName();
                if (inner.empty()) return error(el, "XML error: malformed tag");
                return error(el, "unexpected <" + std::string(inner) + "> inside <" + std::string(name) + ">");
            }
        }
    }

    // At '<' of a value element.
    bool readValue(int depth, Value& out) {
        const char* at = _p;
        ++_p;
        std::string_view name = readName();
        if (name.empty()) return error(at, "XML error: malformed start tag");
        bool empty = false;
        if (!finishStartTag(at, empty)) return false;
        // The first letter narrows the choice to one or two names, and the full name is still
        // compared. name is not empty here, so name[0] exists.
        switch (name[0]) {
        case 'd':
            if (name == "dict") return readDict(at, depth, empty, out);
            if (name == "date") {
                _scratch.clear();
                if (!empty && !readText(at, name, _scratch)) return false;
                // t points into _scratch, so it is copied into the Value before the next scalar
                // clears that buffer. The date lives on as a plain string, and the Writer emits it
                // as <string>.
                std::string_view t = trim(_scratch);
                if (!isDate(t)) return error(at, "expected a date YYYY-MM-DDTHH:MM:SSZ, got \"" + _scratch + "\"");
                out = Value(std::string(t));
                return true;
            }
            if (name == "data") {
                _scratch.clear();
                if (!empty && !readText(at, name, _scratch)) return false;
                // The bytes become an ordinary string Value with no mark of their origin: the
                // Writer uses <data> again only if they cannot stand as XML text.
                std::string bytes;
                if (!decodeBase64(_scratch, bytes)) return error(at, "invalid base64 in <data>");
                out = Value(std::move(bytes));
                return true;
            }
            break;
        case 'a':
            if (name == "array") return readArray(at, depth, empty, out);
            break;
        case 's':
            if (name == "string") {
                // String text is kept exactly, blanks included, unlike the trimmed numbers and
                // dates. It has its own buffer because it is moved into the Value.
                std::string text;
                if (!empty && !readPlainText(at, name, text)) return false;
                out = Value(std::move(text));
                return true;
            }
            break;
        case 'i':
            if (name == "integer") return readInteger(at, empty, out);
            break;
        case 'r':
            if (name == "real") return readReal(at, empty, out);
            break;
        case 't':
        case 'f':
            if (name == "true" || name == "false") {
                // Both "<true/>" and "<true></true>" are accepted, with blanks or comments between
                // the tags.
                _scratch.clear();
                if (!empty && !readText(at, name, _scratch)) return false;
                if (!trim(_scratch).empty()) return error(at, "unexpected text in <" + std::string(name) + "/>");
                out = Value(name[0] == 't');
                return true;
            }
            break;
        default: break;
        }
        return error(at, "unknown element <" + std::string(name) + ">");
    }

    bool readInteger(const char* at, bool empty, Value& out) {
        _scratch.clear();
        if (!empty && !readText(at, "integer", _scratch)) return false;
        std::string_view t = trim(_scratch);
        // from_chars accepts a leading '-' but not a '+'.
        if (!t.empty() && t[0] == '+') t.remove_prefix(1);
        long long v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // On overflow from_chars still moves past all the digits, so 99999999999999999999 passes
        // this test and gets the range message below, while "12x" fails here.
        if (t.empty() || r.ptr != t.data() + t.size() ||
            (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            return error(at, "expected an integer, got \"" + _scratch + "\"");
        if (r.ec == std::errc::result_out_of_range) return error(at, "integer out of range: \"" + _scratch + "\"");
        // The stored type depends on size: 2147483647 stays an int, 2147483648 becomes a double.
        // Above 2^53 a double cannot hold every integer, so 9007199254740993 is stored as
        // 9007199254740992.
        if (v >= INT_MIN && v <= INT_MAX) out = Value(static_cast<int>(v));
        else out = Value(static_cast<double>(v));
        return true;
    }

    bool readReal(const char* at, bool empty, Value& out) {
        _scratch.clear();
        if (!empty && !readText(at, "real", _scratch)) return false;
        std::string_view t = trim(_scratch);
        if (!t.empty() && t[0] == '+') t.remove_prefix(1);
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ptr != t.data() + t.size() ||
            (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            return error(at, "expected a real, got \"" + _scratch + "\"");
        // from_chars also accepts "inf" and "nan" as numbers; the isfinite test turns them away.
        if (r.ec == std::errc::result_out_of_range || !std::isfinite(v))
            return error(at, "real out of range: \"" + _scratch + "\"");
        out = Value(v);
        return true;
    }

    // The items of the array being read at one depth. Nested arrays use the next entries, so their
    // items do not mix, and the storage is reused by later arrays at the same depth.
    struct Level {
        std::vector<Value> items;
    };
    // The reference holds only until a deeper call grows _levels, which may move the entries. That
    // is why readArray asks for its level again after each readValue.
    Level& level(int depth) {
        if (_levels.size() <= static_cast<std::size_t>(depth)) _levels.resize(static_cast<std::size_t>(depth) + 1);
        return _levels[static_cast<std::size_t>(depth)];
    }

    bool readDict(const char* at, int depth, bool empty, Value& out) {
        // Checked on entry, before any child is read, which bounds the recursion. An empty
        // container is counted too.
        if (depth > PropertyList::kMaxDepth) return error(at, "nesting deeper than 512");
        if (empty) {
            out = Value(ValueMap{});
            return true;
        }
        ValueMap map;
        for (;;) {
            if (!skipBlankAndMisc("<dict>")) return false;
            if (_p >= _end) return error(at, "XML error: unexpected end of file inside <dict>");
            if (_p[1] == '/') {
                if (!readEndTag(_p, "dict")) return false;
                break;
            }
            const char* keyAt = _p;
            ++_p;
            std::string_view tag = readName();
            if (tag.empty()) return error(keyAt, "XML error: malformed start tag");
            if (tag != "key") return error(keyAt, "expected <key> in <dict>, got <" + std::string(tag) + ">");
            bool emptyKey = false;
            if (!finishStartTag(keyAt, emptyKey)) return false;
            std::string key;
            // The key is not trimmed, so " a" and "a" are different keys, and <key/> gives the
            // empty key.
            if (!emptyKey && !readPlainText(keyAt, "key", key)) return false;
            if (!skipBlankAndMisc("<dict>")) return false;
            // An end tag here means the dict closed right after a key.
            if (_p >= _end || _p[1] == '/') return error(keyAt, "key \"" + key + "\" has no value");
            Value v;
            if (!readValue(depth + 1, v)) return false;
            map.insert_or_assign(std::move(key), std::move(v));  // a repeated key keeps the last value
        }
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const char* at, int depth, bool empty, Value& out) {
        if (depth > PropertyList::kMaxDepth) return error(at, "nesting deeper than 512");
        if (empty) {
            out = Value(ValueVector{});
            return true;
        }
        level(depth).items.clear();
        for (;;) {
            if (!skipBlankAndMisc("<array>")) return false;
            if (_p >= _end) return error(at, "XML error: unexpected end of file inside <array>");
            if (_p[1] == '/') {
                if (!readEndTag(_p, "array")) return false;
                break;
            }
            Value v;
            if (!readValue(depth + 1, v)) return false;
            level(depth).items.push_back(std::move(v));
        }
        // Holding the reference is fine from here on, since no further value is read before the
        // function returns.
        Level& done = level(depth);
        // The items are moved into a list of their own, and the level's vector keeps its storage
        // for the next array.
        ValueVector list(std::make_move_iterator(done.items.begin()), std::make_move_iterator(done.items.end()));
        done.items.clear();
        out = Value(std::move(list));
        return true;
    }

    // Kept only so that report() can count lines from the start.
    const char* _begin;
    const char* _p;
    const char* _end;
    const std::string& _source;
    // Shared by the scalar readers other than <string>. Each clears it first and is done with it
    // before another value is read, so no container may keep anything here across a readValue
    // call.
    std::string _scratch;
    std::vector<Level> _levels;
};

// Whether XML can carry the string as text (valid UTF-8, no control characters but tab/LF/CR).
bool xmlSafe(const std::string& s) {
    // Has to accept no more than decodeText does: a string passed here is written as text and must
    // be readable again. The string "\x01" fails and goes out as <data>.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++p;
        } else {
            std::size_t n = utf8Length(p, end);
            if (n == 0) return false;
            p += n;
        }
    }
    return true;
}

// Expects text that passed xmlSafe. '>' is escaped so that "]]>" cannot appear in the output, and
// CR because the Reader would turn a raw one into LF. Quotes can stay, as this output goes only
// into element text.
void escapeInto(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out.push_back(c);
        }
    }
}

// indent is the depth of the digit lines; the last line break is followed by one tab fewer, to
// line up </data> with its opening tag.
void base64Into(std::string& out, const std::string& bytes, int indent) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    std::size_t col = 0;
    auto brk = [&] {
        out.push_back('\n');
        out.append(static_cast<std::size_t>(indent), '\t');
        col = 0;
    };
    brk();
    while (i + 3 <= bytes.size()) {
        // Three bytes make 24 bits, cut into four 6-bit digits: "Man" is 0x4D616E, giving 19, 22,
        // 5, 46, or "TWFu".
        std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(digits[(v >> 18) & 63]);
        out.push_back(digits[(v >> 12) & 63]);
        out.push_back(digits[(v >> 6) & 63]);
        out.push_back(digits[v & 63]);
        i += 3;
        col += 4;
        // A line holds 17 groups, 68 digits for 51 bytes. No break is made when the bytes are used
        // up, which avoids an empty last line.
        if (col >= 68 && i < bytes.size()) brk();
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes count as zero and '=' fills the group to four: the single byte 'M'
        // gives digits 19 and 16, so "TQ==".
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16);
        if (rest == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]) << 8);
        out.push_back(digits[(v >> 18) & 63]);
        out.push_back(digits[(v >> 12) & 63]);
        out.push_back(rest == 2 ? digits[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    out.push_back('\n');
    out.append(static_cast<std::size_t>(indent > 0 ? indent - 1 : 0), '\t');
}

// Appends to out as it walks the tree. After a false return out holds a partial document, which
// PropertyList::write discards.
class Writer {
public:
    // path is one buffer shared by the whole recursion. Each container adds its step, such as
    // ".name" or "[2]", and cuts back to the remembered length once the child is written, giving
    // paths like levels[2].name. On failure it is left as it is, since writing stops.
    bool write(const Value& v, int indent, std::string& path) {
        out.append(static_cast<std::size_t>(indent), '\t');
        switch (v.getType()) {
        // A null anywhere makes the whole write fail; it is not skipped.
        case Value::Type::NONE:
            log("PropertyList: cannot write the null value at %s", path.empty() ? "(root)" : path.c_str());
            return false;
        case Value::Type::BOOLEAN: out += v.asBool() ? "<true/>\n" : "<false/>\n"; return true;
        case Value::Type::INTEGER: out += "<integer>" + std::to_string(v.asInt()) + "</integer>\n"; return true;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            // The Reader refuses such numbers, so writing one would produce a document that cannot
            // be read back.
            if (!std::isfinite(v.asDouble())) {
                log("PropertyList: cannot write the non-finite real at %s", path.empty() ? "(root)" : path.c_str());
                return false;
            }
            out += "<real>" + v.asString() + "</real>\n";
            return true;
        case Value::Type::STRING: {
            const std::string& s = v.asString();
            if (xmlSafe(s)) {
                out += "<string>";
                escapeInto(out, s);
                out += "</string>\n";
            } else {
                out += "<data>";
                base64Into(out, s, indent + 1);
                out += "</data>\n";
            }
            return true;
        }
        case Value::Type::MAP: {
            const ValueMap& m = v.asValueMap();
            if (m.empty()) {
                out += "<dict/>\n";
                return true;
            }
            // Sorting makes the output independent of the map's own iteration order. Pointers
            // avoid copying the values and hold because the map is not changed meanwhile.
            std::vector<const ValueMap::value_type*> entries;
            entries.reserve(m.size());
            for (const auto& e : m) entries.push_back(&e);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            out += "<dict>\n";
            for (const auto* e : entries) {
                std::size_t mark = path.size();
                path += path.empty() ? e->first : "." + e->first;
                // Keys have no base64 form to fall back on, unlike string values. The key was
                // added to path first so that the message can name it.
                if (!xmlSafe(e->first)) {
                    log("PropertyList: cannot write the key at %s: not valid UTF-8 text", path.c_str());
                    return false;
                }
                out.append(static_cast<std::size_t>(indent + 1), '\t');
                out += "<key>";
                escapeInto(out, e->first);
                out += "</key>\n";
                if (!write(e->second, indent + 1, path)) return false;
                path.resize(mark);
            }
            out.append(static_cast<std::size_t>(indent), '\t');
            out += "</dict>\n";
            return true;
        }
        case Value::Type::VECTOR: {
            const ValueVector& l = v.asValueVector();
            if (l.empty()) {
                out += "<array/>\n";
                return true;
            }
            out += "<array>\n";
            for (std::size_t i = 0; i < l.size(); ++i) {
                std::size_t mark = path.size();
                path += "[" + std::to_string(i) + "]";
                if (!write(l[i], indent + 1, path)) return false;
                path.resize(mark);
            }
            out.append(static_cast<std::size_t>(indent), '\t');
            out += "</array>\n";
            return true;
        }
        }
        return false;
    }
    std::string out;
};

}  // namespace

// The Reader borrows both arguments only for this one expression. Any failure has been logged by
// the time the default Value comes back.
Value PropertyList::parse(std::string_view text, const std::string& sourceName) {
    return Reader(text, sourceName).run();
}

ValueMap PropertyList::readMap(std::string_view text, const std::string& sourceName) {
    Value v = parse(text, sourceName);
    if (v.getType() == Value::Type::VECTOR) {
        log("%s:1: expected a <dict> root, got <array>", sourceName.c_str());
        return {};
    }
    if (v.getType() != Value::Type::MAP) return {};
    // v is local and about to go away, so its map may be moved from.
    return std::move(v.asValueMap());
}

// The counterpart of readMap. An empty result can mean an empty <array> or a failure; only the log
// tells them apart.
ValueVector PropertyList::readVector(std::string_view text, const std::string& sourceName) {
    Value v = parse(text, sourceName);
    if (v.getType() == Value::Type::MAP) {
        log("%s:1: expected an <array> root, got <dict>", sourceName.c_str());
        return {};
    }
    if (v.getType() != Value::Type::VECTOR) return {};
    return std::move(v.asValueVector());
}

std::string PropertyList::write(const Value& root) {
    // The same rule the Reader applies to the root, so what is written here can be parsed again.
    if (root.getType() != Value::Type::MAP && root.getType() != Value::Type::VECTOR) {
        log("PropertyList: the root to write must be a map or a list");
        return {};
    }
    Writer w;
    w.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    std::string path;
    // The root stands at indent 0, level with <plist>. On failure the partial text is dropped and
    // "" returned, which cannot be confused with success because a good result has at least the
    // header.
    if (!w.write(root, 0, path)) return {};
    w.out += "</plist>\n";
    // The explicit move is needed because out is a member of w, not a local variable that return
    // would move by itself.
    return std::move(w.out);
}

}  // namespace engine
