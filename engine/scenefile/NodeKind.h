// The node kinds a scene file can name ("Sprite dialogBase { ... }"): the built-in classes of the
// engine, each with the properties it takes. A custom class of the game is built as a kind too
// ("class = GeneralDialog" inside a Layer block): its factory comes from the reader's loader
// library, its properties are those of its kind and the kinds above it.
//
// Each kind declares its own properties once, in one table (NodeKinds.cpp, UiKinds.cpp): name,
// value kind and how it is applied. The reader applies through that table, its "unknown property"
// lines list it, and a test checks docs/scene-format.md against it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scenefile/PropertyContext.h"
#include "engine/scenefile/SceneBlock.h"

namespace engine {

class Node;

// What a property's values are, as authors write them.
enum class ValueKind {
    Flag,      // true / false
    Number,    // one number
    Integer,   // one whole number
    Byte,      // one whole number 0..255
    Text,      // one string
    Choice,    // one word of a fixed list
    Pair,      // x, y
    Size,      // w, h (numbers or percentages of the parent)
    Colour,    // r, g, b or "#rrggbb"
    Position,  // x, y [from CORNER]
    Scale,     // s, or sx, sy
    Rect,      // x, y, w, h
    Picture,   // a sheet frame or a picture file, by name
    File,      // a resource file, by name
    Name,      // NAME or owner.NAME (members, selectors, classes)
    Words,     // a list of words (a button's events)
};

struct NodeProperty {
    // Reads e's values (errors are logged through ctx and leave the node as it was) and sets them.
    using Apply = std::function<void(Node*, const SceneEntry& e, PropertyContext& ctx)>;

    std::string name;
    ValueKind values;
    Apply apply;  // null for "class", which the reader reads before the node is made
};

class NodeKind {
public:
    using Factory = std::function<Node*()>;
    using IsA = std::function<bool(const Node*)>;

    std::string name;
    const NodeKind* base = nullptr;
    Factory factory;  // the built-in class (autoreleased)
    IsA isA;
    std::vector<NodeProperty> properties;  // this kind's own, not those of the kinds above

    // The built-in kind named name, or null.
    static const NodeKind* find(const std::string& name);
    static std::vector<const NodeKind*> all();
    // The property named key of this kind, else of the nearest kind above that has it; or null.
    const NodeProperty* findProperty(const std::string& key) const;
    // Applies e through findProperty; false when no kind takes the key.
    bool applyProperty(Node* node, const SceneEntry& e, PropertyContext& ctx) const;
    // Whether this kind is `other` or lies below it.
    bool isKindOf(const NodeKind* other) const;

    // Registration of the kinds (NodeKinds.cpp, UiKinds.cpp).
    static void add(NodeKind kind, const std::string& baseName);
};

}  // namespace engine
