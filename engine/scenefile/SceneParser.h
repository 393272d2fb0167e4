// Reads the text of a scene file into its syntax tree (SceneBlock). The language:
//
//   # a comment to the end of the line
//   key = value, value option value     an entry; ";" may end it instead of a line break
//   header words {  ...  }              a block of entries and blocks
//
// Values are numbers (12, -0.5, 1e3), percentages (50%), strings ("text", with \" \\ \n \t and
// \u{hex} escapes; UTF-8, one line) and words (letters, digits, "_", with "." between parts:
// owner.onClose). An entry's key is a word or a number (keyframe times). Line breaks may be
// \n, \r\n or \r; a UTF-8 byte-order mark at the start is skipped.
//
// Bad input never crashes: the first syntax error stops the parse and is returned with its line.
// Text that is not UTF-8, blocks nested deeper than kMaxDepth and texts over kMaxBytes are
// errors too. Thread-safe (no shared state).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/scenefile/SceneBlock.h"

namespace engine {

class SceneParser {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxBytes = 8u << 20;

    struct Result {
        bool ok = false;
        SceneBlock root;    // the file's block (empty header); partial when !ok
        int errorLine = 0;  // 1-based
        std::string error;  // "expected \"=\" or \"{\" after \"Sprite\"", ...
    };

    static Result parse(std::string_view text);
};

}  // namespace engine
