/*
 * Turns scene text into a tree of blocks in three stages. parse() first rejects text that is too
 * large, not UTF-8 or holds a NUL; then Parser pulls lexemes from Lexer one at a time and builds
 * blocks by recursive descent, deciding each step from the single lexeme in _cur. The first
 * failure in either class sets a line and a message, and every caller passes false straight up to
 * run(), which copies them into the Result.
 */
#include "engine/scenefile/SceneParser.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// token has meaning only when type is Token. line is where the lexeme starts, so a Newline carries
// the number of the line it ends.
struct Lexeme {
    enum class Type { Token, Newline, Open, Close, Equals, Comma, End };
    Type type = Type::End;
    SceneToken token;
    int line = 0;
};

// Splits the text into lexemes on demand. It keeps a view, not a copy, so the text must outlive
// it.
class Lexer {
public:
    explicit Lexer(std::string_view text) : _s(text) {
        // The mark is skipped only here; the same bytes later, outside quotes, are an unexpected
        // character.
        if (_s.substr(0, 3) == "\xEF\xBB\xBF") _i = 3;
    }

    // Returns false only for a lexical error. The end of the text is a normal End lexeme, and
    // asking again gives End again.
    bool next(Lexeme& out) {
        for (;;) {
            if (_i >= _s.size()) {
                out = {Lexeme::Type::End, {}, _line};
                return true;
            }
            char c = _s[_i];
            if (c == ' ' || c == '\t') {
                ++_i;
                continue;
            }
            // Stops in front of the line break, so a comment after an entry still leaves the
            // Newline that ends it.
            if (c == '#') {
                while (_i < _s.size() && _s[_i] != '\n' && _s[_i] != '\r') ++_i;
                continue;
            }
            out.type = Lexeme::Type::End;
            out.line = _line;
            if (c == '\n' || c == '\r') {
                ++_i;
                // Takes \r\n as one break, so the line count rises by one and not two.
                if (c == '\r' && _i < _s.size() && _s[_i] == '\n') ++_i;
                ++_line;
                out.type = Lexeme::Type::Newline;
                return true;
            }
            switch (c) {
            // A ";" yields the same lexeme as a line break but leaves _line alone, so the parser
            // needs no rule of its own for it.
            case ';':
                ++_i;
                out.type = Lexeme::Type::Newline;
                return true;
            case '{':
                ++_i;
                out.type = Lexeme::Type::Open;
                return true;
            case '}':
                ++_i;
                out.type = Lexeme::Type::Close;
                return true;
            case '=':
                ++_i;
                out.type = Lexeme::Type::Equals;
                return true;
            case ',':
                ++_i;
                out.type = Lexeme::Type::Comma;
                return true;
            default: break;
            }
            out.type = Lexeme::Type::Token;
            out.token.line = _line;
            // The caller passes the same Lexeme again and may have moved its token away, so the
            // fields are reset before a scanner fills them.
            out.token.number = 0;
            out.token.text.clear();
            if (c == '"') return string(out.token);
            // A sign or dot starts a number only when a digit or dot follows: "-5", ".5" and "-.5"
            // do, a lone "-" falls through to the unexpected-character error.
            if (isDigit(c) || ((c == '-' || c == '+' || c == '.') && _i + 1 < _s.size() &&
                               (isDigit(_s[_i + 1]) || _s[_i + 1] == '.')))
                return number(out.token);
            if (isWordStart(c)) return word(out.token);
            // The cast is needed because char may be signed, which would make bytes from 0x80 up
            // negative.
            if (static_cast<unsigned char>(c) >= 0x80)
                return fail("unexpected character outside a string (text belongs in quotes)");
            std::string msg = "unexpected character \"";
            msg += c;
            msg += "\"";
            return fail(msg);
        }
    }

    const std::string& error() const { return _error; }
    int line() const { return _line; }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool isWordChar(char c) { return isWordStart(c) || isDigit(c); }

    bool fail(std::string msg) {
        _error = std::move(msg);
        return false;
    }

    bool word(SceneToken& t) {
        std::size_t start = _i;
        for (;;) {
            while (_i < _s.size() && isWordChar(_s[_i])) ++_i;
            // A dot joins two parts only if a letter or "_" follows, so "owner.onClose" is one
            // word. "owner." and "owner.1" stop before the dot and fail below.
            if (_i + 1 < _s.size() && _s[_i] == '.' && isWordStart(_s[_i + 1])) {
                ++_i;
                continue;
            }
            break;
        }
        t.kind = SceneToken::Kind::Word;
        t.text.assign(_s.substr(start, _i - start));
        if (_i < _s.size() && _s[_i] == '.') return fail("bad word \"" + t.text + ".\"");
        return true;
    }

