/*
 * Scrolls a container node inside a fixed view by changing the container's position. Touches
 * arrive from the view's own listener or from widgets through the childTouch calls, and both feed
 * the same tracking state, keyed by one touch id. A drag moves the container and records a
 * velocity; its release starts a scheduled deceleration or a spring back into range. Range checks
 * go through clampOffset(), and tweens on the container share one action tag, so stopMotion() can
 * halt them before a new movement starts.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView();
    v->init();
    v->Node::setContentSize(viewSize);
    v->setContainer(container ? container : Node::create());
    auto* l = EventListenerTouchOneByOne::create();
    // The view holds its own reference, released in the destructor, so the listener survives being
    // removed in onExit() and can be registered again in onEnter().
    l->retain();
    l->setSwallowTouches(true);
    l->onTouchBegan = [v](Touch* t) { return v->trackBegan(t); };
    l->onTouchMoved = [v](Touch* t) {
        // Once setTouchEnabled(false) has reset the id to -1, the remaining events of that finger
        // fail this test and are ignored.
        if (t->getId() == v->_touchId) v->trackMoved(t);
    };
    l->onTouchEnded = [v](Touch* t) {
        if (t->getId() == v->_touchId) v->trackEnded();
    };
    l->onTouchCancelled = [v](Touch* t) {
        if (t->getId() == v->_touchId) v->trackCancelled();
    };
    v->_listener = l;
    v->autorelease();
    return v;
}

ScrollView::~ScrollView() {
    if (_listener) _listener->release();
}

// The qualified call is needed because this class's setContentSize() resizes the container instead
// of the view.
void ScrollView::setViewSize(const Size& size) { Node::setContentSize(size); }

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    if (_container) Node::removeChild(_container, true);
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    Node::addChild(_container);
    // Passing the container its own size changes no dimension; it is done to place the new
    // container at its top left.
    setContentSize(_container->getContentSize());
}

void ScrollView::setContentSize(const Size& size) {
    if (!_container) {
        Node::setContentSize(size);
        return;
    }
    _container->setContentSize(size);
    // Show the container's top (and left).
    Vec2 min = getMinContainerOffset();
    // With a view 300 high and a container 1000 high, min.y is -700, which puts the container's
    // top edge at the view's top.
    float y = (_direction == Direction::HORIZONTAL) ? 0 : min.y;
    _container->setPosition(Vec2(0, y));
}

Size ScrollView::getContainerSize() const { return _container ? _container->getContentSize() : Size::ZERO; }

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
void ScrollView::addChild(Node* child, int z) {
    // The container itself must become the view's direct child; without the second test it would
    // be added to itself.
    if (_container && child != _container) _container->addChild(child, z);
    else Node::addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    if (_container && child != _container) _container->addChild(child, z, tag);
    else Node::addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    if (_container && child != _container) _container->addChild(child, z, name);
    else Node::addChild(child, z, name);
}

void ScrollView::setTouchEnabled(bool on) {
    _touchEnabled = on;
    // A held touch is dropped at once, and the container returns to range if the drag had pulled
    // it past an edge.
    if (!on && _touchId != -1) trackCancelled();
}

Vec2 ScrollView::getMinContainerOffset() const {
    if (!_container) return Vec2::ZERO;
    Size c = _container->getContentSize();
    // Scale counts: a container 400 wide at scale 2 in a view 300 wide gives 300 - 800 = -500. A
    // positive result means the container is smaller than the view on that axis.
    return Vec2(_contentSize.width - c.width * _container->getScaleX(),
                _contentSize.height - c.height * _container->getScaleY());
}

Vec2 ScrollView::clampOffset(const Vec2& o) const {
    Vec2 min = getMinContainerOffset();
    // A container smaller than the view rests at its top-left position.
    float x = min.x > 0 ? 0 : std::clamp(o.x, min.x, 0.0f);
    // The test also keeps std::clamp's lower bound from exceeding its upper one. A container 150
    // high in a view 200 high rests at y = 50, so the tops line up.
    float y = min.y > 0 ? min.y : std::clamp(o.y, min.y, 0.0f);
    return Vec2(x, y);
}

Vec2 ScrollView::restrict(const Vec2& d) const {
    switch (_direction) {
    case Direction::NONE: return Vec2::ZERO;
    case Direction::HORIZONTAL: return Vec2(d.x, 0);
    case Direction::VERTICAL: return Vec2(0, d.y);
    case Direction::BOTH: return d;
    }
    return d;
}

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2::ZERO; }

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, 0.15f);
        return;
    }
    stopMotion();
    if (_container) _container->setPosition(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopMotion();
    if (!_container) return;
    Vec2 target = _bounceable ? offset : clampOffset(offset);
    // With bounce the target may lie past an edge, and the closing relocate() then springs it
    // back. The tag is on the whole sequence, so stopping it drops that callback too.
    auto* move = Sequence::create(MoveTo::create(duration, target), CallFunc::create([this] { relocate(); }));
    move->setTag(kMoveActionTag);
    _container->runAction(move);
}

void ScrollView::stopMotion() {
    if (_decelerating) {
        unschedule("scroll_decelerate");
        _decelerating = false;
    }
    if (_container) _container->stopActionByTag(kMoveActionTag);
}

bool ScrollView::isTouchInsideView(const Vec2& world) const {
    Vec2 p = convertToNodeSpace(world);
    return p.x >= 0 && p.y >= 0 && p.x <= _contentSize.width && p.y <= _contentSize.height;
}

ScrollView* ScrollView::enclosing(const Node* node) {
    // The search starts at the parent, so passing a scroll view yields the next one outside it,
    // which lets the visibility check climb outwards.
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
    return nullptr;
}

bool ScrollView::isPointVisibleThroughScrollViews(const Node* node, const Vec2& world) {
    for (ScrollView* sv = enclosing(node); sv; sv = enclosing(sv))
        if (sv->isClippingToBounds() && !sv->isTouchInsideView(world)) return false;
    return true;
}

bool ScrollView::trackBegan(Touch* touch) {
    // One finger at a time: a second touch is refused while an id is held.
    if (!_touchEnabled || _touchId != -1 || !isRunning()) return false;
    if (!isTouchInsideView(touch->getLocation()) || !isPointVisibleThroughScrollViews(this, touch->getLocation()))
        return false;
    stopMotion();
    _touchId = touch->getId();
    _touchStart = _lastPoint = touch->getLocation();
    _dragging = false;
    _velocity = Vec2::ZERO;
    _lastMoveTime = Director::getInstance().getFrameTime();
    return true;
}

void ScrollView::trackMoved(Touch* touch) {
    Vec2 p = touch->getLocation();
    if (!_dragging) {
        if (p.distance(_touchStart) <= kTouchThreshold) return;
        _dragging = true;
    }
    // The finger's movement in the container's parent space (the view's own space).
    Vec2 delta = restrict(convertToNodeSpace(p) - convertToNodeSpace(_lastPoint));
    // Until the threshold is passed this point stays at the touch's start, so the first drag step
    // covers the whole distance: a first move of 12 units shifts the container by 12, not 2.
    _lastPoint = p;
    if (!_container || (delta.x == 0 && delta.y == 0)) return;
    Vec2 next = getContentOffset() + delta;
    Vec2 clamped = clampOffset(next);
    if (_bounceable) {
        // Past an edge the container follows at half speed.
        if (next.x != clamped.x) next.x = getContentOffset().x + delta.x / 2;
        // At y = 0, a pull of 10 gives 5. The way back is halved as well while the result is still
        // outside: from 20, a move of -10 gives 15.
        if (next.y != clamped.y) next.y = getContentOffset().y + delta.y / 2;
    } else {
        next = clamped;
    }
    _container->setPosition(next);
    double now = Director::getInstance().getFrameTime();
    // Several moves can fall in one frame with the same frame time; the floor avoids dividing by
    // zero. Ten units in one frame then count as 600 per second.
    double dt = std::max(now - _lastMoveTime, 1.0 / 60.0);
    _velocity = delta / static_cast<float>(dt);
    _lastMoveTime = now;
}

void ScrollView::trackEnded() {
    bool wasDragging = _dragging;
    _dragging = false;
    _touchId = -1;
    // A tap that never became a drag leaves the container where it is.
    if (!wasDragging) return;
    if (_velocity.length() > kStopSpeed) {
        _decelerating = true;
        schedule([this](float dt) { decelerate(dt); }, "scroll_decelerate");
    } else {
        relocate();
    }
}

void ScrollView::trackCancelled() {
    _dragging = false;
    _touchId = -1;
    relocate();
}

void ScrollView::decelerate(float dt) {
    if (!_container) return;
    Vec2 next = getContentOffset() + _velocity * dt;
    // The exponent makes the slowdown independent of frame rate: a step of 1/60 s keeps 0.95 of
    // the speed, one of 1/30 s keeps 0.95 squared, about 0.90.
    _velocity = _velocity * std::pow(kDecelerationPerFrame, dt * 60.0f);
    Vec2 clamped = clampOffset(next);
    bool outside = next.x != clamped.x || next.y != clamped.y;
    if (!_bounceable) {
        // Each axis stops on its own, so a diagonal fling goes on sliding along the edge it hit.
        if (next.x != clamped.x) _velocity.x = 0;
        if (next.y != clamped.y) _velocity.y = 0;
        next = clamped;
    } else if (outside) {
        // Past the edge the fling dies quickly, then the container springs back.
        _velocity = _velocity * 0.5f;
    }
    _container->setPosition(next);
    // Past an edge at 600 units per second and 60 steps per second, the speed falls to 285, 135,
    // 64, 30.5 and 14.5, so the fifth step ends the fling.
    if (_velocity.length() < kStopSpeed) {
        unschedule("scroll_decelerate");
        _decelerating = false;
        relocate();
    }
}

void ScrollView::relocate() {
    if (!_container) return;
    Vec2 target = clampOffset(getContentOffset());
    if (target == getContentOffset()) return;
    _container->stopActionByTag(kMoveActionTag);
    auto* move = MoveTo::create(kBounceDuration, target);
    move->setTag(kMoveActionTag);
    _container->runAction(move);
}

// Does trackBegan()'s bookkeeping without its position tests, for a touch a widget has already
// claimed.
void ScrollView::childTouchBegan(Touch* touch) {
    if (!_touchEnabled || _touchId != -1) return;
    stopMotion();
    _touchId = touch->getId();
    _touchStart = _lastPoint = touch->getLocation();
    _dragging = false;
    _velocity = Vec2::ZERO;
    _lastMoveTime = Director::getInstance().getFrameTime();
}

bool ScrollView::childTouchMoved(Touch* touch) {
    // False for a touch the view did not adopt, so the widget keeps handling it.
    if (touch->getId() != _touchId) return false;
    trackMoved(touch);
    return _dragging;
}

void ScrollView::childTouchEnded(Touch* touch) {
    if (touch->getId() == _touchId) trackEnded();
}

void ScrollView::childTouchCancelled(Touch* touch) {
    if (touch->getId() == _touchId) trackCancelled();
}

void ScrollView::onEnter() {
    Node::onEnter();
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
    if (!_wheel) {
        _wheel = EventListenerMouse::create();
        _wheel->onScroll = [this](Vec2 at, float notches) { return wheel(at, notches); };
    }
    EventDispatcher::getInstance().addMouseListener(_wheel.get(), this);
}

bool ScrollView::wheel(Vec2 at, float notches) {
    if (!_touchEnabled || !_container || !isTouchInsideView(at) || notches == 0) return false;
    Vec2 o = getContentOffset(), step;
    if (_direction == Direction::VERTICAL || _direction == Direction::BOTH) step = {0, -notches * kWheelStep};
    else if (_direction == Direction::HORIZONTAL) step = {notches * kWheelStep, 0};
    else return false;
    // Clamped here because setContentOffset() accepts out-of-range offsets when bounce is on. One
    // notch takes y from -200 to -260; two notches the other way from -50 would reach 70 and stop
    // at 0.
    Vec2 target = clampOffset(o + step);
    stopMotion();
    setContentOffset(target);
    return true;
}

void ScrollView::onExit() {
    EventDispatcher::getInstance().removeEventListener(_listener);
    if (_wheel) EventDispatcher::getInstance().removeMouseListener(_wheel.get());
    stopMotion();
    // A touch still held on leaving must not keep its id, or trackBegan() would refuse every touch
    // after the view is entered again.
    _touchId = -1;
    _dragging = false;
    Node::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_clipping) {
        Node::visit(renderer, parentTransform);
        return;
    }
    AffineTransform t = parentTransform.concat(getNodeToParentTransform());
    // The clip is the view's rectangle, not the container's, and must be popped after the children
    // are drawn so that later nodes are not cut by it.
    renderer.pushClip(t.applyToRect(Rect(Vec2::ZERO, _contentSize)));
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

}  // namespace engine
