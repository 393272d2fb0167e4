#include "CoreFixture.h"

#include "engine/scene/Renderer.h"

using namespace engine;

namespace {

// Counts frame brackets and what is drawn inside them.
struct FrameProbe : Renderer {
    int begins = 0, ends = 0, open = 0, solidsInFrame = 0, solidsOutside = 0;
    void beginFrame() override {
        ++begins;
        ++open;
    }
    void endFrame() override {
        ++ends;
        --open;
    }
    void drawSolidRect(const Rect&, const AffineTransform&, Color4B) override {
        ++(open > 0 ? solidsInFrame : solidsOutside);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

struct Solid : Node {
    void draw(Renderer& r, const AffineTransform& t) override {
        r.drawSolidRect(Rect(0, 0, 10, 10), t, Color4B(1, 2, 3, 255));
    }
};

using DirectorDrawTest = CoreTest;

// A window renderer clears in beginFrame and presents in endFrame: twice a frame would clear
// twice and, with vsync, wait for two refreshes.
TEST_F(DirectorDrawTest, EachFrameIsClearedAndPresentedOnce) {
    auto* solid = new Solid();
    solid->autorelease();
    scene->addChild(solid);
    FrameProbe probe;
    auto& d = Director::getInstance();
    d.setRenderer(&probe);
    frames(3);
    d.pause();
    frames(2);  // paused frames still draw
    d.resume();
    d.stopAnimation();
    frames(2);  // a stopped loop draws nothing
    d.setRenderer(nullptr);
    EXPECT_EQ(probe.begins, 5);
    EXPECT_EQ(probe.ends, 5);
    EXPECT_EQ(probe.solidsInFrame, 5);
    EXPECT_EQ(probe.solidsOutside, 0);
}

}  // namespace
