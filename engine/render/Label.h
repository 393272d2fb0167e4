// A text label in a bitmap font (BMFont text format). Every character of the text is a letter
// that can be reached by index, in characters (code points), not bytes:
// - a glyph is a Sprite child of the label with its own opacity, colour, scale and visibility
//   (the typewriter effect fades letters one by one);
// - a space is a blank Sprite (draws nothing);
// - a line break, and a character the font lacks, have no sprite (getLetter gives null).
// Setting the text, font, width, line height, alignment or font size lays the letters out
// again: the old letters are removed with their actions and new ones made. Colour and opacity
// cascade from the label to its letters.
//
// A glyph missing from the font is skipped and logged once per character and font. A font
// file that is missing or malformed is logged and gives an empty label (no letters, zero size);
// nothing crashes.
//
// Layout rules: see TextLayout.h. maxLineWidth and dimensions are in the label's local units;
// lineHeight is in font pixels; setBMFontSize scales the letters (font size / the font's own
// size) inside the label, independently of the node's scale.
//
// Retains its font (and through it the page textures). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/render/BitmapFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    static Label* create();
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);

    // False (and an empty label) when the font cannot be loaded. imageOffset moves every glyph's
    // rectangle in its page (fonts packed inside a larger picture).
    bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO, float fontSize = 0);
    const std::string& getBMFontFilePath() const { return _fontFile; }
    BitmapFont* getFont() const { return _font.get(); }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters (code points) of the text, line breaks included.
    int getStringLength() const { return static_cast<int>(_codePoints.size()); }
    int getStringNumLines() const { return _lineCount; }
    // The letter at a character index; null for a line break, a missing glyph or an index out
    // of range.
    Sprite* getLetter(int index) const;

    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _options.maxLineWidth; }
    // Fixed width (and height; 0 = follows the text), as "500 by 0". The width also wraps lines.
    void setDimensions(float width, float height);
    Size getDimensions() const { return _options.dimensions; }
    void setWidth(float width) { setDimensions(width, _options.dimensions.height); }
    void setLineHeight(float height);
    float getLineHeight() const;
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_options.hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _options.hAlign; }
    TextVAlignment getVerticalAlignment() const { return _options.vAlign; }
    // Draws the letters at size (in the font's units); 0 returns to the font's own size.
    void setBMFontSize(float size);
    float getBMFontSize() const;

protected:
    Label();
    void relayout();

    std::string _fontFile;
    RefPtr<BitmapFont> _font;
    Vec2 _imageOffset;
    float _fontSize = 0;
    std::string _text;
    std::u32string _codePoints;
    TextLayoutOptions _options;
    std::vector<RefPtr<Sprite>> _letters;
    int _lineCount = 0;
};

}  // namespace engine