    // Finds the extent of the number by hand, then lets from_chars convert exactly that range. The
    // order matters: text keeps the spelling without any "%", and the checks on the following
    // character come last.
    bool number(SceneToken& t) {
        std::size_t start = _i;
        if (_s[_i] == '-' || _s[_i] == '+') ++_i;
        while (_i < _s.size() && isDigit(_s[_i])) ++_i;
        if (_i < _s.size() && _s[_i] == '.') {
            ++_i;
            while (_i < _s.size() && isDigit(_s[_i])) ++_i;
        }
        if (_i < _s.size() && (_s[_i] == 'e' || _s[_i] == 'E')) {
            // An "e" without digits after it is not an exponent, so the position goes back to it.
            // For "2em" the number is "2", and the check at the end then reports "2e...".
            std::size_t save = _i++;
            if (_i < _s.size() && (_s[_i] == '-' || _s[_i] == '+')) ++_i;
            if (_i < _s.size() && isDigit(_s[_i])) {
                while (_i < _s.size() && isDigit(_s[_i])) ++_i;
            } else {
                _i = save;
            }
        }
        std::string_view text = _s.substr(start, _i - start);
        t.text.assign(text);
        // from_chars accepts a leading "-" but not a "+", so the plus is stepped over.
        const char* b = text.data() + (text[0] == '+' ? 1 : 0);
        const char* e = text.data() + text.size();
        double v = 0;
        auto r = std::from_chars(b, e, v);
        // Catches spellings without digits, such as ".", and values outside the range of double,
        // such as 1e999.
        if (r.ec != std::errc() || r.ptr != e) return fail("bad number \"" + t.text + "\"");
        t.number = v;
        t.kind = SceneToken::Kind::Number;
        // The value is not scaled: 50% is stored as 50 with the kind Percent.
        if (_i < _s.size() && _s[_i] == '%') {
            ++_i;
            t.kind = SceneToken::Kind::Percent;
        }
        // Requires a separator after the number, so "12px" or "1.2.3" is an error and not two
        // tokens.
        if (_i < _s.size() && (isWordChar(_s[_i]) || _s[_i] == '.' || _s[_i] == '"'))
            return fail("bad number \"" + t.text + std::string(1, _s[_i]) + "...\" (a unit or a missing separator?)");
        return true;
    }

    // Decodes into a local string, so the token receives its text only once the closing quote is
    // found.
    bool string(SceneToken& t) {
        ++_i;  // opening quote
        std::string out;
        for (;;) {
            // Since a string cannot cross a line break, _line needs no counting in here, and a
            // forgotten quote is reported on its own line.
            if (_i >= _s.size() || _s[_i] == '\n' || _s[_i] == '\r')
                return fail("unterminated string (strings end on their line; write \\n for a line break)");
            char c = _s[_i++];
            if (c == '"') break;
            if (c != '\\') {
                // Bytes of multi-byte characters are copied as they stand; parse() has already
                // checked the whole text as UTF-8.
                out += c;
                continue;
            }
            if (_i >= _s.size()) return fail("unterminated string");
            char e = _s[_i++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (_i >= _s.size() || _s[_i] != '{') return fail("expected \"{\" after \\u (write \\u{e9})");
                ++_i;
                std::uint32_t cp = 0;
                int digits = 0;
                while (_i < _s.size() && _s[_i] != '}') {
                    char h = _s[_i++];
                    int v = (h >= '0' && h <= '9')   ? h - '0'
                            : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                            : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                     : -1;
                    // Six hex digits are at most 24 bits, so cp cannot overflow before the range
                    // check below.
                    if (v < 0 || ++digits > 6) return fail("bad \\u{...} escape");
                    cp = cp * 16 + static_cast<std::uint32_t>(v);
                }
                if (_i >= _s.size() || digits == 0) return fail("bad \\u{...} escape");
                ++_i;
                // Refuses surrogates, values past the last code point, and zero, which keeps NUL
                // out of strings just as parse() keeps it out of the text.
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0)
                    return fail("\\u{...} is not a character");
                appendUtf8(out, cp);
                break;
            }
            default: {
                std::string msg = "unknown escape \"\\";
                msg += e;
                msg += "\"";
                return fail(msg);
            }
            }
        }
        t.kind = SceneToken::Kind::String;
        t.text = std::move(out);
        return true;
    }

    // Expects a code point already checked by the caller; it does no validation itself.
    static void appendUtf8(std::string& s, std::uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two-byte example: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::string_view _s;
    std::size_t _i = 0;
    int _line = 1;
    std::string _error;
};

