/*
 * Plays a pretend video by counting frame time down and reporting each stage through the caller's
 * handlers. show loads the card and makes it the overlay, onEnter takes over input, and update
 * moves it from started to finished to closing by itself. The close button, Escape, the error
 * button and the timeout all end in leave, and the _left flag set there keeps a second exit from
 * reporting again.
 */
#include "Classes/Ads/TestAdvertisement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace Ads {

namespace {
// Returns a reference so that onEnter and onExit can assign the pointer. It owns nothing, so
// onExit has to clear it.
TestAdvertisement*& showing() {
    static TestAdvertisement* ad = nullptr;
    return ad;
}
}  // namespace

TestAdvertisement::TestAdvertisement() {
    bindMember("countdown", _countdown);
    bindMember("progress", _progress);
    bindMember("playingPage", _playingPage);
    bindMember("endPage", _endPage);
    bindMember("endCountdown", _endCountdown);
    bindMember("closeButton", _closeButton);
    bindMember("failButton", _failButton);
    bindSelector("onClose", &TestAdvertisement::onClose);
    bindSelector("onFail", &TestAdvertisement::onFail);
}

TestAdvertisement* TestAdvertisement::show(Handlers handlers) {
    TestAdvertisement* ad = engine::SceneFile::readAs<TestAdvertisement>(kSceneFile);
    if (!ad) return nullptr;
    // The handlers and the first texts are in place before the card becomes the overlay, so it
    // first appears with the full five seconds.
    ad->_handlers = std::move(handlers);
    ad->refresh();
    engine::Director::getInstance().setOverlay(ad);
    return ad;
}

TestAdvertisement* TestAdvertisement::getShowing() { return showing(); }

void TestAdvertisement::onEnter() {
    engine::Layer::onEnter();
    showing() = this;
    auto& dispatcher = engine::EventDispatcher::getInstance();
    // Every touch and key is the advertisement's while it shows; its buttons are asked first.
    _touches = engine::EventListenerTouchOneByOne::create();
    _touches->setSwallowTouches(true);
    _touches->onTouchBegan = [](engine::Touch*) { return true; };
    dispatcher.addEventListenerWithSceneGraphPriority(_touches.get(), this);
    _keys = engine::EventListenerKeyboard::create();
    _keys->onKeyPressed = [this](engine::KeyCode key, bool repeat) {
        // Key repeats are ignored, so holding Escape does not close again; the other keys are
        // consumed without effect.
        if (key == engine::KeyCode::Escape && !repeat) onClose(this);
        return true;
    };
    dispatcher.addKeyboardListener(_keys.get(), this);
}

void TestAdvertisement::onExit() {
    auto& dispatcher = engine::EventDispatcher::getInstance();
    if (_touches) dispatcher.removeEventListener(_touches.get());
    if (_keys) dispatcher.removeKeyboardListener(_keys.get());
    // If another advertisement has entered meanwhile, its pointer is left alone.
    if (showing() == this) showing() = nullptr;
    engine::Layer::onExit();
}

void TestAdvertisement::update(float dt) {
    if (_left) return;
    if (!_started) {
        // Reported on the first frame after it opened, as a host posts its callbacks.
        _started = true;
        if (_handlers.started) _handlers.started();
        // The opening frame's time is not counted down. This step comes before the held check, so
        // started is reported even while held.
        return;
    }
    if (_held) return;
    if (!_finished) {
        // Stopping at 0 keeps the progress bar from growing past its full width after a long
        // frame.
        _remaining = std::max(0.0f, _remaining - dt);
        if (_remaining <= 0) {
            _finished = true;
            engine::log("TestAdvertisement: watched to its end");
            if (_handlers.finished) _handlers.finished();
        }
    } else {
        _afterEnd += dt;
        if (_afterEnd >= kCloseAfterEnd) {
            onClose(this);
            // The card has left the screen, so there is nothing to refresh.
            return;
        }
    }
    refresh();
}

void TestAdvertisement::refresh() {
    // Rounded up, so 4.2 seconds left shows 5, and 0 appears only at the end. With 2 seconds left
    // the bar stands at 1 - 2/5 = 0.6.
    if (_countdown) _countdown->setString("Your reward in " + std::to_string(static_cast<int>(std::ceil(_remaining))));
    if (_progress) _progress->setScaleX(1.0f - _remaining / kSeconds);
    if (_playingPage) _playingPage->setVisible(!_finished);
    if (_endPage) _endPage->setVisible(_finished);
    if (_failButton) _failButton->setVisible(!_finished);
    if (_endCountdown) {
        int left = static_cast<int>(std::ceil(kCloseAfterEnd - _afterEnd));
        _endCountdown->setString("Closing by itself in " + std::to_string(std::max(left, 0)));
    }
}

void TestAdvertisement::onClose(engine::Ref*) {
    if (_left) return;
    engine::log(_finished ? "TestAdvertisement: closed after its end" : "TestAdvertisement: closed before its end");
    // Copied first and called after leave(), so the handler runs once the card has given up the
    // overlay and may show another one.
    auto closed = _handlers.closed;
    leave();
    if (closed) closed();
}

void TestAdvertisement::onFail(engine::Ref*) {
    // Once the countdown has finished an error can no longer be reported, and failed and closed
    // exclude each other.
    if (_left || _finished) return;
    engine::log("TestAdvertisement: ended with an error");
    auto failed = _handlers.failed;
    leave();
    if (failed) failed();
}

void TestAdvertisement::leave() {
    // Set before any handler runs, so a started handler that closes the card cannot enter here
    // twice.
    _left = true;
    // Started is owed even when it ends on its first frame.
    if (!_started) {
        _started = true;
        if (_handlers.started) _handlers.started();
    }
    // Kept to the end of the frame: the button whose handler got here is its child.
    retain();
    autorelease();
    auto& director = engine::Director::getInstance();
    // An overlay that has already replaced this one stays in place.
    if (director.getOverlay() == this) director.setOverlay(nullptr);
}

}  // namespace Ads
