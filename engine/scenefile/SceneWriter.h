// Writes a syntax tree back as scene-file text in the canonical layout: four spaces per level,
// a block's entries before its child blocks, one entry per line, comments dropped. Parsing the
// result gives an equal tree (SceneBlock::operator==), so tools can rewrite files safely.
#pragma once

#include <string>

#include "engine/scenefile/SceneBlock.h"

namespace engine {

class SceneWriter {
public:
    // root is a file's block (its header is ignored).
    static std::string write(const SceneBlock& root);
    // One token as it is written: words and numbers as they are, strings quoted and escaped.
    static std::string token(const SceneToken& t);
};

}  // namespace engine
