// What a node kind's property code gets while the reader builds a node: typed reads of an
// entry's values that log what they expected, the place for log lines (file, line, node path),
// and the hand-over of members and selectors, which are bound once the whole tree is built.
//
// Every read returns false after logging "FILE:LINE: PATH: KEY: expected ..., got ..."; the
// caller then leaves the property as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scenefile/SceneBlock.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

class Node;
class SceneBuild;

enum class SelectorKind { Menu, Control };

// The corner of the parent a position is measured from ("from topLeft"), pointing into the
// parent: from topRight, x runs leftwards from the right edge and y downwards from the top.
enum class Corner { BottomLeft, TopLeft, TopRight, BottomRight, Center };

class PropertyContext {
public:
    PropertyContext(SceneBuild& build, Node* node, const std::string& path, const Size& parentSize)
        : _build(build), _node(node), _path(path), _parentSize(parentSize) {}

    void error(int line, const std::string& message) const;
    void error(const SceneEntry& e, const std::string& message) const { error(e.line, e.key.text + ": " + message); }

    const std::string& path() const { return _path; }
    const std::string& fileName() const;
    // The content size of the node's parent (the visible size for a file's root).
    const Size& parentSize() const { return _parentSize; }
    Node* node() const { return _node; }

    // Value counts and typed reads (index i of e.values).
    bool count(const SceneEntry& e, std::size_t min, std::size_t max) const;
    bool number(const SceneEntry& e, std::size_t i, float& out) const;
    bool integer(const SceneEntry& e, std::size_t i, int& out) const;
    bool byte(const SceneEntry& e, std::size_t i, std::uint8_t& out) const;
    bool boolean(const SceneEntry& e, bool& out) const;
    bool string(const SceneEntry& e, std::string& out) const;
    bool word(const SceneEntry& e, std::string& out) const;
    // One of the given words; out is its index.
    bool choice(const SceneEntry& e, const std::vector<const char*>& words, int& out) const;
    bool vec2(const SceneEntry& e, Vec2& out) const;
    // "w, h", each a number or a percentage of the parent's size.
    bool size(const SceneEntry& e, Size& out) const;
    // "x, y" (numbers or percentages of the parent's size) measured from the parent's corner
    // named by the option "from" (fallback when absent); used tells which corner it was.
    bool position(const SceneEntry& e, Vec2& out, Corner fallback = Corner::BottomLeft, Corner* used = nullptr) const;
    // "r, g, b" (0-255) or "#rrggbb".
    bool color(const SceneEntry& e, Color3B& out) const;
    // The value of an option of e (null when absent); the option counts as understood. Options
    // that no read asked for are logged as unknown once the property is applied.
    const SceneToken* option(const SceneEntry& e, const char* name) const;
    bool optionUsed(const std::string& name) const;
    void clearOptions() const { _usedOptions.clear(); }

    // A number kept for the node while its file is built (for properties that depend on each
    // other whatever their order, such as a selector and its events). The reference stays valid
    // until the build ends, so selector installers may capture it.
    int& nodeValue(const char* key, int initial) const;

    // Remembers the corner the node's position is measured from (timeline keyframes of the
    // node's position default to it).
    void rememberCorner(Corner corner) const;

    // "member = NAME" or "member = owner.NAME": bound after the tree is built.
    void member(const SceneEntry& e);
    // "selector = NAME" or "owner.NAME": resolved after the tree is built, then handed to install
    // (not called when nothing takes the name).
    void selector(const SceneEntry& e, SelectorKind kind, std::function<void(SelectorHandler)> install);

private:
    SceneBuild& _build;
    Node* _node;
    std::string _path;
    Size _parentSize;
    mutable std::vector<std::string> _usedOptions;
};

// "12", "\"text\"", "50%", "word": a token as log lines quote it.
std::string describeToken(const SceneToken& t);

}  // namespace engine
