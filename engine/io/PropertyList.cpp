#include "engine/io/PropertyList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isBlank(const char* s) {
    for (; *s; ++s)
        if (!isBlankChar(*s)) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Length of the valid UTF-8 sequence at s (lead byte >= 0x80), or 0 when invalid.
std::size_t utf8Length(const unsigned char* s, const unsigned char* end) {
    unsigned char c = s[0];
    std::size_t n;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
    else return 0;
    if (static_cast<std::size_t>(end - s) < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return n;
}

// Appends XML character data to out: line ends normalised, entities decoded (when asked),
// UTF-8 and control characters checked. Returns "" or the reason it failed.
std::string decodeText(std::string_view in, std::string& out, bool entities) {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = s + in.size();
    while (s < end) {
        const unsigned char* run = s;
        while (s < end && *s >= 0x20 && *s < 0x80 && *s != '&') ++s;
        if (s > run) out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(s - run));
        if (s >= end) break;
        unsigned char c = *s;
        if (c == '&' && entities) {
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
                std::uint32_t cp = 0;
                bool hex = name[1] == 'x';
                std::string_view digits = name.substr(hex ? 2 : 1);
                auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
                // XML 1.0 characters only: no control characters but tab and line ends.
                bool control = cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r';
                if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || control ||
                    cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    return "invalid character reference &" + std::string(name) + ";";
                appendUtf8(out, cp);
            } else {
                return "unknown entity &" + std::string(name) + ";";
            }
            s = semi + 1;
        } else if (c == '&') {
            out.push_back('&');
            ++s;
        } else if (c == '\r') {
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
            std::size_t n = utf8Length(s, end);
            if (n == 0) return "invalid UTF-8 in text";
            out.append(reinterpret_cast<const char*>(s), n);
            s += n;
        }
    }
    return {};
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool decodeBase64(std::string_view in, std::string& out) {
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : in) {
        if (isBlankChar(c)) continue;
        if (c == '=') {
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

bool isDate(std::string_view s) {
    static constexpr char shape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (s.size() != sizeof shape - 1) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (shape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i]) return false;
    }
    return true;
}

class Reader {
public:
    Reader(std::string_view text, const std::string& source) : _text(text), _source(source) {}

    Value run() {
        pugi::xml_document doc;
        const unsigned opts = pugi::parse_cdata | pugi::parse_ws_pcdata;
        pugi::xml_parse_result res = doc.load_buffer(_text.data(), _text.size(), opts, pugi::encoding_utf8);
        if (!res) {
            report(res.offset, std::string("XML error: ") + res.description());
            return {};
        }
        pugi::xml_node plist;
        for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            if (plist) return fail(n, "more than one root element");
            plist = n;
        }
        if (!plist) return fail(doc, "no <plist> element");
        if (std::strcmp(plist.name(), "plist") != 0)
            return fail(plist, std::string("root element is <") + plist.name() + ">, expected <plist>");
        pugi::xml_node value;
        for (pugi::xml_node n = plist.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_element) {
                if (value) return fail(n, "more than one value in <plist>");
                value = n;
            } else if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) && !isBlank(n.value())) {
                return fail(n, "unexpected text in <plist>");
            }
        }
        if (!value) return fail(plist, "empty <plist>");
        const char* name = value.name();
        if (std::strcmp(name, "dict") != 0 && std::strcmp(name, "array") != 0)
            return fail(value, std::string("root is <") + name + ">, expected <dict> or <array>");
        Value out;
        if (!read(value, 1, out)) return {};
        return out;
    }

