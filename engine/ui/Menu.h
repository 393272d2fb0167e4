// A container of menu items that turns taps into item callbacks: the item under the finger is
// selected while the finger stays on it and activated when the finger lifts there. Items are
// its children, placed in the menu's space; the menu's own position is where its origin goes
// (0, 0 unless set) and its content size the visible size.
//
// Only visible, enabled items take a touch (the front-most under the finger). Inside a scroll
// view a drag past its threshold hands the touch to the view and no item fires. A disabled
// menu claims no touch. Claimed touches are swallowed. Colour and opacity cascade to the items.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... I>
    static Menu* create(I*... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Lays the items out in a column / row, centred on the menu's origin, padding apart.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontallyWithPadding(float padding);

    void onEnter() override;
    void onExit() override;

protected:
    Menu();
    ~Menu() override;
    MenuItem* itemForTouch(Touch* touch);
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    bool _enabled = true;
    EventListenerTouchOneByOne* _listener = nullptr;
    RefPtr<MenuItem> _selectedItem;
    template <class T>
    friend EventListenerTouchOneByOne* makeTrackingTouchListener(T* target, const int* trackingId);
    int _trackingId = -1;
    bool _handedOver = false;
};

}  // namespace engine
