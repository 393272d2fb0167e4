/*
 * Implements the scene tree: child ownership, transforms, inherited opacity and colour, enter and
 * exit calls, and drawing. A parent retains its children while they point back to it without
 * retaining. Opacity and colour are pushed down the tree when they change, while transforms are
 * computed on demand and multiplied on the way down in visit. Timers, actions and listeners live
 * in shared managers keyed by the node; _running decides whether new timers and actions start
 * paused, and onEnter and onExit resume and pause them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// One rising counter for all parents; it orders siblings that have the same z.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}
Scheduler& scheduler() { return Director::getInstance().getScheduler(); }
ActionManager& actions() { return Director::getInstance().getActionManager(); }
}  // namespace

Node* Node::create() {
    auto* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing: detach them without calling exit (we are not running here).
    for (Node* c : _children) {
        // A child that someone else still retains must not keep a pointer to this dying parent.
        c->_parent = nullptr;
        c->release();
    }
    _children.clear();
    if (_userObject) _userObject->release();
    // Timers and listeners refer to this node by address, so they must go before its memory does.
    scheduler().unscheduleAllForTarget(this);
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

// Every addChild overload ends here. A child that has a parent is refused, not moved; remove it
// from the old parent first.
void Node::insertChild(Node* child, int z) {
    if (child->_parent) {
        log("Node::addChild: node (tag %d, name \"%s\") already has a parent; not added", child->_tag,
            child->_name.c_str());
        return;
    }
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = nextArrival();
    _children.push_back(child);
    // Sorting waits until the next visit or walk, so adding many children costs one sort.
    _reorderDirty = true;
    // The displayed values depend on the parent, so they are recomputed for the new one, through
    // the child's whole subtree.
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    else child->updateDisplayedOpacity(255);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    else child->updateDisplayedColor(Color3B::WHITE);
    // Under a running parent the child enters at once. If the parent's transition is unfinished,
    // the second call comes later with the parent's own.
    if (_running) {
        child->onEnter();
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

// Searches direct children only. Among duplicate tags the first in the current list order wins,
// and that order can change when the children are sorted.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

// Climbs to the root; null when the root is not a Scene, as in a detached tree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// Null or a node that is not a child is ignored. Without cleanup the timers and actions are kept,
// paused by onExit if the node was running, and resume when it is added to a running parent again.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks.
    RefPtr<Node> keep(child);
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Exit callbacks may have changed our children: find the child again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        // An exit callback has already removed the child and released the parent's reference, so
        // releasing again would be one too many.
        if (it == _children.end()) return;
        index = static_cast<std::size_t>(it - _children.begin());
    }
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    // Balances the retain in insertChild; keep holds the child until this function returns.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a retained copy because exit callbacks may change _children. The parent test skips
    // children already removed, and children added meanwhile stay.
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids)
        if (c->_parent == this) removeChild(c.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed by the time the call returns,
    // so nothing may touch it afterwards.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh arrival number puts the child last among equals even when z is unchanged: with A and
    // B both at 0, reorderChild(A, 0) draws A after B.
    child->_orderOfArrival = nextArrival();
    _reorderDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_parent) _parent->reorderChild(this, z);
    else _localZOrder = z;
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

void Node::setUserObject(Ref* object) {
    // Retaining first makes it harmless to set the object that is already held.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// ---- geometry ----

void Node::setPosition(const Vec2& p) {
    _position = p;
    onTransformChanged();
}

void Node::setAnchorPoint(const Vec2& a) {
    _anchorPoint = a;
    onTransformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 200 x 100 node gives (100, 50).
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& s) {
    _contentSize = s;
    onTransformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    onTransformChanged();
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    onTransformChanged();
}

void Node::setScaleX(float s) {
    _scaleX = s;
    onTransformChanged();
}

void Node::setScaleY(float s) {
    _scaleY = s;
    onTransformChanged();
}

void Node::setRotation(float degrees) {
    _rotationX = _rotationY = degrees;
    onTransformChanged();
}

void Node::setRotationSkewX(float degrees) {
    _rotationX = degrees;
    onTransformChanged();
}

void Node::setRotationSkewY(float degrees) {
    _rotationY = degrees;
    onTransformChanged();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    onTransformChanged();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    onTransformChanged();
}

// ---- colour ----

void Node::setOpacity(std::uint8_t opacity) {
    _realOpacity = opacity;
    std::uint8_t parentOpacity = 255;
    // The parent's opacity counts only if it cascades; otherwise this node is treated as if its
    // parent were opaque.
    if (_parent && _parent->_cascadeOpacityEnabled) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow, and the division truncates: 128 under
    // a parent at 128 gives 16384 / 255 = 64.
    _displayedOpacity = static_cast<std::uint8_t>(_realOpacity * parentOpacity / 255);
    std::uint8_t pass = _cascadeOpacityEnabled ? _displayedOpacity : 255;
    // Without cascading the children receive 255 and show their own opacity. The recursion leaves
    // the whole subtree up to date.
    for (Node* c : _children) c->updateDisplayedOpacity(pass);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColorEnabled) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled as opacity is: 200 under a parent's 128 gives 25600 / 255 = 100.
    _displayedColor = {static_cast<std::uint8_t>(_realColor.r * parentColor.r / 255),
                       static_cast<std::uint8_t>(_realColor.g * parentColor.g / 255),
                       static_cast<std::uint8_t>(_realColor.b * parentColor.b / 255)};
    Color3B pass = _cascadeColorEnabled ? _displayedColor : Color3B::WHITE;
    for (Node* c : _children) c->updateDisplayedColor(pass);
}

void Node::setCascadeOpacityEnabled(bool on) {
    _cascadeOpacityEnabled = on;
    // Switching changes only what the children receive. This node's own displayed value depends on
    // its parent's flag, not on this one.
    std::uint8_t pass = on ? _displayedOpacity : 255;
    for (Node* c : _children) c->updateDisplayedOpacity(pass);
}

void Node::setCascadeColorEnabled(bool on) {
    _cascadeColorEnabled = on;
    Color3B pass = on ? _displayedColor : Color3B::WHITE;
    for (Node* c : _children) c->updateDisplayedColor(pass);
}

// ---- transforms ----

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x, y = _position.y;
    // Position then names the unscaled bottom left corner, while the anchor stays the pivot. A 640
    // x 1136 node at (0, 0) with a middle anchor gets x = 320, y = 568; at scale 1 the translation
    // is 0, at scale 2 it is (320 - 640, 568 - 1136) = (-320, -568), so it grows about its centre.
    if (_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    // Rotation is clockwise in degrees; y points up.
    float rx = -_rotationX * kRad, ry = -_rotationY * kRad;
    // The Y angle turns the x axis and the X angle the y axis; equal angles give a plain rotation.
    // At 90 degrees a = 0 and b = -1, so (1, 0) maps to (0, -1), which is clockwise.
    float cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry);
    AffineTransform t;
    t.a = cy * _scaleX;
    t.b = sy * _scaleX;
    t.c = -sx * _scaleY;
    t.d = cx * _scaleY;
    if (_skewX != 0 || _skewY != 0) {
        AffineTransform skew{1, std::tan(_skewY * kRad), std::tan(_skewX * kRad), 1, 0, 0};
        // concat applies its argument to a point first, so the skew acts before scale and
        // rotation.
        t = t.concat(skew);
    }
    // Translate so the anchor lands on the position.
    Vec2 a = {t.a * anchor.x + t.c * anchor.y, t.b * anchor.x + t.d * anchor.y};
    t.tx = x - a.x;
    t.ty = y - a.y;
    return t;
}

// Multiplies from this node up to the root, recomputed on each call, so it reflects the latest
// positions at a cost that grows with depth.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
// The result is relative to the anchor point: on a 200 x 100 node with a middle anchor, node-space
// (100, 50) becomes (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// The box is in the parent's coordinates and covers this node's content size, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// ---- lifecycle ----

void Node::onEnter() {
    // Set before the children are visited: a child added by one of their callbacks is entered by
    // insertChild and, missing from the copy below, is not entered twice.
    _running = true;
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids)
        if (c->_parent == this) c->onEnter();
    // Releases the timers and actions that were added while the node was not running.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set first for the same reason as _running in onEnter: insertChild then makes this call for
    // children added during the loop.
    _transitionFinished = true;
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids)
        if (c->_parent == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids)
        if (c->_parent == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Only this node is paused here; each child pauses itself in its own onExit.
    pause();
    _running = false;
    _transitionFinished = false;
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids)
        if (c->_parent == this) c->onExit();
}

// Drops actions and timers in the whole subtree. Event listeners are left alone and go in the
// destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> kids(_children.begin(), _children.end());
    for (auto& c : kids) c->cleanup();
}

// ---- timers ----

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key) {
    // Passing !_running as the paused flag lets a timer be set up before the node enters; it
    // starts counting once onEnter resumes the node.
    scheduler().schedule(std::move(cb), this, interval, repeat, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::scheduleUpdate() {
    // The closure holds a bare this and does not retain the node.
    scheduler().scheduleUpdate(this, 0, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    EventDispatcher::getInstance().pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    EventDispatcher::getInstance().resumeEventListenersForTarget(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
// Passes the action alone, whereas the calls by tag are limited to this node.
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

// ---- drawing ----

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // An invisible node hides its whole subtree.
    if (!_visible) return;
    AffineTransform t = parentTransform.concat(getNodeToParentTransform());
    // Must come before the loops: the first one stops at the first child with z of 0 or more. With
    // children at -1, 0 and 5 the order is -1, this node, 0, 5.
    sortAllChildren();
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, t);
    draw(renderer, t);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, t);
}

// Follows the same order as visit but does not test _visible, so fn also receives hidden nodes.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    sortAllChildren();
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->walkInDrawOrder(fn);
    fn(this);
    for (; i < _children.size(); ++i) _children[i]->walkInDrawOrder(fn);
}

}  // namespace engine
