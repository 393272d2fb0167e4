// An entry of a Menu: enabled flag, selected look and a callback run when a tap is released on
// it. The callback gets the item. Colour and opacity cascade to its pictures. Main thread only.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);

    void setCallback(Callback callback) { _callback = std::move(callback); }
    // Runs the callback when enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The item's rectangle in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() {
        setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // Tinting or fading an item reaches its pictures.
        setCascadeColorEnabled(true);
        setCascadeOpacityEnabled(true);
    }
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

}  // namespace engine
