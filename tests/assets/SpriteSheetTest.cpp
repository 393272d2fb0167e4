// Sheets as the engine's reader sees them: the plist's geometry against the sheet's pixels.
#include <gtest/gtest.h>
#include <random>

#include "engine/io/PropertyList.h"
#include "tools/assets/RectPacker.h"
#include "tools/assets/SpriteSheet.h"

using namespace assets;

namespace {

// Nothing is clipped here, so opaque has to lie inside the w by h image; pixels outside it stay as
// Image made them.
Image box(int w, int h, PixelRect opaque, std::uint32_t argb) {
    Image img(w, h);
    for (int y = opaque.y; y < opaque.y + opaque.h; ++y)
        for (int x = opaque.x; x < opaque.x + opaque.w; ++x) img.data()[y * w + x] = argb;
    return img;
}

// "{{x,y},{w,h}}" or "{a,b}" to numbers.
std::vector<double> numbers(const std::string& s) {
    // A number is stored when the character after it arrives, so each string has to end in
    // something like the closing brace: "{3,-11}" gives 3 at the comma and -11 at the brace.
    std::vector<double> out;
    std::string cur;
    for (char c : s) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') cur += c;
        else if (!cur.empty()) {
            out.push_back(std::stod(cur));
            cur.clear();
        }
    }
    return out;
}

}  // namespace

TEST(SpriteSheet, PlistGeometryMatchesThePixelsAndKeepsCentres) {
    std::vector<SheetFrame> frames;
    // The worked example of the format notes: 200 x 200 with its visible part at {{12,37},{182,148}}.
    frames.push_back({"example.png", box(200, 200, {12, 37, 182, 148}, 0xff336699u), "t"});
    // An odd visible width in an even source: the trim widens by a pixel so the offset stays whole.
    frames.push_back({"odd.png", box(40, 40, {5, 10, 7, 20}, 0xffaa0000u), "t"});
    frames.push_back({"empty.png", Image(8, 8), "t"});
    SpriteSheet sheet;
    std::string err;
    ASSERT_TRUE(sheet.build(frames, "T.png", err)) << err;

    engine::ValueMap plist = engine::PropertyList::readMap(sheet.plist(), "T.plist");
    const engine::ValueMap& fr = plist["frames"].asValueMap();
    ASSERT_EQ(fr.size(), 3u);
    EXPECT_EQ(plist["metadata"].asValueMap().at("format").asInt(), 2);
    EXPECT_EQ(plist["metadata"].asValueMap().at("textureFileName").asString(), "T.png");
    auto size = numbers(plist["metadata"].asValueMap().at("size").asString());
    EXPECT_EQ(size[0], sheet.picture().width());
    EXPECT_EQ(size[1], sheet.picture().height());

    const engine::ValueMap& ex = fr.at("example.png").asValueMap();
    // The offset runs from the source's centre to the visible part's centre, with y upwards: 12 +
    // 182 / 2 - 100 = 3 and 100 - (37 + 148 / 2) = -11.
    EXPECT_EQ(ex.at("offset").asString(), "{3,-11}");
    EXPECT_EQ(ex.at("sourceColorRect").asString(), "{{12,37},{182,148}}");
    EXPECT_EQ(ex.at("sourceSize").asString(), "{200,200}");
    EXPECT_FALSE(ex.at("rotated").asBool());

    const engine::ValueMap& odd = fr.at("odd.png").asValueMap();
    auto cr = numbers(odd.at("sourceColorRect").asString());
    // Untouched, the centre would be 5 + 3.5 = 8.5, and 8.5 - 20 is not whole. The checks accept
    // the extra pixel on either side.
    EXPECT_EQ(static_cast<int>(cr[2]) % 2, 0);
    auto off = numbers(odd.at("offset").asString());
    EXPECT_DOUBLE_EQ(off[0], cr[0] + cr[2] / 2 - 20);
    EXPECT_DOUBLE_EQ(off[1], 20 - (cr[1] + cr[3] / 2));

    // Every frame's pixels in the sheet are its source's pixels of sourceColorRect.
    for (const SheetFrame& f : frames) {
        const engine::ValueMap& m = fr.at(f.name).asValueMap();
        auto rect = numbers(m.at("frame").asString());
        auto src = numbers(m.at("sourceColorRect").asString());
        // Equal sizes mean an unscaled copy. These are ASSERTs because the loop below indexes both
        // images by the rectangles and must not run with wrong ones.
        ASSERT_EQ(rect[2], src[2]);
        ASSERT_EQ(rect[3], src[3]);
        ASSERT_LE(rect[0] + rect[2], sheet.picture().width());
        ASSERT_LE(rect[1] + rect[3], sheet.picture().height());
        for (int y = 0; y < rect[3]; ++y)
            for (int x = 0; x < rect[2]; ++x)
                ASSERT_EQ(sheet.picture().data()[(int(rect[1]) + y) * sheet.picture().width() + int(rect[0]) + x],
                          f.image.data()[(int(src[1]) + y) * f.image.width() + int(src[0]) + x])
                    << f.name << " at " << x << "," << y;
    }
}

TEST(SpriteSheet, RejectsTwoFramesOfOneName) {
    SpriteSheet sheet;
    std::string err;
    // Frame names are the keys of the plist's map, so two frames cannot share one. The third field
    // turns up in the message to tell the two apart.
    EXPECT_FALSE(sheet.build({{"a.png", Image(4, 4), "one.svg"}, {"a.png", Image(4, 4), "two.svg"}}, "T.png", err));
    EXPECT_EQ(err, "frame \"a.png\" is made twice (one.svg and two.svg)");
}

TEST(RectPacker, PlacesWithoutOverlapInsideTheBinTheSameWayEachTime) {
    // The fixed seed gives the same 120 sizes in each run, with sides from 1 to 90 and so none of
    // zero.
    std::mt19937 rng(42);
    std::vector<PackSize> sizes;
    for (int i = 0; i < 120; ++i) sizes.push_back({int(rng() % 90) + 1, int(rng() % 90) + 1});
    auto a = RectPacker::packSmallest(sizes, 2048, 2);
    auto b = RectPacker::packSmallest(sizes, 2048, 2);
    ASSERT_TRUE(a && b);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PixelRect& r = a->second[i];
        EXPECT_EQ(r.x, b->second[i].x);
        EXPECT_EQ(r.y, b->second[i].y);
        EXPECT_GE(r.x, 2);
        EXPECT_GE(r.y, 2);
        // first is the bin's size; adding 2 asks for the same margin at the right and bottom as at
        // the left and top.
        EXPECT_LE(r.x + r.w + 2, a->first.w);
        EXPECT_LE(r.y + r.h + 2, a->first.h);
        for (size_t j = 0; j < i; ++j) {
            const PixelRect& o = a->second[j];
            // A gap of 2 on one axis is enough: a rectangle at x 2 and 10 wide ends at 12, so a
            // neighbour to its right starts at 14 or later.
            bool apart = r.x + r.w + 2 <= o.x || o.x + o.w + 2 <= r.x || r.y + r.h + 2 <= o.y || o.y + o.h + 2 <= r.y;
            ASSERT_TRUE(apart) << i << " and " << j << " overlap or touch";
        }
    }
    // 2100 exceeds the 2048 limit whichever way it is turned, so the result is empty.
    EXPECT_FALSE(RectPacker::packSmallest({{2100, 10}}, 2048, 2));
}
