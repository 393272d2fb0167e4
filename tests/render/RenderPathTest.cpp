// Quads under every kind of transform land on the pixels a reference mapping predicts, and each
// goes through the cheapest SDL call that draws it exactly.
#include <cmath>

#include "RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;
using namespace testing_render;

namespace {

// The test picture: 16 x 8, quadrants red / green (top), blue / white (bottom).
constexpr int kPicW = 16, kPicH = 8;
Color4B picture(int x, int y) {
    bool right = x >= kPicW / 2, bottom = y >= kPicH / 2;
    if (!bottom) return right ? rgb(0, 255, 0) : rgb(255, 0, 0);
    return right ? rgb(255, 255, 255) : rgb(0, 0, 255);
}

enum class Call { Copy, CopyEx, Geometry };

struct Case {
    const char* name;
    bool sheetRotated;  // the picture comes from a sheet frame stored turned clockwise
    float rotation, scaleX, scaleY, skewX;
    bool flipX, flipY;
    float parentRotation, parentScaleX, parentScaleY;  // the parent the sprite sits in
    Call expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RenderPathTest : public RenderTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writePNG("pic.png", kPicW, kPicH, picture);
        // A 32 x 32 sheet holding the picture turned 90 degrees clockwise at (4, 2): stored
        // pixel (sx, sy) is picture pixel (sy, H - 1 - sx).
        writePNG("sheet.png", 32, 32, [](int x, int y) {
            int sx = x - 4, sy = y - 2;
            if (sx < 0 || sy < 0 || sx >= kPicH || sy >= kPicW) return Color4B(0, 0, 0, 0);
            return picture(sy, kPicH - 1 - sx);
        });
        writeText("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>pic.png</key><dict>
      <key>frame</key><string>{{4,2},{16,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{16,8}}</string>
      <key>sourceSize</key><string>{16,8}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
    }
};

TEST_P(RenderPathTest, LandsOnReferencePixelsThroughCheapestCall) {
    const Case& c = GetParam();
    Node* root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(32, 32);
    parent->setRotation(c.parentRotation);
    parent->setScale(c.parentScaleX, c.parentScaleY);
    root->addChild(parent);
    Sprite* s;
    if (c.sheetRotated) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
        s = Sprite::createWithSpriteFrameName("pic.png");
    } else {
        s = Sprite::create("pic.png");
    }
    ASSERT_FALSE(s->isPlaceholder());
    ASSERT_EQ(s->getContentSize(), Size(kPicW, kPicH));
    s->setRotation(c.rotation);
    s->setScale(c.scaleX, c.scaleY);
    s->setSkewX(c.skewX);
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    parent->addChild(s);
    render(root);

    const RenderStats& st = target->getStats();
    EXPECT_EQ(st.copies, c.expected == Call::Copy ? 1u : 0u);
    EXPECT_EQ(st.copiesEx, c.expected == Call::CopyEx ? 1u : 0u);
    EXPECT_EQ(st.geometry, c.expected == Call::Geometry ? 1u : 0u);

    // Reference: each pixel centre mapped back into the picture. Pixels within 1.5 px of a
    // quadrant edge or the outline are left out (rasterisers may round either way there).
    AffineTransform toLocal = s->getNodeToWorldTransform().inverse();
    AffineTransform toWorld = s->getNodeToWorldTransform();
    // One picture pixel along each axis, in frame pixels.
    float su = std::sqrt(toWorld.a * toWorld.a + toWorld.b * toWorld.b);
    float sv = std::sqrt(toWorld.c * toWorld.c + toWorld.d * toWorld.d);
    float mu = 1.5f / su, mv = 1.5f / sv;
    int checked = 0, inside = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            Vec2 local = toLocal.apply(Vec2(x + 0.5f, 64 - (y + 0.5f)));
            float u = local.x, v = kPicH - local.y;  // picture pixels, y down
            if (c.flipX) u = kPicW - u;
            if (c.flipY) v = kPicH - v;
            // Skew shortens the distance to an edge: widen the margins then.
            float k = c.skewX != 0 ? 2.0f : 1.0f;
            bool in = u > k * mu && u < kPicW - k * mu && v > k * mv && v < kPicH - k * mv;
            bool out = u < -k * mu || u > kPicW + k * mu || v < -k * mv || v > kPicH + k * mv;
            bool nearSplit = std::fabs(u - kPicW / 2.0f) < k * mu || std::fabs(v - kPicH / 2.0f) < k * mv;
            if (!(in || out) || (in && nearSplit)) continue;
            Color4B want = in ? picture(static_cast<int>(u), static_cast<int>(v)) : Color4B(0, 0, 0, 255);
            ++checked;
            inside += in;
            EXPECT_TRUE(near(px(x, y), want))
                << c.name << " pixel (" << x << "," << y << ") is " << str(px(x, y)) << ", expected " << str(want);
        }
    }
    EXPECT_GT(inside, 8) << c.name << ": the quad should cover some checked pixels";
    EXPECT_GT(checked, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, RenderPathTest,
    ::testing::Values(
        Case{"plain", false, 0, 1, 1, 0, false, false, 0, 1, 1, Call::Copy},
        Case{"non-uniform scale", false, 0, 1.5f, 2.5f, 0, false, false, 0, 1, 1, Call::Copy},
        Case{"turned 90", false, 90, 2, 2, 0, false, false, 0, 1, 1, Call::CopyEx},
        Case{"turned 30 and scaled", false, 30, 1.5f, 2, 0, false, false, 0, 1, 1, Call::CopyEx},
        Case{"mirrored x", false, 0, 2, 2, 0, true, false, 0, 1, 1, Call::CopyEx},
        Case{"mirrored y and turned", false, 45, 2, 2, 0, false, true, 0, 1, 1, Call::CopyEx},
        Case{"negative scale", false, 0, -2, 2, 0, false, false, 0, 1, 1, Call::CopyEx},
        Case{"skewed", false, 0, 2, 2, 20, false, false, 0, 1, 1, Call::Geometry},
        Case{"turned parent, non-uniform child", false, 0, 2, 1, 0, false, false, 30, 1, 1, Call::CopyEx},
        Case{"non-uniform parent, turned child", false, 30, 1, 1, 0, false, false, 0, 2, 1, Call::Geometry},
        Case{"turned parent, turned child", false, 20, 1.5f, 1.5f, 0, false, false, 30, 1, 1, Call::CopyEx},
        Case{"rotated sheet frame", true, 0, 2, 2, 0, false, false, 0, 1, 1, Call::CopyEx},
        Case{"rotated sheet frame turned back", true, 90, 1.5f, 1, 0, false, false, 0, 1, 1, Call::Copy},
        Case{"rotated sheet frame, turned 30, scaled, mirrored", true, 30, 1.5f, 2, 0, true, false, 0, 1, 1,
             Call::CopyEx}),
    [](const ::testing::TestParamInfo<Case>& p) {
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
