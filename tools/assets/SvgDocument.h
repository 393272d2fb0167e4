// One SVG source, rasterised with librsvg onto cairo. The document's width and height (in px)
// are the size of the picture it makes; elements whose id ends in ".png" and that carry x, y,
// width and height (nested <svg> elements) are the frames of a multi-frame document.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/Image.h"

typedef struct _RsvgHandle RsvgHandle;

namespace assets {

struct SvgFrame {
    std::string name;  // the element id, which is the frame name
    PixelRect rect;    // in document pixels
};

class SvgDocument {
public:
    SvgDocument() = default;
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // Reads and parses the file. Returns false with a message (not naming the file) when it
    // cannot be read, does not parse, or has no whole-pixel width and height.
    bool load(const std::string& path, std::string& error);
    int width() const { return _w; }
    int height() const { return _h; }
    const std::vector<SvgFrame>& frames() const { return _frames; }

    bool render(Image& out, std::string& error) const;
    // Renders only the frame's element, cropped to its rectangle.
    bool renderFrame(const SvgFrame& frame, Image& out, std::string& error) const;

private:
    RsvgHandle* _handle = nullptr;
    int _w = 0, _h = 0;
    std::vector<SvgFrame> _frames;
};

}  // namespace assets
