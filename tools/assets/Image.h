// An RGBA picture in memory, premultiplied 32-bit ARGB in native order (cairo's layout), with
// the encoders the resource tree needs. Width and height are in pixels, which are design units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Image {
public:
    Image() = default;
    Image(int w, int h);  // fully transparent

    int width() const { return _w; }
    int height() const { return _h; }
    bool empty() const { return _w == 0 || _h == 0; }
    std::uint32_t* data() { return _px.data(); }
    const std::uint32_t* data() const { return _px.data(); }
    int stride() const { return _w * 4; }
    std::uint8_t alphaAt(int x, int y) const { return static_cast<std::uint8_t>(_px[y * _w + x] >> 24); }

    // The smallest rectangle holding every pixel with alpha above 0; the whole picture when it
    // is fully transparent.
    PixelRect opaqueBounds() const;
    // Copies src's rectangle r to (dx, dy) of this picture, replacing what was there.
    void blit(const Image& src, const PixelRect& r, int dx, int dy);

    // Encoders; both return false and fill error on failure. A JPEG is flattened onto white.
    bool encodePng(std::string& bytes, std::string& error) const;
    bool encodeJpeg(std::string& bytes, int quality, std::string& error) const;

private:
    int _w = 0, _h = 0;
    std::vector<std::uint32_t> _px;
};

}  // namespace assets