private:
    Value fail(const pugi::xml_node& n, const std::string& what) {
        report(n.offset_debug(), what);
        return {};
    }

    void report(std::ptrdiff_t offset, const std::string& what) {
        if (offset < 0) offset = 0;
        auto upto = static_cast<std::size_t>(std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(_text.size())));
        long line = 1 + std::count(_text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(upto), '\n');
        log("%s:%ld: %s", _source.c_str(), line, what.c_str());
    }

    bool error(const pugi::xml_node& n, const std::string& what) {
        report(n.offset_debug(), what);
        return false;
    }

    // The character data of a leaf element (text, CDATA; comments were dropped by the parser).
    bool text(const pugi::xml_node& n, std::string& out) {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            pugi::xml_node_type t = c.type();
            if (t == pugi::node_pcdata || t == pugi::node_cdata) {
                std::string why = decodeText(c.value(), out, t == pugi::node_pcdata);
                if (!why.empty()) return error(c, why + " in <" + n.name() + ">");
            } else if (t == pugi::node_element) {
                return error(c, std::string("unexpected <") + c.name() + "> inside <" + n.name() + ">");
            }
        }
        return true;
    }

    bool read(const pugi::xml_node& n, int depth, Value& out) {
        if (depth > PropertyList::kMaxDepth) return error(n, "nesting deeper than 512");
        const char* name = n.name();
        switch (name[0]) {
        case 'd':
            if (std::strcmp(name, "dict") == 0) return readDict(n, depth, out);
            if (std::strcmp(name, "date") == 0) {
                std::string s;
                if (!text(n, s)) return false;
                std::string_view t = trim(s);
                if (!isDate(t)) return error(n, "expected a date YYYY-MM-DDTHH:MM:SSZ, got \"" + s + "\"");
                out = Value(std::string(t));
                return true;
            }
            if (std::strcmp(name, "data") == 0) {
                std::string s, bytes;
                if (!text(n, s)) return false;
                if (!decodeBase64(s, bytes)) return error(n, "invalid base64 in <data>");
                out = Value(std::move(bytes));
                return true;
            }
            break;
        case 'a':
            if (std::strcmp(name, "array") == 0) return readArray(n, depth, out);
            break;
        case 's':
            if (std::strcmp(name, "string") == 0) {
                std::string s;
                if (!text(n, s)) return false;
                out = Value(std::move(s));
                return true;
            }
            break;
        case 'i':
            if (std::strcmp(name, "integer") == 0) return readInteger(n, out);
            break;
        case 'r':
            if (std::strcmp(name, "real") == 0) return readReal(n, out);
            break;
        case 't':
        case 'f':
            if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
                std::string s;
                if (!text(n, s)) return false;
                if (!trim(s).empty()) return error(n, std::string("unexpected text in <") + name + "/>");
                out = Value(name[0] == 't');
                return true;
            }
            break;
        default: break;
        }
        return error(n, std::string("unknown element <") + name + ">");
    }

    bool readInteger(const pugi::xml_node& n, Value& out) {
        std::string s;
        if (!text(n, s)) return false;
        std::string_view t = trim(s);
        if (!t.empty() && t[0] == '+') t.remove_prefix(1);
        long long v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ptr != t.data() + t.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            return error(n, "expected an integer, got \"" + s + "\"");
        if (r.ec == std::errc::result_out_of_range) return error(n, "integer out of range: \"" + s + "\"");
        if (v >= INT_MIN && v <= INT_MAX)
            out = Value(static_cast<int>(v));
        else
            out = Value(static_cast<double>(v));
        return true;
    }

    bool readReal(const pugi::xml_node& n, Value& out) {
        std::string s;
        if (!text(n, s)) return false;
        std::string_view t = trim(s);
        if (!t.empty() && t[0] == '+') t.remove_prefix(1);
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ptr != t.data() + t.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            return error(n, "expected a real, got \"" + s + "\"");
        if (r.ec == std::errc::result_out_of_range || !std::isfinite(v))
            return error(n, "real out of range: \"" + s + "\"");
        out = Value(v);
        return true;
    }

    bool readDict(const pugi::xml_node& n, int depth, Value& out) {
        std::size_t elements = 0;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) ++elements;
        ValueMap map;
        map.reserve(elements / 2);
        std::string key;
        pugi::xml_node keyNode;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            pugi::xml_node_type t = c.type();
            if (t == pugi::node_pcdata || t == pugi::node_cdata) {
                if (!isBlank(c.value())) return error(c, "unexpected text in <dict>");
                continue;
            }
            if (t != pugi::node_element) continue;
            if (!keyNode) {
                if (std::strcmp(c.name(), "key") != 0)
                    return error(c, std::string("expected <key> in <dict>, got <") + c.name() + ">");
                key.clear();
                if (!text(c, key)) return false;
                keyNode = c;
            } else {
                Value v;
                if (!read(c, depth + 1, v)) return false;
                map.insert_or_assign(std::move(key), std::move(v));
                key = std::string();
                keyNode = pugi::xml_node();
            }
        }
        if (keyNode) return error(keyNode, "key \"" + key + "\" has no value");
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& n, int depth, Value& out) {
        std::size_t elements = 0;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) ++elements;
        ValueVector list;
        list.reserve(elements);
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            pugi::xml_node_type t = c.type();
            if (t == pugi::node_pcdata || t == pugi::node_cdata) {
                if (!isBlank(c.value())) return error(c, "unexpected text in <array>");
                continue;
            }
            if (t != pugi::node_element) continue;
            list.emplace_back();
            if (!read(c, depth + 1, list.back())) return false;
        }
        out = Value(std::move(list));
        return true;
    }

    std::string_view _text;
    const std::string& _source;
};

// Whether XML can carry the string as text (valid UTF-8, no control characters but tab/LF/CR).
bool xmlSafe(const std::string& s) {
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
        std::uint32_t v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                          static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(digits[(v >> 18) & 63]);
        out.push_back(digits[(v >> 12) & 63]);
        out.push_back(digits[(v >> 6) & 63]);
        out.push_back(digits[v & 63]);
        i += 3;
        col += 4;
        if (col >= 68 && i < bytes.size()) brk();
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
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

class Writer {
public:
    bool write(const Value& v, int indent, std::string& path) {
        out.append(static_cast<std::size_t>(indent), '\t');
        switch (v.getType()) {
        case Value::Type::NONE:
            log("PropertyList: cannot write the null value at %s", path.empty() ? "(root)" : path.c_str());
            return false;
        case Value::Type::BOOLEAN: out += v.asBool() ? "<true/>\n" : "<false/>\n"; return true;
        case Value::Type::INTEGER: out += "<integer>" + std::to_string(v.asInt()) + "</integer>\n"; return true;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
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
            std::vector<const ValueMap::value_type*> entries;
            entries.reserve(m.size());
            for (const auto& e : m) entries.push_back(&e);
            std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            out += "<dict>\n";
            for (const auto* e : entries) {
                std::size_t mark = path.size();
                path += path.empty() ? e->first : "." + e->first;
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
    return std::move(v.asValueMap());
}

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
    if (!w.write(root, 0, path)) return {};
    w.out += "</plist>\n";
    return std::move(w.out);
}

}  // namespace engine
