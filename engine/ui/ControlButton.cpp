/*
 * Keeps a table of looks by state and turns it into at most one background child and one title
 * label. The look setters write into that table and finish in needsLayout, which picks what the
 * current state shows, swaps or updates the children and only then works out the size, because the
 * size depends on the title. Looks own their backgrounds, while _shownBackground is a plain
 * pointer to the one that is a child now. setHighlighted adds the press zoom as a tagged action
 * and remembers the resting scale across quick presses.
 */
#include "engine/ui/ControlButton.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kZoomActionTag = 0xC0B7;
// A static inside a function is built on first use, so the font can be set or read during static
// initialisation too.
std::string& defaultFont() {
    static std::string font;
    return font;
}
}  // namespace

ControlButton* ControlButton::create() {
    auto* b = new ControlButton();
    b->init();
    b->autorelease();
    return b;
}

ControlButton* ControlButton::create(Sprite* background) {
    ControlButton* b = create();
    b->setBackgroundSpriteForState(background, State::NORMAL);
    return b;
}

ControlButton* ControlButton::create(const std::string& title, Sprite* background) {
    ControlButton* b = create(background);
    b->setTitleForState(title, State::NORMAL);
    return b;
}

// Adopts the caller's label instead of building one. Its font path goes into both the look and
// _labelFont, so needsLayout sees no font change and keeps this label. A null title gives a button
// with just the background.
ControlButton* ControlButton::create(Label* title, Sprite* background) {
    ControlButton* b = create(background);
    if (title) {
        Look& l = b->look(State::NORMAL);
        l.title = title->getString();
        l.hasTitle = true;
        l.font = title->getBMFontFilePath();
        b->_titleLabel = title;
        b->_labelFont = l.font;
        b->Node::addChild(title, 1);
        b->needsLayout();
    }
    return b;
}

void ControlButton::setDefaultTitleFont(const std::string& fntFile) { defaultFont() = fntFile; }
const std::string& ControlButton::getDefaultTitleFont() { return defaultFont(); }

ControlButton::ControlButton() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

const ControlButton::Look* ControlButton::findLook(State state) const {
    auto it = _looks.find(state);
    return it == _looks.end() ? nullptr : &it->second;
}

void ControlButton::setBackgroundSpriteForState(Sprite* sprite, State state) {
    Look& l = look(state);
    // The child must go before the look lets go of it: the assignment below may drop the last
    // reference, and _shownBackground would then point at a dead sprite. needsLayout adds the new
    // one.
    if (l.background && l.background.get() == _shownBackground) {
        removeChild(_shownBackground, true);
        _shownBackground = nullptr;
    }
    l.background = sprite;
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    if (!frame) {
        log("ControlButton: no sprite frame for a background; kept the old one");
        return;
    }
    setBackgroundSpriteForState(Sprite::createWithSpriteFrame(frame), state);
}

Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    const Look* l = findLook(state);
    return l ? l->background.get() : nullptr;
}

Sprite* ControlButton::getBackgroundSprite() const { return _shownBackground; }

void ControlButton::setTitleForState(const std::string& title, State state) {
    Look& l = look(state);
    l.title = title;
    // The flag, not the text, marks a title as set, so an empty title for a state hides the normal
    // title rather than falling back to it.
    l.hasTitle = true;
    needsLayout();
}

std::string ControlButton::getTitleForState(State state) const {
    const Look* l = findLook(state);
    if (l && l->hasTitle) return l->title;
    const Look* n = findLook(State::NORMAL);
    return n ? n->title : std::string();
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    Look& l = look(state);
    l.titleColor = color;
    l.hasColor = true;
    needsLayout();
}

// Falls back from the state's colour to the normal one, then to white. hasColor is needed because
// white is also a valid choice.
Color3B ControlButton::getTitleColorForState(State state) const {
    const Look* l = findLook(state);
    if (l && l->hasColor) return l->titleColor;
    const Look* n = findLook(State::NORMAL);
    return n && n->hasColor ? n->titleColor : Color3B::WHITE;
}

void ControlButton::setTitleBMFontForState(const std::string& fntFile, State state) {
    look(state).font = fntFile;
    needsLayout();
}

void ControlButton::setTitleTTFSizeForState(float size, State state) {
    look(state).fontSize = size;
    needsLayout();
}

float ControlButton::getTitleTTFSizeForState(State state) const {
    const Look* l = findLook(state);
    // A size of 0 or less counts as not set; a result of 0 tells needsLayout to leave the label's
    // size alone.
    if (l && l->fontSize > 0) return l->fontSize;
    const Look* n = findLook(State::NORMAL);
    return n ? n->fontSize : 0;
}

