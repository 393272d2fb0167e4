// The desktop's stand-in for a rewarded video: a full-screen card, plainly marked as a test
// advertisement, that counts kSeconds down to its end and can be closed early with its close
// button or Escape (the phone's back key). It is shown as the Director's overlay, so it is drawn
// over the paused game and takes every touch and key while the game's frame loop is stopped; it
// advances on the frame time the Director hands its overlay (the virtual clock in headless runs).
//
// What it reports, once each, through the handlers it was made with: started (at the start of the
// next frame, as a host posts it), finished when the countdown reaches 0, failed when its
// "end with an error" button is pressed, closed when it leaves by the close button, Escape or by
// itself kCloseAfterEnd seconds after its end (so an unattended run goes on). After failed or
// closed it takes itself off the screen. Made from "ccbItems/TestAdvertisement.ccbi"; null when
// the file cannot be read (logged). Main thread only.
#pragma once

#include <functional>

#include "engine/render/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/SceneFileRoot.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}  // namespace engine

namespace Ads {

class TestAdvertisement : public engine::Layer, public engine::SceneFileRoot {
public:
    static constexpr const char* kSceneFile = "ccbItems/TestAdvertisement.ccbi";
    static constexpr float kSeconds = 5.0f;
    static constexpr float kCloseAfterEnd = 3.0f;

    struct Handlers {
        std::function<void()> started, finished, failed, closed;
    };
    // Made and shown as the overlay; null (logged) when the scene file cannot be read.
    static TestAdvertisement* show(Handlers handlers);
    // The one on screen, or null.
    static TestAdvertisement* getShowing();

    bool isFinished() const { return _finished; }
    // While held (the game in the background) it neither counts down nor closes by itself, as a
    // phone's video stops while its app is away.
    void setHeld(bool held) { _held = held; }
    bool isHeld() const { return _held; }
    float getRemaining() const { return _remaining; }
    engine::Node* getCloseButton() const { return _closeButton.get(); }
    engine::Node* getFailButton() const { return _failButton.get(); }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void onClose(engine::Ref* sender);
    void onFail(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    TestAdvertisement();

private:
    void refresh();
    void leave();

    Handlers _handlers;
    engine::RefPtr<engine::Label> _countdown;
    engine::RefPtr<engine::Node> _progress;
    engine::RefPtr<engine::Node> _playingPage;
    engine::RefPtr<engine::Node> _endPage;
    engine::RefPtr<engine::Label> _endCountdown;
    engine::RefPtr<engine::Node> _closeButton;
    engine::RefPtr<engine::Node> _failButton;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touches;
    engine::RefPtr<engine::EventListenerKeyboard> _keys;
    float _remaining = kSeconds;
    float _afterEnd = 0;
    bool _started = false;
    bool _finished = false;
    bool _left = false;
    bool _held = false;
};

}  // namespace Ads