// The 1-based line of a byte offset (\n, \r\n and \r all end lines).
int lineOf(std::string_view s, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < s.size(); ++i)
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n'))) ++line;
    return line;
}

// The offset of the first byte that is not well-formed UTF-8 (overlongs and surrogates
// included), or npos.
std::size_t firstBadUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        std::uint32_t cp = 0, min = 0;
        // The lead byte gives the number of continuation bytes, its own payload bits, and min, the
        // smallest code point that needs this length.
        if ((c & 0xE0) == 0xC0) n = 1, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) n = 2, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) n = 3, cp = c & 0x07, min = 0x10000;
        else return i;
        for (int k = 1; k <= n; ++k) {
            // A sequence cut off by the end of the text is reported at its lead byte, like the
            // other failures here.
            if (i + k >= s.size()) return i;
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (d & 0x3F);
        }
        // A value under min is an overlong form: 0xC0 0x80 decodes to 0, below 0x80, and is
        // refused.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += static_cast<std::size_t>(n) + 1;
    }
    return std::string_view::npos;
}

// Words a lexeme for "expected ..., got ..." messages. Strings get an inner pair of escaped quotes
// to tell them from words, and a percentage gets back the "%" its text lacks.
std::string describe(const Lexeme& l) {
    switch (l.type) {
    case Lexeme::Type::Newline: return "the end of the line";
    case Lexeme::Type::Open: return "\"{\"";
    case Lexeme::Type::Close: return "\"}\"";
    case Lexeme::Type::Equals: return "\"=\"";
    case Lexeme::Type::Comma: return "\",\"";
    case Lexeme::Type::End: return "the end of the file";
    case Lexeme::Type::Token: break;
    }
    if (l.token.kind == SceneToken::Kind::String) return "\"\\\"" + l.token.text + "\\\"\"";
    return "\"" + l.token.text + (l.token.kind == SceneToken::Kind::Percent ? "%" : "") + "\"";
}

// Each method starts with its first lexeme in _cur and, on success, leaves there the first one it
// did not consume.
class Parser {
public:
    explicit Parser(std::string_view text) : _lex(text) {}

    SceneParser::Result run() {
        SceneParser::Result r;
        r.root.line = 1;
        r.ok = advance() && items(r.root, 0, true);
        // On failure the root keeps the top-level statements completed before the error.
        if (!r.ok) {
            r.errorLine = _errorLine;
            r.error = _error;
        }
        return r;
    }

private:
    bool advance() {
        // A lexer error replaces the parser's own line and message; callers must return at once,
        // as _cur is then only partly filled.
        if (!_lex.next(_cur)) {
            _errorLine = _lex.line();
            _error = _lex.error();
            return false;
        }
        return true;
    }

    bool fail(int line, std::string msg) {
        _errorLine = line;
        _error = std::move(msg);
        return false;
    }

    bool isTokenType(Lexeme::Type t) const { return _cur.type == t; }

    // Items until "}" (inside a block) or the end of the file (top level).
    bool items(SceneBlock& block, int depth, bool topLevel) {
        for (;;) {
            switch (_cur.type) {
            // Blank lines and repeated ";" are skipped here, so empty statements cost nothing.
            case Lexeme::Type::Newline:
                if (!advance()) return false;
                continue;
            case Lexeme::Type::End:
                if (topLevel) return true;
                return fail(_cur.line, "missing \"}\" for the block opened at line " + std::to_string(block.line));
            case Lexeme::Type::Close:
                if (topLevel) return fail(_cur.line, "\"}\" without a block to close");
                // The brace stays in _cur for item(), which opened the block and steps past it.
                return true;
            case Lexeme::Type::Token:
                if (!item(block, depth)) return false;
                continue;
            default: return fail(_cur.line, "expected a key or a block, got " + describe(_cur));
            }
        }
    }

