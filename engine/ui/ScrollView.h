// A view onto a larger container that the finger drags: vertical, horizontal or both, with
// optional bounce, deceleration after a fling, and drawing clipped to the view.
//
// Sizes: the node's own content size is the view size (so its anchor and bounding box are the
// view's); setContentSize() sets the inner container's size, as scroll views conventionally
// do, and getContainerSize() reads it back. Children added with addChild() go into the
// container, in its coordinates (origin at its bottom left).
//
// Content offset: the container's position in the view. It lies between getMinContainerOffset()
// (view size - container size) and (0, 0). Setting the container's size through setContentSize()
// shows its top (vertical, both) and its left (horizontal); resizing the container node itself
// leaves the offset as it is. Without bounce, offsets are kept in range; with
// bounce a drag may pull past the edge (at half speed) and the container springs back.
//
// Touches: only inside the view (clipped children get none). A widget inside the view (button,
// menu) claims its tap first; it hands every move to childTouchMoved(), and once the finger has
// moved more than getTouchThreshold() from where it went down the view takes the touch over and
// the widget cancels its own (no tap fires). A touch on the view's empty part scrolls directly.
//
// Mouse wheel: over the view, a notch moves the content kWheelStep along the scrolling axis
// (vertical first), kept in range, and the view takes the turn; a view that cannot scroll that
// way or whose touch is off lets it go on.
//
// Main thread only.
#pragma once

#include "engine/input/EventListenerMouse.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollView : public Node {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };

    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    Size getViewSize() const { return _contentSize; }
    Node* getContainer() const { return _container; }
    void setContainer(Node* container);
    // The inner container's size (see above).
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;

    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool on) { _bounceable = on; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool on) { _clipping = on; }
    bool isClippingToBounds() const { return _clipping; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return _touchEnabled; }
    float getTouchThreshold() const { return kTouchThreshold; }

    // Animated moves take duration seconds (setContentOffset's animation 0.15 s).
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const { return Vec2::ZERO; }
    bool isDragging() const { return _dragging; }
    bool isDecelerating() const { return _decelerating; }

    // Whether a point (world / design space) lies inside the view.
    bool isTouchInsideView(const Vec2& world) const;
    // The nearest scroll view above node, or null.
    static ScrollView* enclosing(const Node* node);
    // False when some scroll view above node clips the point away.
    static bool isPointVisibleThroughScrollViews(const Node* node, const Vec2& world);

    // Widgets inside the view report their claimed touch here (see above).
    void childTouchBegan(Touch* touch);
    // True once the view has taken the touch over: the widget must cancel its own handling and
    // keep forwarding moved / ended / cancelled.
    bool childTouchMoved(Touch* touch);
    void childTouchEnded(Touch* touch);
    void childTouchCancelled(Touch* touch);

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    ScrollView() = default;
    ~ScrollView() override;

    static constexpr float kTouchThreshold = 10;           // design units before a tap becomes a drag
    static constexpr float kDecelerationPerFrame = 0.95f;  // velocity kept per 1/60 s
    static constexpr float kStopSpeed = 30;                // design units per second
    static constexpr float kBounceDuration = 0.2f;
    static constexpr int kMoveActionTag = 0x5c011;

    bool trackBegan(Touch* touch);
    void trackMoved(Touch* touch);
    void trackEnded();
    void trackCancelled();
    Vec2 clampOffset(const Vec2& offset) const;
    Vec2 restrict(const Vec2& delta) const;
    void decelerate(float dt);
    void relocate();
    void stopMotion();

    Node* _container = nullptr;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _clipping = true;
    bool _touchEnabled = true;
    EventListenerTouchOneByOne* _listener = nullptr;
    RefPtr<EventListenerMouse> _wheel;
    bool wheel(Vec2 at, float notches);

public:
    static constexpr float kWheelStep = 60;

    int _touchId = -1;
    Vec2 _touchStart;
    Vec2 _lastPoint;
    bool _dragging = false;
    bool _decelerating = false;
    Vec2 _velocity;  // design units per second
    double _lastMoveTime = 0;
};

}  // namespace engine
