/*
 * Turns a parsed tree of blocks back into text by recursion. write starts writeBlock on the root
 * at depth 0, and child blocks are appended to the same string one level deeper. Keys, values and
 * headers go through token, which quotes strings and leaves words bare.
 */
#include "engine/scenefile/SceneWriter.h"

#include <cstdio>

#include "engine/base/Value.h"

namespace engine {

namespace {

void writeBlock(std::string& out, const SceneBlock& b, int depth) {
    std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    for (const auto& e : b.entries) {
        out += indent + SceneWriter::token(e.key) + " =";
        // The first value follows a space and later ones a comma, so two numbers come out as "key
        // = 10, 20".
        for (std::size_t i = 0; i < e.values.size(); ++i) out += (i ? ", " : " ") + SceneWriter::token(e.values[i]);
        for (const auto& o : e.options) out += " " + o.name.text + " " + SceneWriter::token(o.value);
        out += "\n";
    }
    for (const auto& c : b.blocks) {
        out += indent;
        for (std::size_t i = 0; i < c.header.size(); ++i) out += (i ? " " : "") + SceneWriter::token(c.header[i]);
        out += " {\n";
        writeBlock(out, c, depth + 1);
        out += indent + "}\n";
    }
}

}  // namespace

std::string SceneWriter::token(const SceneToken& t) {
    switch (t.kind) {
    case SceneToken::Kind::Word: return t.text;
    // The source text wins over the number, so "1.50" stays as it was written; formatNumber serves
    // tokens without text.
    case SceneToken::Kind::Number: return t.text.empty() ? formatNumber(t.number) : t.text;
    case SceneToken::Kind::Percent: return (t.text.empty() ? formatNumber(t.number) : t.text) + "%";
    case SceneToken::Kind::String: break;
    }
    std::string out = "\"";
    for (char c : t.text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string SceneWriter::write(const SceneBlock& root) {
    std::string out;
    writeBlock(out, root, 0);
    return out;
}

}  // namespace engine
