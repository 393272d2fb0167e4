/*
 * Holds the table of node kinds and searches it by name, property and ancestry. The first find or
 * all fills the table through the two register functions. add turns a base name into a pointer at
 * once, so a kind must be added after its base; property and ancestry searches then climb those
 * pointers.
 */
#include "engine/scenefile/NodeKind.h"

#include <memory>

namespace engine {

// Defined beside the kinds they register.
void registerCoreKinds();
void registerUiKinds();

namespace {

// Kinds are held by pointer, so growth of the vector leaves base pointers and earlier results of
// find valid.
std::vector<std::unique_ptr<NodeKind>>& table() {
    static std::vector<std::unique_ptr<NodeKind>> kinds;
    return kinds;
}

void ensureRegistered() {
    static const bool done = [] {
        registerCoreKinds();
        registerUiKinds();
        return true;
    }();
    (void)done;
}

const NodeKind* lookup(const std::string& name) {
    for (auto& k : table())
        if (k->name == name) return k.get();
    return nullptr;
}

}  // namespace

void NodeKind::add(NodeKind kind, const std::string& baseName) {
    // Uses lookup, because find would re-enter the static initialiser in ensureRegistered while it
    // is still running.
    kind.base = baseName.empty() ? nullptr : lookup(baseName);
    table().push_back(std::make_unique<NodeKind>(std::move(kind)));
}

const NodeKind* NodeKind::find(const std::string& name) {
    ensureRegistered();
    return lookup(name);
}

std::vector<const NodeKind*> NodeKind::all() {
    ensureRegistered();
    std::vector<const NodeKind*> out;
    for (auto& k : table()) out.push_back(k.get());
    return out;
}

const NodeProperty* NodeKind::findProperty(const std::string& key) const {
    // Starting at the kind itself lets its own property hide one of the same name higher up.
    for (const NodeKind* k = this; k; k = k->base)
        for (const auto& p : k->properties)
            if (p.name == key) return &p;
    return nullptr;
}

bool NodeKind::applyProperty(Node* node, const SceneEntry& e, PropertyContext& ctx) const {
    const NodeProperty* p = findProperty(e.key.text);
    if (!p) return false;
    if (p->apply) p->apply(node, e, ctx);
    return true;
}

bool NodeKind::isKindOf(const NodeKind* other) const {
    for (const NodeKind* k = this; k; k = k->base)
        if (k == other) return true;
    return false;
}

}  // namespace engine
