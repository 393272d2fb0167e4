// The scene-graph node: tree, transform, colour and opacity, lifecycle, timers and actions.
//
// Ownership: a parent retains its children; removeChild releases them. Factories return
// autoreleased nodes. Removing a node "with cleanup" stops its actions and timers and those of
// its whole subtree; without cleanup they are paused and resume when it runs again.
//
// Children are kept sorted by local z-order, equal z in order of arrival (the order they were
// added or last reordered). Drawing visits negative-z children first, then the node, then the
// rest. A node that is not in the running scene has its timers and actions paused.
//
// Lifecycle: a child added to a running parent gets onEnter at once, and
// onEnterTransitionDidFinish at once too when the parent's has already come (otherwise exactly
// once, when the parent's arrives).
//
// Opacity and colour cascade to children only through nodes whose cascading switch is on
// (off by default); a child added later picks up its parent's displayed values.
//
// Main thread only. Removing nodes from a timer, an action, a touch or a notification is safe:
// the loops that call them hold references to what they iterate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // The first child with the tag / name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    template <class T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Sorted by z-order then arrival once a frame has visited them (or after sortAllChildren).
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is in (walks the parents), or null.
    Scene* getScene() const;

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    void sortAllChildren();

    // ---- identity ----
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getLocalZOrder() const { return _localZOrder; }
    void setLocalZOrder(int z);
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    // A retained object that rides along with the node (payloads, bookkeeping).
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object);

    // ---- geometry ----
    const Vec2& getPosition() const { return _position; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setAnchorPoint(const Vec2& a);
    // Anchor in points (anchor x content size).
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return _contentSize; }
    virtual void setContentSize(const Size& s);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // getScale() is scale x (they are equal when set through setScale).
    float getScale() const { return _scaleX; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Degrees, clockwise (as designers give them).
    float getRotation() const { return _rotationX; }
    virtual void setRotation(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);

    bool isVisible() const { return _visible; }
    virtual void setVisible(bool v) { _visible = v; }

    // ---- colour and opacity ----
    std::uint8_t getOpacity() const { return _realOpacity; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    const Color3B& getColor() const { return _realColor; }
    virtual void setColor(const Color3B& color);
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool on);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- transforms ----
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- lifecycle ----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // ---- timers (see Scheduler for timing rules) ----
    using TimerCallback = std::function<void(float)>;
    // interval 0 = every frame; repeat = number of calls after the first (REPEAT_FOREVER);
    // delay before the first call. A key already scheduled on this node is replaced.
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay, const std::string& key);
    void schedule(TimerCallback cb, float interval, const std::string& key) {
        schedule(std::move(cb), interval, REPEAT_FOREVER, 0, key);
    }
    void schedule(TimerCallback cb, const std::string& key) { schedule(std::move(cb), 0, REPEAT_FOREVER, 0, key); }
    void scheduleOnce(TimerCallback cb, float delay, const std::string& key) {
        schedule(std::move(cb), 0, 0, delay, key);
    }
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // update(dt) every frame, before the other timers of the frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Pauses / resumes this node's timers, actions and touch listeners.
    virtual void pause();
    virtual void resume();

    // ---- actions ----
    // Runs the action on this node (the action manager retains it). Returns action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- drawing ----
    // Sorts children, then draws negative-z children, itself, then the rest, each under its
    // transform. Skipped when invisible.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws this node alone (nothing for a plain node).
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/) {}

    // Calls fn on this node and every descendant in drawing order (children sorted).
    void walkInDrawOrder(const std::function<void(Node*)>& fn);

protected:
    Node();
    // Called when the node's transform-affecting properties change.
    virtual void onTransformChanged() {}
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    std::vector<Node*> _children;
    Node* _parent = nullptr;
    int _tag = INVALID_TAG;
    std::string _name;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    bool _reorderDirty = false;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    float _scaleX = 1, _scaleY = 1;
    float _rotationX = 0, _rotationY = 0;
    float _skewX = 0, _skewY = 0;
    bool _visible = true;

    std::uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;

    bool _running = false;
    bool _transitionFinished = false;  // onEnterTransitionDidFinish reached since the last enter
    Ref* _userObject = nullptr;
};

}  // namespace engine
