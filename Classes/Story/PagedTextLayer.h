// What the opening and the endings share: a full scene read from a scene file whose timelines
// show pictures, over which texts appear letter by letter in the "textLayer" node. The scene
// file's timelines call "callBackShowText" to show the next text, "callBackAnime" to let touches
// in early, and "callbackWhiteOut" to leave; the subclass says which texts, in which colour, and
// what a tap does once a text is complete.
//
// Touch: one listener at the fixed priority -127, taken only while touch is allowed. Running a
// timeline shuts touch off; the end of any timeline (or "callBackAnime") lets it in again; a text
// being shown shuts it off too, so a text callback must lie strictly inside its timeline.
//
// Keys: Space, Enter and Right act as a tap, under the same rule (only while touch is allowed);
// a dialog or conversation over the layer hears them first.
//
// The letters of a text carry their own timed calls, so replacing the label (a tap that completes
// the text) cancels them and a text is counted exactly once. Main thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/scenefile/SceneFileRoot.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class Scene;
class Touch;
}  // namespace engine

class PagedTextLayer : public engine::Layer, public engine::SceneFileRoot, public engine::AnimationManagerDelegate {
public:
    static constexpr int kTouchPriority = -127;
    static constexpr const char* kFontFile = "fonts/orvaneFont.fnt";
    static constexpr float kFontBaseSize = 40;
    static constexpr float kFontSize = 24;
    static constexpr float kLetterInterval = 0.05f;
    static constexpr float kFadeSeconds = 2.0f;

    bool init() override;
    void onExit() override;
    void onTimelineCompleted(engine::AnimationManager* manager, const std::string& name) override;

    // Places the layer at the top left of the window, as its scene file is laid out.
    void placeAtTop();

    unsigned getTextCounter() const { return _textCounter; }
    bool canTouch() const { return _canTouch; }
    bool isTextShowing() const { return _textShowing; }
    engine::Node* getTextLayer() const { return _textLayer.get(); }
    // The label of the text shown, or null.
    engine::Label* getTextLabel() const;

    void runCCBAnime(const std::string& name);

protected:
    PagedTextLayer();
    ~PagedTextLayer() override;

    // The texts, the colour of their letters and the label's line height.
    virtual engine::ValueVector texts() const = 0;
    virtual engine::Color3B textColor() const = 0;
    virtual float lineHeight() const = 0;
    // A tap once touch is allowed and no text is being shown.
    virtual void onTapWhileIdle() = 0;
    // A tap while a text is being shown; by default it completes the text.
    virtual void onTapWhileShowing() { showTextAll(); }
    virtual void callbackWhiteOut(engine::Node* sender) = 0;

    void callBackAnime(engine::Node* sender);
    virtual void callBackShowText(engine::Node* sender);
    void setText();
    void showTextAll();
    void setCanTouch(bool on) { _canTouch = on; }
    void countText() { ++_textCounter; }

    engine::RefPtr<engine::Node> _textLayer;
    unsigned _textCounter = 0;
    bool _canTouch = true;
    bool _textShowing = false;
    bool _logTexts = false;  // the opening logs each text it shows

private:
    // Steps 2 to 4 of showing a text: a new label in "textLayer" holding the current text.
    engine::Label* buildLabel();
    void tap();
    void letterShown(engine::Label* label, int index, int last);

    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
};
