// The base of the full-screen popups of the scripted scenes (the conversation layer and the
// still viewer): a transparent colour layer that claims and swallows every touch while it is
// attached, and reports its opening, its closing and each touch to handlers its owner sets.
//
// Touch order: the popup's listener is ordered by the scene graph, so the popup's own buttons
// (its children) are asked before it and still get their taps. The fixed priority given to init
// is requested from the dispatcher too, and the dispatcher keeps the scene-graph order for such a
// listener.
//
// The owner creates the popup, sets its handlers and adds it to its own tree; the popup calls
// show() itself once its content is ready. hide() runs the close handler while the popup is still
// attached, then removes it with clean-up (the popup lives on to the end of the frame, so a
// hide() from inside one of its own callbacks is safe).
//
// Handlers hold their targets (see CallBackHandler) until the popup leaves the scene; a handler
// called after that is unset. Main thread only.
#pragma once

#include "Classes/Common/Popup/CallBackHandler.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/LayerColor.h"

namespace engine {
class Touch;
}

namespace common {

class PopupBase : public engine::LayerColor {
public:
    using Handler = CallBackHandler<engine::Ref*>;

    // Constructs and runs the five-argument init; null when init fails.
    static PopupBase* create(int priority, float width, float height, float x, float top);

    using engine::LayerColor::init;
    // The whole window, top-left corner at the window's top left.
    virtual bool init(int priority);
    // width x height from the window's top left.
    virtual bool init(int priority, float width, float height);
    // A transparent layer of width x height whose top-left corner (its anchor) lies at x and top
    // units below the window's top edge.
    virtual bool init(int priority, float width, float height, float x, float top);

    // Hooks for subclasses, called on every touch the popup claims (always true here).
    virtual void touchBegan(bool began);
    virtual void touchEnded(bool ended);

    // Logs "PopupBase::show" and calls the open handler. Does not attach the popup.
    virtual void show();
    // Logs "PopupBase::hide", calls the close handler, then removes the popup from its parent.
    virtual void hide();

    template <class T, class B>
    void setCallBackHandlerOpen(T* target, void (B::*fn)(engine::Ref*)) {
        _open.set(target, fn, this);
    }
    template <class T, class B>
    void setCallBackHandlerClose(T* target, void (B::*fn)(engine::Ref*)) {
        _close.set(target, fn, this);
    }
    template <class T, class B>
    void setCallBackHandlerBegan(T* target, void (B::*fn)(engine::Ref*)) {
        _began.set(target, fn, this);
    }
    const Handler& getCallBackHandlerOpen() const { return _open; }
    const Handler& getCallBackHandlerClose() const { return _close; }
    const Handler& getCallBackHandlerBegan() const { return _began; }
    int getPriority() const { return _priority; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    PopupBase() = default;
    ~PopupBase() override;

    // A window-sized layer of colour, anchored at its centre and placed at the window's centre, so
    // scaling and fading it keep it over the whole screen. Not attached.
    static engine::LayerColor* createScreenLayer(const engine::Color4B& color);

    void __callBackOpen();
    void __callBackClose();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    Handler _open;
    Handler _close;
    Handler _began;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    int _priority = 0;
};

}  // namespace common
