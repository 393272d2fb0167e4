// The node kinds a scene file can name ("Sprite dialogBase { ... }"): the built-in classes of the
// engine, each with the properties it takes. A custom class of the game is built as a kind too
// ("class = GeneralDialog" inside a Layer block): its factory comes from the reader's loader
// library, its properties are those of its kind and the kinds above it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scenefile/PropertyContext.h"
#include "engine/scenefile/SceneBlock.h"

namespace engine {

class Node;

class NodeKind {
public:
    using Factory = std::function<Node*()>;
    // Applies one property; false when the key is not one of this kind's own (the reader then
    // asks the kind above it).
    using Apply = std::function<bool(Node*, const SceneEntry&, PropertyContext&)>;
    using IsA = std::function<bool(const Node*)>;

    std::string name;
    const NodeKind* base = nullptr;
    Factory factory;  // the built-in class (autoreleased)
    IsA isA;
    Apply apply;
    std::vector<std::string> properties;  // for "unknown property" messages and docs

    // The built-in kind named name, or null.
    static const NodeKind* find(const std::string& name);
    static std::vector<const NodeKind*> all();
    // Applies e through this kind and the kinds above it; false when none takes the key.
    bool applyProperty(Node* node, const SceneEntry& e, PropertyContext& ctx) const;
    // Whether this kind is `other` or lies below it.
    bool isKindOf(const NodeKind* other) const;

    // Registration of the kinds (NodeKinds.cpp, UiKinds.cpp).
    static void add(NodeKind kind, const std::string& baseName);
};

}  // namespace engine