    bool item(SceneBlock& block, int depth) {
        // Moved out because advance() overwrites _cur, while the first token is still needed as
        // key or header and its line for messages.
        Lexeme first = std::move(_cur);
        if (!advance()) return false;
        // One lexeme of lookahead tells the two forms apart: "size = 1" is an entry, "Sprite {" a
        // block.
        if (_cur.type == Lexeme::Type::Equals) return entry(block, first);
        if (first.token.kind != SceneToken::Kind::Word)
            return fail(first.line, "expected \"=\" after " + describe(first));
        SceneBlock child;
        child.line = first.line;
        child.header.push_back(first.token);
        // Only the first header token must be a word; later ones may be strings or numbers. A line
        // break ends the loop, so "{" has to stand on the header's line.
        while (_cur.type == Lexeme::Type::Token) {
            child.header.push_back(std::move(_cur.token));
            if (!advance()) return false;
        }
        if (_cur.type != Lexeme::Type::Open) {
            if (child.header.size() == 1)
                return fail(first.line, "expected \"=\" or \"{\" after " + describe(first) + ", got " + describe(_cur));
            return fail(_cur.line, "expected \"{\" to open the block " + describe(first) + ", got " + describe(_cur));
        }
        // Bounds the recursion between items() and item(). Top-level items have depth 0, so 64
        // nested blocks are accepted and the 65th fails.
        if (depth + 1 > SceneParser::kMaxDepth)
            return fail(_cur.line, "blocks nested deeper than " + std::to_string(SceneParser::kMaxDepth));
        if (!advance()) return false;
        if (!items(child, depth + 1, false)) return false;
        // Consume the closing brace; the statement must end there.
        if (!advance()) return false;
        if (!endOfStatement())
            return fail(_cur.line, "expected the end of the line after \"}\", got " + describe(_cur));
        // Attached only once complete, so a block with an error inside never appears in the tree.
        block.blocks.push_back(std::move(child));
        return true;
    }

    bool endOfStatement() const {
        // "}" counts as an end so that "a { x = 1 }" fits on one line. It is only looked at, not
        // consumed.
        return _cur.type == Lexeme::Type::Newline || _cur.type == Lexeme::Type::End || _cur.type == Lexeme::Type::Close;
    }

    // Reads comma-separated values, then pairs of option name and value. "pos = 10, 50% scale 2"
    // gives the values 10 and 50% and the option scale with the value 2.
    bool entry(SceneBlock& block, Lexeme& key) {
        SceneEntry e;
        e.key = std::move(key.token);
        e.line = key.line;
        if (!advance()) return false;  // past "="
        for (;;) {
            // Also reached after a comma, so a list can neither end with one nor continue on the
            // next line.
            if (_cur.type != Lexeme::Type::Token)
                return fail(_cur.line, "expected a value after " + (e.values.empty() ? std::string("\"=\"") : "\",\"") +
                                           ", got " + describe(_cur));
            e.values.push_back(std::move(_cur.token));
            if (!advance()) return false;
            if (_cur.type != Lexeme::Type::Comma) break;
            if (!advance()) return false;
        }
        while (_cur.type == Lexeme::Type::Token) {
            // Two values without a comma end up here: in "x = 1 2" the 2 is not a word and cannot
            // name an option.
            if (_cur.token.kind != SceneToken::Kind::Word)
                return fail(_cur.line, "expected \",\" or an option name before " + describe(_cur));
            SceneOption o;
            o.name = std::move(_cur.token);
            if (!advance()) return false;
            if (_cur.type != Lexeme::Type::Token)
                return fail(_cur.line,
                            "expected a value for the option \"" + o.name.text + "\", got " + describe(_cur));
            o.value = std::move(_cur.token);
            e.options.push_back(std::move(o));
            if (!advance()) return false;
        }
        // An option takes exactly one value, so a comma after it is refused here.
        if (!endOfStatement()) return fail(_cur.line, "expected the end of the entry, got " + describe(_cur));
        block.entries.push_back(std::move(e));
        return true;
    }

    Lexer _lex;
    Lexeme _cur;
    int _errorLine = 0;
    std::string _error;
};

}  // namespace

SceneParser::Result SceneParser::parse(std::string_view text) {
    // Tested before the scans so that oversized text is not walked; exactly kMaxBytes is still
    // accepted.
    if (text.size() > kMaxBytes) {
        Result r;
        r.errorLine = 1;
        r.error = "the file is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return r;
    }
    std::size_t bad = firstBadUtf8(text);
    if (bad != std::string_view::npos) {
        Result r;
        r.errorLine = lineOf(text, bad);
        r.error = "the text is not UTF-8";
        return r;
    }
    // NUL is valid UTF-8, so the check above lets it through and it needs its own.
    std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        Result r;
        r.errorLine = lineOf(text, nul);
        r.error = "the text holds a NUL byte";
        return r;
    }
    return Parser(text).run();
}

}  // namespace engine
