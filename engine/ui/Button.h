// A picture button of the widget kind: one normal picture, and a touch handler told of every
// phase of a touch that went down on it (began, moved, ended inside, cancelled). It is a Control,
// so it shares the controls' touch rules: a disabled button claims no touch, a point an enclosing
// scroll view clips away is not its own, and once that view takes a drag over the touch is
// cancelled (no "ended").
//
// "ended" is a release inside the button; a release outside is "cancelled". The picture is a
// sprite-frame name, else a picture file; the button takes its size and shows it in its middle.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Control.h"

namespace engine {

class Button : public Control {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // Null (logged) when the picture is neither a cached frame nor a readable file.
    static Button* create(const std::string& normalImage);

    // Replaces the normal picture; false (logged, the old one kept) when it cannot be found.
    bool loadTextureNormal(const std::string& normalImage);
    Sprite* getNormalSprite() const { return _normal.get(); }
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }

protected:
    Button();

private:
    void report(TouchEventType type);

    RefPtr<Sprite> _normal;
    TouchCallback _touchCallback;
};

}  // namespace engine
