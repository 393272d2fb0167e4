// An experience item (a wish stone) on the main game field: dropped by a defeated prey, or
// falling from the top as a present. The player collects it by tapping it (its own button) or by
// swiping over it (the scene calls swipeGet).
//
// A collected item posts Notify::kExpItemGet with a new plain node placed where the item was,
// then removes itself. An item left lying expires (15 s for a present, 20 s for a dropped item,
// counted only while it is shown): it takes the collected tag, fades out in 0.5 s and removes itself.
// Hidden items are paused: they neither expire nor react to taps or swipes.
//
// The scene adds it with the item tag of MainGameContract (dropped and present items at their own
// z-orders), at the position the item starts from. Main thread only.
#pragma once

#include "engine/render/Sprite.h"

namespace engine {
class ControlButton;
}

class ExpItem : public engine::Sprite {
public:
    static constexpr float kPresentLifetime = 15.0f;
    static constexpr float kDroppedLifetime = 20.0f;

    static ExpItem* createItem(bool isPresent);

    void onEnter() override;

    // Collects the item after the scene has given it the collected tag; a hidden item is left as it is.
    void swipeGet();
    // false hides the item and pauses its motion and its expiry; true shows and resumes them.
    void setExpItemVisible(bool visible);
    bool isPresent() const { return _isPresent; }
    engine::ControlButton* getTouchButton() const { return _touchButton; }

    // Where a dropped item lands from start (the prey's position) for two random numbers: to the
    // right or left of it by up to 50 points, 55 lower; near an edge 30 points left of it. The
    // result is kept within the field (half a picture from each side), so it can be collected.
    static engine::Vec2 droppedLanding(const engine::Vec2& start, unsigned r, unsigned rSide, float itemWidth,
                                       float fieldWidth);
    // The band a present lands in: textY as the window's shape gives it.
    static float presentBandY(const engine::Size& window);

    static constexpr const char* kSheet = "ccbResources/MainGame/Menus.plist";
    static constexpr const char* kTexture = "ccbResources/MainGame/Menus.png";

protected:
    ExpItem() = default;
    bool initItem(bool isPresent);

private:
    void runPresentFall();
    void runDrop();
    void updateRemove();
    void onItem();
    void postCollected();

    bool _isPresent = false;
    engine::ControlButton* _touchButton = nullptr;  // a child
};
