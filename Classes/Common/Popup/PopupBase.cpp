/*
 * Keeps a touch listener and three handlers in step with the popup's time on screen. init
 * registers the listener, whose lambdas lead into onTouchBegan and onTouchEnded and from there to
 * the virtual hooks. hide runs the close handler before detaching, because onExit, which follows
 * from the removal, clears the handlers.
 */
#include "Classes/Common/Popup/PopupBase.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

using engine::Director;
using engine::EventDispatcher;

namespace common {

PopupBase* PopupBase::create(int priority, float width, float height, float x, float top) {
    auto* popup = new PopupBase();
    if (!popup->init(priority, width, height, x, top)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

PopupBase::~PopupBase() {
    // A popup that was created but never entered the scene gets no onExit, so its listener has to
    // be removed here.
    if (_touchListener) EventDispatcher::getInstance().removeEventListener(_touchListener);
}

engine::LayerColor* PopupBase::createScreenLayer(const engine::Color4B& color) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::LayerColor* layer = engine::LayerColor::create(color, win.width, win.height);
    // The anchor must count for the position, or the window's centre set below would not fall on
    // the layer's centre.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layer->setPosition(win.width / 2, win.height / 2);
    return layer;
}

bool PopupBase::init(int priority) {
    engine::Size win = Director::getInstance().getWinSize();
    return init(priority, win.width, win.height, 0, 0);
}

bool PopupBase::init(int priority, float width, float height) { return init(priority, width, height, 0, 0); }

bool PopupBase::init(int priority, float width, float height, float x, float top) {
    if (!engine::LayerColor::init()) return false;
    _priority = priority;
    engine::log("PopupBase::init priority[%d]", priority);

    // A second init would otherwise leave the first listener registered and every touch reported
    // twice.
    if (_touchListener) EventDispatcher::getInstance().removeEventListener(_touchListener);
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    // Both lambdas hold a plain pointer to the popup, so the listener must be unregistered before
    // the popup dies.
    _touchListener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    _touchListener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    auto& dispatcher = EventDispatcher::getInstance();
    dispatcher.addEventListenerWithSceneGraphPriority(_touchListener, this);
    // Kept for the record: a scene-graph listener stays in scene-graph order (the popup's own
    // buttons must be asked before it).
    dispatcher.setPriority(_touchListener, priority);

    setColor(engine::Color3B::BLACK);
    setOpacity(0);
    setContentSize(engine::Size(width, height));
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0, 1));
    // y runs upwards from the bottom edge, hence the subtraction: in a window 960 high, top 100
    // puts the upper left corner at y 860.
    setPosition(x, Director::getInstance().getWinSize().height - top);
    return true;
}

void PopupBase::touchBegan(bool) {}
void PopupBase::touchEnded(bool) {}

void PopupBase::show() {
    engine::log("PopupBase::show");
    __callBackOpen();
}

void PopupBase::hide() {
    engine::log("PopupBase::hide");
    __callBackClose();
    // A popup without a parent has nothing to remove, but its close handler has run by now all the
    // same.
    if (!getParent()) return;
    // Live on to the end of the frame: hide() is often called from the popup's own callbacks.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

void PopupBase::__callBackOpen() {
    if (!_open.call(this)) engine::log("__callBackOpen:: non _handler");
}

void PopupBase::__callBackClose() {
    if (!_close.call(this)) engine::log("__callBackClose:: non _handler");
}

bool PopupBase::onTouchBegan(engine::Touch*) {
    engine::log("PopupBase::onTouchBegan");
    // The began handler may hide the popup; this reference keeps it alive for the touchBegan call
    // that follows.
    engine::RefPtr<PopupBase> keep(this);
    _began.call(this);
    touchBegan(true);
    return true;
}

void PopupBase::onTouchEnded(engine::Touch*) {
    engine::log("PopupBase::onTouchEnded");
    engine::RefPtr<PopupBase> keep(this);
    touchEnded(true);
}

void PopupBase::onEnter() {
    engine::log("PopupBase::onEnter");
    engine::LayerColor::onEnter();
}

void PopupBase::onEnterTransitionDidFinish() {
    engine::log("PopupBase::onEnterTransitionDidFinish");
    engine::LayerColor::onEnterTransitionDidFinish();
}

void PopupBase::onExit() {
    engine::log("PopupBase::onExit");
    if (_touchListener) EventDispatcher::getInstance().removeEventListener(_touchListener);
    // Targets are held only while the popup is on screen: one that owns the popup (its parent)
    // must not be kept alive by it.
    _open.clear();
    // A close handler that detaches the popup itself gets here while it is still running.
    // CallBackHandler::call works on copies, so clearing does not pull the function from under it.
    _close.clear();
    _began.clear();
    engine::LayerColor::onExit();
}

}  // namespace common
