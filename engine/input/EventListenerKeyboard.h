// A keyboard listener, tied to a node: keys go to the front-most listener first, in drawing
// order, as touches do. onKeyPressed answering true consumes the press: no listener behind it
// hears it. A release reaches every listener, so a hold ends wherever it began.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// The keys the game reacts to; the platform layer maps its own codes onto these.
enum class KeyCode { Unknown, Space, Enter, Right, Escape, Ctrl, F11, F12 };

class EventListenerKeyboard : public Ref {
public:
    static EventListenerKeyboard* create();

    // repeat is true for the system's auto-repeat of a held key.
    std::function<bool(KeyCode, bool repeat)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

    Node* getSceneGraphNode() const { return _node; }

private:
    friend class EventDispatcher;
    EventListenerKeyboard() = default;
    bool _registered = false;
    Node* _node = nullptr;
    std::uint64_t _order = 0;
};

}  // namespace engine
