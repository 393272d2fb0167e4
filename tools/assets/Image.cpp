/*
 * Holds a picture as 32-bit premultiplied ARGB pixels, row after row without gaps, and finds its
 * visible area, copies parts between pictures and encodes it. encodePng lends the pixels to cairo
 * as they are; encodeJpeg first flattens them over white into an SDL surface, since JPEG has no
 * alpha.
 */
#include "tools/assets/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <unistd.h>

#include "tools/assets/FileUtil.h"

namespace assets {

// Negative sizes count as 0. The buffer is sized from the clamped _w and _h, so these must be
// initialised before _px; it starts fully transparent.
Image::Image(int w, int h) : _w(std::max(w, 0)), _h(std::max(h, 0)), _px(static_cast<size_t>(_w) * _h, 0) {}

PixelRect Image::opaqueBounds() const {
    // The limits start inverted, so the first visible pixel sets all four, and maxX stays -1 if
    // there is none.
    int minX = _w, minY = _h, maxX = -1, maxY = -1;
    for (int y = 0; y < _h; ++y) {
        const std::uint32_t* row = &_px[static_cast<size_t>(y) * _w];
        for (int x = 0; x < _w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // A fully transparent picture reports its whole area, not an empty rectangle.
    if (maxX < 0) return {0, 0, _w, _h};
    // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Replaces target pixels, alpha included, without blending. Whatever falls outside either picture
// is skipped, so r and the target position may overlap the edges.
void Image::blit(const Image& src, const PixelRect& r, int dx, int dy) {
    for (int y = 0; y < r.h; ++y) {
        int sy = r.y + y, ty = dy + y;
        if (sy < 0 || sy >= src._h || ty < 0 || ty >= _h) continue;
        for (int x = 0; x < r.w; ++x) {
            int sx = r.x + x, tx = dx + x;
            if (sx < 0 || sx >= src._w || tx < 0 || tx >= _w) continue;
            _px[static_cast<size_t>(ty) * _w + tx] = src._px[static_cast<size_t>(sy) * src._w + sx];
        }
    }
}

namespace {
// cairo delivers the PNG in several pieces, so each is appended to the string behind closure.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

bool Image::encodePng(std::string& bytes, std::string& error) const {
    bytes.clear();
    if (empty()) {
        error = "empty picture";
        return false;
    }
    // The surface borrows _px without copying, and the const_cast only satisfies cairo's
    // signature, as writing a PNG just reads. If creation fails, cairo returns an error surface
    // whose status comes back from the write call.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(_px.data())),
                                            CAIRO_FORMAT_ARGB32, _w, _h, stride());
    cairo_status_t st = cairo_surface_write_to_png_stream(s, appendToString, &bytes);
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = std::string("PNG encoding failed: ") + cairo_status_to_string(st);
        return false;
    }
    return true;
}

bool Image::encodeJpeg(std::string& bytes, int quality, std::string& error) const {
    bytes.clear();
    if (empty()) {
        error = "empty picture";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
        error = std::string("SDL surface: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < _h; ++y) {
        // SDL may pad its rows, so they are stepped by pitch and not by _w * 3.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < _w; ++x) {
            std::uint32_t p = _px[static_cast<size_t>(y) * _w + x];
            // A premultiplied channel does not exceed a, so the sums below stay within 255:
            // half-transparent black, 0x80000000, gives 0 + 127 in each channel.
            unsigned a = p >> 24;
            // Premultiplied over white: c + (255 - a).
            row[x * 3 + 0] = static_cast<std::uint8_t>(((p >> 16) & 0xff) + (255 - a));
            row[x * 3 + 1] = static_cast<std::uint8_t>(((p >> 8) & 0xff) + (255 - a));
            row[x * 3 + 2] = static_cast<std::uint8_t>((p & 0xff) + (255 - a));
        }
    }
    // SDL_image writes JPEG only to a stream; a memory stream of generous size avoids a file.
    std::vector<char> buf(static_cast<size_t>(_w) * _h * 3 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    int rc = IMG_SaveJPG_RW(s, rw, 0, quality);
    // The stream position after writing is the JPEG's length; it must be read before the stream is
    // closed, and only that part of buf is returned.
    Sint64 len = rc == 0 ? SDL_RWtell(rw) : -1;
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || len <= 0) {
        error = std::string("JPEG encoding failed: ") + IMG_GetError();
        return false;
    }
    bytes.assign(buf.data(), static_cast<size_t>(len));
    return true;
}

}  // namespace assets
