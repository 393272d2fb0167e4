/*
 * Trims each named picture to its visible pixels, packs the pieces into one texture and describes
 * the result as a property list. build does the work in order: sort by name, reject duplicates,
 * trim, pack, copy pixels and record where each piece went. plist only formats what the last
 * successful build left in _placed, _picture and _texture, so it has to be called after it. The
 * helpers keep trimmed sizes and source sizes at the same parity, so that offsets come out whole.
 */
#include "tools/assets/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/assets/PlistWriter.h"
#include "tools/assets/RectPacker.h"

namespace assets {

namespace {
// Grows the span by one pixel when its length and the total differ in parity. It grows at the far
// end if there is room, else at the near end; an odd difference means the span is shorter than the
// total, so one end has room. With total 10, start 3 and length 5 it becomes length 6, and the
// centre moves from 0.5 off the middle to 1.
void widenToParity(int& start, int& len, int total) {
    if ((len - total) % 2 == 0) return;
    if (start + len < total) ++len;
    else if (start > 0) {
        --start;
        ++len;
    }
}

std::string num(double v) {
    if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
}  // namespace

PixelRect SpriteSheet::trimRect(const Image& image) {
    PixelRect r = image.opaqueBounds();
    widenToParity(r.x, r.w, image.width());
    widenToParity(r.y, r.h, image.height());
    return r;
}

bool SpriteSheet::build(std::vector<SheetFrame> frames, const std::string& textureFileName, std::string& error) {
    _texture = textureFileName;
    // Sorting puts equal names side by side for the duplicate check and fixes the order of the
    // plist entries.
    std::sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].name == frames[i - 1].name) {
            error = "frame \"" + frames[i].name + "\" is made twice (" + frames[i - 1].source + " and " +
                    frames[i].source + ")";
            return false;
        }
    }
    if (frames.empty()) {
        error = "the sheet has no frames";
        return false;
    }
    // sizes and trims run parallel to the sorted frames, and the packer's positions are read by
    // the same index below.
    std::vector<PackSize> sizes;
    std::vector<PixelRect> trims;
    for (const SheetFrame& f : frames) {
        PixelRect t = trimRect(f.image);
        trims.push_back(t);
        sizes.push_back({t.w, t.h});
    }
    auto packed = RectPacker::packSmallest(sizes, kMaxSide, kPadding);
    if (!packed) {
        // The sum is widened before multiplying, and it leaves out the padding, so it can be below
        // the sheet's area and still not fit.
        long long area = 0;
        for (const PackSize& s : sizes) area += static_cast<long long>(s.w) * s.h;
        error = "its " + std::to_string(frames.size()) + " frames (" + std::to_string(area) +
                " pixels after trimming) do not fit in one " + std::to_string(kMaxSide) + " x " +
                std::to_string(kMaxSide) + " sheet";
        return false;
    }
    _picture = Image(packed->first.w, packed->first.h);
    _placed.clear();
    for (size_t i = 0; i < frames.size(); ++i) {
        const PixelRect& at = packed->second[i];
        const PixelRect& t = trims[i];
        _picture.blit(frames[i].image, t, at.x, at.y);
        PlacedFrame p;
        p.name = frames[i].name;
        p.frame = {at.x, at.y, t.w, t.h};
        p.colorRect = t;
        p.sourceW = frames[i].image.width();
        p.sourceH = frames[i].image.height();
        // Offset of the trimmed centre from the source centre, with y turned upwards. A 100 x 80
        // source trimmed to x 10, y 20, 40 x 30 gives 10 + 20 - 50 = -20 and 40 - (20 + 15) = 5.
        p.offsetX = t.x + t.w / 2.0 - p.sourceW / 2.0;
        p.offsetY = p.sourceH / 2.0 - (t.y + t.h / 2.0);
        _placed.push_back(p);
    }
    return true;
}

std::string SpriteSheet::plist() const {
    auto rect = [](const PixelRect& r) {
        return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + "," +
               std::to_string(r.h) + "}}";
    };
    PlistWriter w;
    w.beginDict();
    w.key("frames");
    w.beginDict();
    for (const PlacedFrame& p : _placed) {
        w.key(p.name);
        w.beginDict();
        w.key("frame");
        w.string(rect(p.frame));
        w.key("offset");
        w.string("{" + num(p.offsetX) + "," + num(p.offsetY) + "}");
        w.key("rotated");
        w.boolean(false);
        w.key("sourceColorRect");
        w.string(rect(p.colorRect));
        w.key("sourceSize");
        w.string("{" + std::to_string(p.sourceW) + "," + std::to_string(p.sourceH) + "}");
        w.endDict();
    }
    w.endDict();
    w.key("metadata");
    w.beginDict();
    w.key("format");
    w.integer(2);
    w.key("realTextureFileName");
    w.string(_texture);
    w.key("size");
    w.string("{" + std::to_string(_picture.width()) + "," + std::to_string(_picture.height()) + "}");
    w.key("textureFileName");
    w.string(_texture);
    w.endDict();
    w.endDict();
    return w.finish();
}

}  // namespace assets
