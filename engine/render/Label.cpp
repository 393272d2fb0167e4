/*
 * Shows a string as one child sprite per drawable character. The setters store their value and
 * call relayout(), which throws away the old letters, has TextLayout place the code points and
 * builds new sprites from the font's pages. Pointers from getLetter() and changes made to single
 * letters therefore last only until the next layout. _letters keeps a null slot for a character
 * without a sprite, so indexes still match the text.
 */
#include "engine/render/Label.h"

#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/io/FileUtils.h"

namespace engine {

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Label* Label::create() {
    auto* l = new Label();
    l->init();
    l->autorelease();
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    Label* l = create();
    // These fields are set directly, not through the setters, so that the letters are laid out
    // just once, by setBMFontFilePath().
    l->_options.hAlign = alignment;
    l->_options.maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    l->_text = text;
    l->_codePoints = TextLayout::decodeUtf8(text);
    l->setBMFontFilePath(fntFile, imageOffset);
    return l;
}

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset, float fontSize) {
    _fontFile = fntFile;
    _imageOffset = imageOffset;
    // A fontSize of 0 keeps the size set earlier.
    if (fontSize > 0) _fontSize = fontSize;
    bool failedBefore = FileUtils::getInstance().hasFailed(fntFile);
    _font = BitmapFont::load(fntFile);
    if (!_font && !failedBefore) log("Label: font \"%s\" did not load; the label stays empty", fntFile.c_str());
    relayout();
    return _font != nullptr;
}

void Label::setString(const std::string& text) {
    // Setting the same text again keeps the letters and whatever was done to them. With an empty
    // text _letters is empty too, so that case runs the layout again.
    if (text == _text && !_letters.empty()) return;
    _text = text;
    _codePoints = TextLayout::decodeUtf8(text);
    relayout();
}

Sprite* Label::getLetter(int index) const {
    // The sign is tested first, since a negative index would turn into a huge one in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= _letters.size()) return nullptr;
    return _letters[static_cast<std::size_t>(index)].get();
}

void Label::setMaxLineWidth(float width) {
    _options.maxLineWidth = std::max(0.0f, width);
    relayout();
}

void Label::setDimensions(float width, float height) {
    _options.dimensions = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setLineHeight(float height) {
    _options.lineHeight = std::max(0.0f, height);
    relayout();
}

float Label::getLineHeight() const {
    if (_options.lineHeight > 0) return _options.lineHeight;
    return _font ? static_cast<float>(_font->getLineHeight()) : 0.0f;
}

void Label::setAlignment(TextHAlignment h) {
    _options.hAlign = h;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _options.hAlign = h;
    _options.vAlign = v;
    relayout();
}

void Label::setBMFontSize(float size) {
    _fontSize = std::max(0.0f, size);
    relayout();
}

float Label::getBMFontSize() const {
    if (_fontSize > 0) return _fontSize;
    return _font ? static_cast<float>(_font->getFontSize()) : 0.0f;
}

void Label::relayout() {
    // The letters leave the node before their handles are cleared; otherwise the old sprites would
    // stay on as children.
    for (auto& letter : _letters)
        if (letter) removeChild(letter.get(), true);
    _letters.clear();
    _lineCount = 0;
    if (!_font) {
        // One null slot per character, so getLetter() gives null and setString() still spots an
        // unchanged text.
        _letters.resize(_codePoints.size());
        setContentSize(Size::ZERO);
        return;
    }
    TextLayoutOptions o = _options;
    // Size 48 in a font made at 32 gives 1.5. When either size is 0 there is no ratio to take, and
    // the scale is 1.
    o.scale = (_fontSize > 0 && _font->getFontSize() > 0) ? _fontSize / static_cast<float>(_font->getFontSize()) : 1.0f;
    // Changes only the local copy, so getMaxLineWidth() still returns what was set.
    if (o.dimensions.width > 0) o.maxLineWidth = o.dimensions.width;
    TextLayoutResult r = TextLayout::layout(*_font, _codePoints, o);
    _lineCount = r.lineCount;
    setContentSize(r.contentSize);

    static std::set<std::pair<std::string, char32_t>> loggedMissing;
    _letters.resize(r.letters.size());
    for (std::size_t i = 0; i < r.letters.size(); ++i) {
        const LetterPlacement& lp = r.letters[i];
        Sprite* s = nullptr;
        if (lp.kind == LetterPlacement::Kind::Glyph) {
            const BMFontGlyph* g = _font->getGlyph(lp.codePoint);
            Rect rect(static_cast<float>(g->x) + _imageOffset.x, static_cast<float>(g->y) + _imageOffset.y,
                      static_cast<float>(g->width), static_cast<float>(g->height));
            // A glyph without area still gets a sprite, an empty one, so its character can be
            // reached by index.
            s = (g->width > 0 && g->height > 0) ? Sprite::createWithTexture(_font->getPageTexture(g->page), rect)
                                                : Sprite::create();
            s->setScale(o.scale);
        } else if (lp.kind == LetterPlacement::Kind::Blank) {
            s = Sprite::create();
        } else if (lp.kind == LetterPlacement::Kind::Missing) {
            // The set is shared by all labels, and insert reports true only the first time, so a
            // repeated layout does not log the same character again.
            if (loggedMissing.insert({_fontFile, lp.codePoint}).second)
                log("Label: font \"%s\" has no glyph for U+%04X \"%s\"; skipped", _fontFile.c_str(),
                    static_cast<unsigned>(lp.codePoint), utf8Of(lp.codePoint).c_str());
        }
        if (s) {
            s->setPosition(lp.centre);
            addChild(s);
            _letters[i] = s;
        }
    }
}

}  // namespace engine