void ControlButton::setPreferredSize(const Size& size) {
    _preferredSize = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    _marginH = horizontal;
    _marginV = vertical;
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    // Compared before the base call, which may change the flag. Without a change no zoom starts,
    // so repeated calls don't restart it.
    bool changed = highlighted != _highlighted;
    Control::setHighlighted(highlighted);
    if (!changed || !_zoomOnTouchDown || _zoomScale == 0) return;
    // The resting scale is the one before the zoom in (which may still be running).
    if (!_zooming) _baseScale = getScale();
    stopActionByTag(kZoomActionTag);
    Action* zoom;
    if (highlighted && _enabled) {
        _zooming = true;
        zoom = ScaleTo::create(0.05f, _baseScale * (1 + _zoomScale));
    } else {
        // The flag is cleared as the last step of the sequence. A new press stops the sequence
        // before that step, which is what keeps _baseScale unchanged.
        zoom = Sequence::create(ScaleTo::create(0.05f, _baseScale), CallFunc::create([this] { _zooming = false; }));
    }
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void ControlButton::needsLayout() {
    State state = getState();
    // Chooses the look for one property at a time: the state's if it has that property, else the
    // normal one's, else null. A highlighted look with only a title therefore keeps the normal
    // background.
    auto pick = [&](auto has) -> const Look* {
        const Look* l = findLook(state);
        if (l && has(*l)) return l;
        const Look* n = findLook(State::NORMAL);
        return n && has(*n) ? n : nullptr;
    };
    const Look* bgLook = pick([](const Look& l) { return static_cast<bool>(l.background); });
    Sprite* bg = bgLook ? bgLook->background.get() : nullptr;
    // The child changes only when the sprite differs. A removed background stays alive through its
    // look and can be shown again later. Order -1 keeps it behind the title at 1.
    if (bg != _shownBackground) {
        if (_shownBackground) removeChild(_shownBackground, true);
        _shownBackground = bg;
        if (bg) Node::addChild(bg, -1);
    }

    const Look* titleLook = pick([](const Look& l) { return l.hasTitle; });
    if (titleLook) {
        const Look* fontLook = pick([](const Look& l) { return !l.font.empty(); });
        // Order of choice: the state's font, the normal font, the font of the label already shown,
        // then the default.
        std::string font = fontLook ? fontLook->font : !_labelFont.empty() ? _labelFont : defaultFont();
        if (font.empty()) {
            static bool logged = false;
            if (!logged) log("ControlButton: no title font set; titles stay empty");
            logged = true;
        } else {
            // The label is rebuilt only for another font; a new text, colour or size reuses it.
            // The old one leaves the children before the pointer is overwritten.
            if (!_titleLabel || _labelFont != font) {
                if (_titleLabel) removeChild(_titleLabel.get(), true);
                _titleLabel = Label::createWithBMFont(font, titleLook->title, TextHAlignment::CENTER);
                _labelFont = font;
                Node::addChild(_titleLabel.get(), 1);
            }
            _titleLabel->setString(titleLook->title);
            _titleLabel->setColor(getTitleColorForState(state));
            float size = getTitleTTFSizeForState(state);
            if (size > 0) _titleLabel->setBMFontSize(size);
        }
    }

    Size title = _titleLabel ? _titleLabel->getContentSize() : Size::ZERO;
    Size size = _preferredSize;
    // The preferred size counts only when both sides are above 0; otherwise both are computed. For
    // a 100 x 40 background, a 90 x 30 title and margins 12 and 2 the result is 114 x 40: the
    // width comes from 90 + 24, the height from the background.
    if (size.width <= 0 || size.height <= 0) {
        // Measured from the frame where there is one, because the sprite's own content size is
        // overwritten below with the button's size. Using that would keep the button from
        // shrinking after a long title.
        Size natural =
            bg ? bg->getSpriteFrame() ? bg->getSpriteFrame()->getOriginalSize() : bg->getContentSize() : Size::ZERO;
        size = Size(std::max(natural.width, title.width + 2 * _marginH),
                    std::max(natural.height, title.height + 2 * _marginV));
    }
    Node::setContentSize(size);
    Vec2 centre(size.width / 2, size.height / 2);
    if (bg) {
        bg->setContentSize(size);
        bg->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        bg->setPosition(centre);
    }
    if (_titleLabel) {
        _titleLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _titleLabel->setPosition(centre);
    }
}

}  // namespace engine
