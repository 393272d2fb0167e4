// Drawing a scene graph: opacity cascade, z-order, colour layers, progress bars, sprite-frame
// animation on the virtual clock, the fade transition and screenshots.
#include <SDL_image.h>

#include "RenderFixture.h"
#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;
using namespace testing_render;

namespace {

// Draws small node trees into an offscreen frame and probes single pixels to see what ended up on
// screen. Most tests build a detached root and pass it to render(), which visits it in a new 64 x
// 64 target each time, so px() reads the latest drawing only. Animation and transition tests use
// the running scene instead and step the virtual clock with frames(). Pixel rows count downward
// while node positions count upward, so a node at y = 0 touches row 63.
class SceneDrawTest : public RenderTest {
protected:
    LayerColor* square(Color3B c, float x, float y, float size = 20) {
        LayerColor* l = LayerColor::create(Color4B(c, 255), size, size);
        l->setPosition(x, y);
        return l;
    }
};

// The three squares cover x 0..19, 22..41 and 44..63 and are probed near their centres. Each hangs
// on the fading node by a different route, so one picture shows all three cases.
TEST_F(SceneDrawTest, OpacityCascadesOnlyThroughNodesThatCascade) {
    Node* root = Node::create();
    Node* fading = Node::create();
    fading->setCascadeOpacityEnabled(true);
    fading->setOpacity(128);
    root->addChild(fading);
    fading->addChild(square(Color3B::WHITE, 0, 0));  // dimmed
    Node* plain = Node::create();                    // does not cascade: its child stays opaque
    fading->addChild(plain);
    plain->addChild(square(Color3B::WHITE, 22, 0));
    Node* later = Node::create();
    later->setCascadeOpacityEnabled(true);
    fading->addChild(later);
    later->addChild(square(Color3B::WHITE, 44, 0));  // added after the fade: picks it up
    render(root);
    EXPECT_TRUE(near(px(10, 54), rgb(128, 128, 128), 2)) << str(px(10, 54));
    EXPECT_TRUE(near(px(32, 54), rgb(255, 255, 255), 2))
        << "plain is dimmed but does not pass it on: " << str(px(32, 54));
    EXPECT_TRUE(near(px(54, 54), rgb(128, 128, 128), 2)) << str(px(54, 54));
    // This node now has its own 128 on top of the 128 it inherits: 255 * 128 / 255 * 128 / 255 is
    // about 64.
    later->setOpacity(128);  // fades multiply
    render(root);
    EXPECT_TRUE(near(px(54, 54), rgb(64, 64, 64), 2)) << str(px(54, 54));
}

TEST_F(SceneDrawTest, ZOrderThenArrivalDecidesWhatIsOnTop) {
    Node* root = Node::create();
    // The parent spans x 10..49 and rows 14..53, so a child's local x is the pixel's x minus 10.
    // Red covers local x 0..19 and yellow 10..29, overlapping on 10..19; pixel x = 15 is local 5,
    // red alone, and x = 25 is local 15, inside the overlap.
    LayerColor* parent = square(Color3B{0, 0, 255}, 10, 10, 40);
    root->addChild(parent);
    parent->addChild(square(Color3B{0, 255, 0}, 0, 0, 40), -1);    // under its parent
    parent->addChild(square(Color3B{255, 0, 0}, 0, 0, 20), 1);     // over it
    parent->addChild(square(Color3B{255, 255, 0}, 10, 0, 20), 1);  // same z, later: over red
    // A child with z 0 is still drawn over its parent; only a negative z goes beneath it.
    parent->addChild(square(Color3B{255, 255, 255}, 0, 25, 10), 0);
    render(root);
    EXPECT_TRUE(near(px(15, 50), rgb(255, 0, 0))) << str(px(15, 50));
    EXPECT_TRUE(near(px(25, 50), rgb(255, 255, 0))) << str(px(25, 50));
    EXPECT_TRUE(near(px(45, 25), rgb(0, 0, 255))) << "the green child is under its parent: " << str(px(45, 25));
    EXPECT_TRUE(near(px(15, 25), rgb(255, 255, 255))) << str(px(15, 25));

    // Green was added first and also has the lowest z, so it is the front entry by either order.
    // With z 5 it passes the children at 1 and, being as large as the parent, covers the blue at
    // the probed pixel.
    parent->reorderChild(parent->getChildren().front(), 5);  // the green one comes to the front
    render(root);
    EXPECT_TRUE(near(px(45, 25), rgb(0, 255, 0))) << str(px(45, 25));
}

TEST_F(SceneDrawTest, ColourLayerKeepsOpacityWhenItsColourChanges) {
    Node* root = Node::create();
    LayerColor* l = LayerColor::create(Color4B(255, 255, 255, 255), 64, 64);
    root->addChild(l);
    l->setOpacity(128);
    // Passing through black first shows that a new colour replaces the old one and is not
    // multiplied into it. The opacity set before both changes must survive them: red 255 * 128 /
    // 255 = 128 over the black background.
    l->setColor(Color3B{0, 0, 0});
    l->setColor(Color3B{255, 0, 0});
    render(root);
    EXPECT_TRUE(near(px(30, 30), rgb(128, 0, 0), 2)) << str(px(30, 30));
}

TEST_F(SceneDrawTest, ProgressBarShowsTheUncoveredPart) {
    // The halves differ in colour, so showing the wrong end of the picture at the left edge would
    // give green where red is expected.
    writePNG("bar.png", 40, 10, [](int x, int) { return x < 20 ? rgb(255, 0, 0) : rgb(0, 255, 0); });
    Node* root = Node::create();
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    // The x of the midpoint is the edge the bar grows from, here the left. The change rate of (1,
    // 0) lets the percentage act on the width alone, so the height stays full at every step.
    bar->setMidpoint(Vec2(0, 1));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setAnchorPoint(Vec2(0, 0.5f));
    // Anchored at half its height on y = 32, the 10-unit bar fills rows 27..36; row 26, probed
    // below, is the first one above it.
    bar->setPosition(0, 32);
    root->addChild(bar);
    struct Step {
        float percent;
        int lastLitX;  // -1: nothing
    };
    // The bar is 40 wide, so 25% lights 10 pixels and the last one is x = 9. The step of 130 must
    // look like 100, and the getter afterwards confirms that the stored value is limited as well.
    for (Step s : {Step{0, -1}, Step{25, 9}, Step{50, 19}, Step{75, 29}, Step{100, 39}, Step{130, 39}}) {
        bar->setPercentage(s.percent);
        render(root);
        if (s.lastLitX >= 0) {
            EXPECT_FALSE(near(px(s.lastLitX, 32), rgb(0, 0, 0))) << s.percent << "%";
            EXPECT_TRUE(near(px(0, 32), rgb(255, 0, 0))) << s.percent << "%";
        }
        // For 0% lastLitX is -1, so this probes x = 0 and proves that nothing is drawn. For 100%
        // it probes x = 40, just past the bar.
        EXPECT_TRUE(near(px(s.lastLitX + 1, 32), rgb(0, 0, 0))) << s.percent << "% at " << s.lastLitX + 1;
        EXPECT_TRUE(near(px(5, 26), rgb(0, 0, 0))) << "the bar is 10 high";
    }
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

TEST_F(SceneDrawTest, SpriteFrameAnimationChangesFramesOnExactFrames) {
    writePNG("anim.png", 8, 4, [](int x, int) { return x < 4 ? rgb(255, 0, 0) : rgb(0, 255, 0); });
    Texture2D* t = TextureCache::getInstance().addImage("anim.png");
    // The test compares the sprite with these two frames until its end, so it holds its own
    // references to them.
    RefPtr<SpriteFrame> f0 = SpriteFrame::createWithTexture(t, Rect(0, 0, 4, 4));
    RefPtr<SpriteFrame> f1 = SpriteFrame::createWithTexture(t, Rect(4, 0, 4, 4));
    Sprite* s = Sprite::createWithSpriteFrame(f0.get());
    scene->addChild(s);
    // Two frames of 0.3 s, five times over: 3.0 s, as a prey's walk.
    Animate* walk = Animate::create(Animation::createWithSpriteFrames({f0.get(), f1.get()}, 0.3f, 5));
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getDuration(), 3.0f);
    s->runAction(walk);
    std::vector<int> changes;  // frame numbers at which the shown frame changed
    bool showingF1 = false;
    for (int frame = 1; frame <= 200; ++frame) {
        // Stepping one frame at a time gives the exact frame of each change; a larger step could
        // jump over a switch and back.
        frames(1);
        bool now = s->isFrameDisplayed(f1.get());
        if (now != showingF1) changes.push_back(frame);
        showingF1 = now;
    }
    // f1 from 0.3 s (frame 18), f0 again from 0.6 s (36) ... and f1 stays after the end (180).
    EXPECT_EQ(changes, (std::vector<int>{18, 36, 54, 72, 90, 108, 126, 144, 162}));
    EXPECT_TRUE(s->isFrameDisplayed(f1.get()));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(SceneDrawTest, AnimationCanRestoreTheOriginalFrame) {
    writePNG("anim.png", 8, 4, [](int x, int) { return x < 4 ? rgb(255, 0, 0) : rgb(0, 255, 0); });
    Texture2D* t = TextureCache::getInstance().addImage("anim.png");
    RefPtr<SpriteFrame> f0 = SpriteFrame::createWithTexture(t, Rect(0, 0, 4, 4));
    RefPtr<SpriteFrame> f1 = SpriteFrame::createWithTexture(t, Rect(4, 0, 4, 4));
    Sprite* s = Sprite::createWithSpriteFrame(f0.get());
    scene->addChild(s);
    // One picture for 0.1 s lasts 6 frames. After 3 the animation is still showing f1; after 13 it
    // is over and the sprite must be back on f0, the frame it had before the action ran.
    Animation* a = Animation::createWithSpriteFrames({f1.get()}, 0.1f);
    a->setRestoreOriginalFrame(true);
    s->runAction(Animate::create(a));
    frames(3);
    EXPECT_TRUE(s->isFrameDisplayed(f1.get()));
    frames(10);
    EXPECT_TRUE(s->isFrameDisplayed(f0.get()));
}

TEST_F(SceneDrawTest, FadeTransitionGoesThroughItsColour) {
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Director::getInstance().replaceScene(TransitionFade::create(1.0f, next, Color3B::WHITE));
    auto probe = [&] {
        // 64 pixels for 640 design units is a zoom of 0.1, enough for one probe in the middle of
        // the scene. Each call draws afresh, including the calls that build the failure messages.
        auto r = OffscreenRenderer::create(64, 114, 640);
        Director::getInstance().drawScene(*r);
        return r->getPixel(32, 57);
    };
    frames(1);
    // One frame in, the fade is 1/30 of the way to white, which lifts green and blue by about 8.
    // The wide tolerance of 12 allows for that.
    EXPECT_TRUE(near(probe(), rgb(255, 0, 0), 12)) << str(probe());
    frames(14);  // a quarter in: half way to white
    EXPECT_TRUE(near(probe(), rgb(255, 128, 128), 12)) << str(probe());
    frames(15);  // half way: all white
    EXPECT_TRUE(near(probe(), rgb(255, 255, 255), 12)) << str(probe());
    // That makes 70 frames in total, beyond the 60 the transition lasts, so the incoming scene
    // itself must be running and show pure blue.
    frames(40);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    EXPECT_TRUE(near(probe(), rgb(0, 0, 255))) << str(probe());
}

TEST_F(SceneDrawTest, ScreenshotOfTheRunningSceneIsAHeadlessFrame) {
    scene->addChild(LayerColor::create(Color4B(10, 200, 30, 255)));
    std::string file = dir + "/shot.png";
    ASSERT_TRUE(Screenshot::saveRunningScene(file));
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    // The picture has the full design size, not the 64 x 64 of the test frames.
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 1136);
    // The loader may return another pixel layout, such as 24 bits without alpha, so the surface is
    // converted before pixels are read as 32-bit values.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes and a pixel takes four, so pitch / 4 is the row step. This picks x =
    // 320 in row 568, the centre; in ARGB8888 green is bits 8 to 15.
    Uint32 p = static_cast<Uint32*>(argb->pixels)[1136 / 2 * (argb->pitch / 4) + 320];
    EXPECT_EQ((p >> 8) & 0xFF, 200u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

}  // namespace

namespace {

TEST_F(SceneDrawTest, WindowTargetDrawsAndFollowsTheWindowWidth) {
    // The dummy video driver gives a real window with SDL's software renderer behind it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 320, 568, SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    {
        auto r = WindowRenderer::create(w, 640);
        ASSERT_NE(r, nullptr);
        Node* root = Node::create();
        root->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 640, 1136));
        root->addChild(Sprite::create("missing.png"));
        r->beginFrame();
        root->visit(*r, AffineTransform::IDENTITY);
        r->endFrame();
        // The window is 320 wide for 640 design units, so the zoom is 0.5, and the design height
        // follows from the window: 568 / 0.5 = 1136.
        EXPECT_FLOAT_EQ(r->getZoom(), 0.5f);
        EXPECT_EQ(r->getDesignSize(), Size(640, 1136));
        // One fill is the colour layer. The other is the sprite with the missing picture, which is
        // drawn as a plain rectangle and not left out.
        EXPECT_EQ(r->getStats().fills, 2u);
    }
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
