/*
 * Keeps the declared names in tables and answers the reader's lookups from them. Members sit in a
 * vector in order of declaration, each with a flag that assign() sets and that reportMissing() and
 * wasOffered() read, so those two are meant for after the file's members are bound. Selectors and
 * callbacks are maps in which a later handler replaces an earlier one of the same name.
 */
#include "engine/scenefile/SceneBindings.h"

#include "engine/base/Log.h"

namespace engine {

void SceneBindings::addMember(const std::string& name, const std::string& kind,
                              std::function<bool(Node*, const std::string&)> bind) {
    for (auto& m : _members) {
        if (m.name == name) {  // a later declaration replaces an earlier one
            m.kind = kind;
            m.bind = std::move(bind);
            return;
        }
    }
    _members.push_back({name, kind, std::move(bind), false});
}

void SceneBindings::selector(const std::string& name, SelectorHandler handler) {
    _selectors[name] = std::move(handler);
}

void SceneBindings::callback(const std::string& name, CallbackHandler handler) {
    _callbacks[name] = std::move(handler);
}

bool SceneBindings::assign(const std::string& name, Node* node) {
    for (auto& m : _members) {
        if (m.name != name) continue;
        // Set before bind runs, so a node of the wrong kind still counts as offered and
        // reportMissing() does not log the member again.
        m.offered = true;
        return m.bind(node, name);
    }
    return false;
}

SelectorHandler SceneBindings::findSelector(const std::string& name) const {
    auto it = _selectors.find(name);
    // An empty handler tells the caller that the name is unknown.
    return it == _selectors.end() ? SelectorHandler() : it->second;
}

CallbackHandler SceneBindings::findCallback(const std::string& name) const {
    auto it = _callbacks.find(name);
    return it == _callbacks.end() ? CallbackHandler() : it->second;
}

int SceneBindings::reportMissing(const std::string& who, const std::string& file) const {
    int missing = 0;
    for (const auto& m : _members) {
        if (m.offered) continue;
        log("%s: %s: no member \"%s\" (%s); the steps that use it are skipped", who.c_str(), file.c_str(),
            m.name.c_str(), m.kind.c_str());
        ++missing;
    }
    return missing;
}

bool SceneBindings::wasOffered(const std::string& name) const {
    for (const auto& m : _members)
        if (m.name == name) return m.offered;
    return false;
}

std::vector<std::string> SceneBindings::memberNames() const {
    std::vector<std::string> names;
    for (const auto& m : _members) names.push_back(m.name);
    return names;
}

}  // namespace engine
