/*
 * Plays a list of texts one after another, letter by letter, and turns touches and key presses
 * into a single tap action. setText() builds a label for the text at _textCounter, hides its
 * letters and lets letterShown() reveal them in turn; the last one clears _textShowing and moves
 * the counter on. A tap before that goes to onTapWhileShowing(), which by default rebuilds the
 * label with its letters visible and moves the counter itself. _canTouch gates both inputs: a new
 * timeline or text turns it off, and the timeline's end or callback turns it on.
 */
#include "Classes/Story/PagedTextLayer.h"

#include "Classes/Common/CommFunc.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

using engine::log;

// The callbacks are bound as member pointers, so a virtual one such as callbackWhiteOut reaches
// the subclass's override.
PagedTextLayer::PagedTextLayer() {
    bindMember("textLayer", _textLayer);
    bindCallback("callBackAnime", &PagedTextLayer::callBackAnime);
    bindCallback("callBackShowText", &PagedTextLayer::callBackShowText);
    bindCallback("callbackWhiteOut", &PagedTextLayer::callbackWhiteOut);
}

// The listeners' lambdas hold a bare this, so they must not outlive the layer. After onExit() both
// pointers are empty; this covers a layer dropped after init() without having been on stage.
PagedTextLayer::~PagedTextLayer() {
    if (_touchListener) engine::EventDispatcher::getInstance().removeEventListener(_touchListener.get());
    if (_keyListener) engine::EventDispatcher::getInstance().removeKeyboardListener(_keyListener.get());
}

bool PagedTextLayer::init() {
    if (!engine::Layer::init()) return false;
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](engine::Touch*) { return _canTouch; };
    // Touch may have gone off since the finger went down (a timeline started meanwhile).
    _touchListener->onTouchEnded = [this](engine::Touch*) { tap(); };
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(_touchListener.get(), kTouchPriority);
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](engine::KeyCode key, bool repeat) {
        using engine::KeyCode;
        if (key != KeyCode::Space && key != KeyCode::Enter && key != KeyCode::Right) return false;
        // Repeats of a held key are taken but do not tap, so holding Space does not race through
        // the texts.
        if (!repeat) tap();
        return true;
    };
    engine::EventDispatcher::getInstance().addKeyboardListener(_keyListener.get(), this);
    return true;
}

void PagedTextLayer::tap() {
    // Keys arrive here without a check of their own, so this test is what holds them back.
    if (!_canTouch) return;
    if (_textShowing) onTapWhileShowing();
    else onTapWhileIdle();
}

void PagedTextLayer::onExit() {
    if (_touchListener) engine::EventDispatcher::getInstance().removeEventListener(_touchListener.get());
    _touchListener.reset();
    if (_keyListener) engine::EventDispatcher::getInstance().removeKeyboardListener(_keyListener.get());
    _keyListener.reset();
    engine::Layer::onExit();
}

void PagedTextLayer::placeAtTop() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 1});
    // y grows upwards, so the window's height is its top edge.
    setPosition(0, engine::Director::getInstance().getWinSize().height);
}

void PagedTextLayer::runCCBAnime(const std::string& name) {
    // Off before the start, so that a callback run from inside runTimeline() can still turn touch
    // on again.
    _canTouch = false;
    if (engine::AnimationManager* manager = getAnimationManager()) manager->runTimeline(name);
}

void PagedTextLayer::onTimelineCompleted(engine::AnimationManager*, const std::string&) { _canTouch = true; }

void PagedTextLayer::callBackAnime(engine::Node*) {
    log("canTouch ok");
    _canTouch = true;
}

void PagedTextLayer::callBackShowText(engine::Node*) {
    log("__callBackTextStart");
    setText();
}

engine::Label* PagedTextLayer::getTextLabel() const {
    if (!_textLayer) return nullptr;
    for (engine::Node* child : _textLayer->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    return nullptr;
}

engine::Label* PagedTextLayer::buildLabel() {
    if (!_textLayer) return nullptr;
    engine::ValueVector all = texts();
    // Removing the old label with clean-up stops its letters' pending calls.
    _textLayer->removeAllChildren();
    engine::Label* label = common::CommFunc::createWithFont("", kFontFile, kFontBaseSize, kFontSize);
    if (!label) return nullptr;
    _textLayer->addChild(label);
    label->setLineHeight(lineHeight());
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    label->setColor(textColor());
    const engine::Size size = _textLayer->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    // Past the last text the label is still made but stays empty: with 3 texts, a counter of 3
    // sets no string.
    if (_textCounter < all.size()) {
        const std::string text = all[_textCounter].asString();
        if (_logTexts) log("%s", text.c_str());
        label->setString(text);
    }
    return label;
}

void PagedTextLayer::setText() {
    log("canTouch ng");
    _canTouch = false;
    _textShowing = true;
    engine::Label* label = buildLabel();
    if (!label) return;
    const int length = label->getStringLength();
    // The text is complete with the last letter that is drawn (a line break has no sprite).
    int last = -1;
    // For "ab" and a closing line break the length is 3 but last is 1, so the text completes with
    // the b.
    for (int i = 0; i < length; ++i)
        if (label->getLetter(i)) last = i;
    for (int i = 0; i <= last; ++i) {
        engine::Sprite* letter = label->getLetter(i);
        if (!letter) continue;
        letter->setOpacity(0);
        // The first letter does not wait, so a text of one letter completes inside setText().
        if (i == 0) {
            letterShown(label, 0, last);
            continue;
        }
        // Letter 10 waits 0.5 seconds. The call runs on the letter and keeps a bare pointer to its
        // label, so it must end with that label.
        letter->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * kLetterInterval),
            engine::CallFunc::create([this, label, i, last] { letterShown(label, i, last); })));
    }
}

void PagedTextLayer::letterShown(engine::Label* label, int index, int last) {
    if (engine::Sprite* letter = label->getLetter(index)) {
        letter->setOpacity(255);
        letter->setColor(textColor());
    }
    if (index != last) return;
    _textShowing = false;
    ++_textCounter;
}

// The counter still points at the half-shown text, so the rebuild has to come before the
// increment.
void PagedTextLayer::showTextAll() {
    log("showTextAll");
    buildLabel();
    _textShowing = false;
    ++_textCounter;
}
