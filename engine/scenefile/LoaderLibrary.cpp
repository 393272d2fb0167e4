/*
 * Maps class names to factories. A new library copies the factories of the built-in kinds, so
 * replacing or erasing one here leaves the kinds and other libraries as they were.
 */
#include "engine/scenefile/LoaderLibrary.h"

#include <algorithm>

#include "engine/scenefile/NodeKind.h"

namespace engine {

LoaderLibrary::LoaderLibrary() {
    for (const NodeKind* k : NodeKind::all()) _factories[k->name] = k->factory;
}

void LoaderLibrary::registerClass(const std::string& name, Factory factory) { _factories[name] = std::move(factory); }

void LoaderLibrary::unregisterClass(const std::string& name) { _factories.erase(name); }

bool LoaderLibrary::hasClass(const std::string& name) const { return _factories.count(name) > 0; }

Node* LoaderLibrary::create(const std::string& name) const {
    auto it = _factories.find(name);
    // A name registered with an empty function gives null like an unknown one, though hasClass
    // still reports it.
    if (it == _factories.end() || !it->second) return nullptr;
    return it->second();
}

std::vector<std::string> LoaderLibrary::classNames() const {
    std::vector<std::string> names;
    for (auto& [n, f] : _factories) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
