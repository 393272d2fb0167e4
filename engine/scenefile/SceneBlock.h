// The syntax tree of a scene file: blocks of entries, every token with the line it came from.
//
// A block has a header (its words before "{"), entries ("key = value, value option value") and
// child blocks. The file itself is a block with an empty header. What the blocks mean (nodes,
// timelines, tracks) is the reader's business; see docs/scene-format.md.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct SceneToken {
    enum class Kind { Word, String, Number, Percent };
    Kind kind = Kind::Word;
    // Word: the word; String: the text with escapes resolved; Number and Percent: the source text
    // of the number (without the "%").
    std::string text;
    double number = 0;  // Number and Percent
    int line = 0;

    bool isWord(const char* w) const { return kind == Kind::Word && text == w; }
    bool operator==(const SceneToken& o) const {
        return kind == o.kind && text == o.text && number == o.number;  // lines do not count
    }
};

struct SceneOption {
    SceneToken name;  // a word
    SceneToken value;
    bool operator==(const SceneOption& o) const { return name == o.name && value == o.value; }
};

struct SceneEntry {
    SceneToken key;  // a word, or a number (a time in a timeline)
    std::vector<SceneToken> values;
    std::vector<SceneOption> options;
    int line = 0;

    // The option's value, or null when the entry has no such option.
    const SceneToken* option(const char* name) const {
        for (const auto& o : options)
            if (o.name.text == name) return &o.value;
        return nullptr;
    }
    bool operator==(const SceneEntry& o) const { return key == o.key && values == o.values && options == o.options; }
};

struct SceneBlock {
    std::vector<SceneToken> header;
    std::vector<SceneEntry> entries;
    std::vector<SceneBlock> blocks;
    int line = 0;

    bool operator==(const SceneBlock& o) const {
        return header == o.header && entries == o.entries && blocks == o.blocks;
    }
};

}  // namespace engine
