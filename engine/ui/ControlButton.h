// A push button: a background picture and a title label per state (normal, highlighted,
// disabled, selected), with an optional zoom while pressed.
//
// Looks: a state without its own background or title uses the normal one's. The background is
// stretched to the button's size: the preferred size when set, else the larger of the normal
// background's size and the title's size plus the margins. The title sits in the middle.
// Colour and opacity cascade to background and title, so tinting or fading the button tints or
// fades them.
//
// Titles are bitmap-font labels: in the font given for the state, else the default title font
// (setDefaultTitleFont, which the game sets once at start-up). With no font at all the title
// stays empty and that is logged once.
//
// Zoom on touch down: while highlighted the button scales to (1 + zoom) times its scale
// (zoom 0.1 by default), back when released.
//
// Retains its backgrounds and titles. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Control.h"

namespace engine {

class ControlButton : public Control {
public:
    static ControlButton* create();
    static ControlButton* create(Sprite* background);
    static ControlButton* create(const std::string& title, Sprite* background);
    static ControlButton* create(Label* title, Sprite* background);

    static void setDefaultTitleFont(const std::string& fntFile);
    static const std::string& getDefaultTitleFont();

    void setBackgroundSpriteForState(Sprite* sprite, State state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);
    Sprite* getBackgroundSpriteForState(State state) const;
    // The background shown now.
    Sprite* getBackgroundSprite() const;

    void setTitleForState(const std::string& title, State state);
    std::string getTitleForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    void setTitleBMFontForState(const std::string& fntFile, State state);
    // The title's font size (bitmap-font size, see Label::setBMFontSize).
    void setTitleTTFSizeForState(float size, State state);
    float getTitleTTFSizeForState(State state) const;
    // The label shown now (null while no title is set).
    Label* getTitleLabel() const { return _titleLabel.get(); }

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setMargins(float horizontal, float vertical);
    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    // The extra scale while pressed (0.1: to 110 %).
    void setZoomScale(float zoom) { _zoomScale = zoom; }
    float getZoomScale() const { return _zoomScale; }

    void setHighlighted(bool highlighted) override;

protected:
    ControlButton();
    void needsLayout() override;

    struct Look {
        RefPtr<Sprite> background;
        std::string title;
        bool hasTitle = false;
        Color3B titleColor = Color3B::WHITE;
        bool hasColor = false;
        std::string font;
        float fontSize = 0;
    };
    Look& look(State state) { return _looks[state]; }
    const Look* findLook(State state) const;

    std::map<State, Look> _looks;
    Sprite* _shownBackground = nullptr;
    RefPtr<Label> _titleLabel;
    std::string _labelFont;
    Size _preferredSize;
    float _marginH = 12, _marginV = 2;
    bool _zoomOnTouchDown = true;
    float _zoomScale = 0.1f;
    float _baseScale = 1;
    bool _zooming = false;
};

}  // namespace engine
