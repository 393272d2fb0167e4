// The bitmap-font reader on arbitrary text, then the layout of a sample text and of the input
// itself in the font it gave (with wrapping, alignments and line heights from the input bytes).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFont* font = engine::BitmapFont::parse(text, "fuzz.fnt");
    if (font) {
        engine::TextLayoutOptions o;
        unsigned char k = size ? data[0] : 0;
        o.maxLineWidth = static_cast<float>(k % 7) * 13.0f;
        o.hAlign = static_cast<engine::TextHAlignment>(k % 3);
        o.vAlign = static_cast<engine::TextVAlignment>((k / 3) % 3);
        o.lineHeight = static_cast<float>(k % 5) * 7.0f;
        o.dimensions = engine::Size(static_cast<float>(k % 2) * 200.0f, static_cast<float>(k % 4) * 30.0f);
        o.scale = 0.25f + static_cast<float>(k % 4) * 0.5f;
        engine::TextLayout::layout(*font, engine::TextLayout::decodeUtf8("Aあ B\nC  DDDDDDDDDDDD\r\n"), o);
        engine::TextLayout::layout(*font, engine::TextLayout::decodeUtf8(text.substr(0, 512)), o);
    } else {
        engine::TextLayout::decodeUtf8(text);
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
