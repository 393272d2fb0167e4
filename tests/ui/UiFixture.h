// Widgets under injected touches: the render fixture plus a picture for backgrounds and helpers
// that drive EventDispatcher as the platform layer does.
#pragma once

#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "render/RenderFixture.h"

namespace testing_ui {

class UiTest : public testing_render::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writePNG("box.png", 40, 20, [](int, int) { return testing_render::rgb(200, 200, 200); });
        writePNG("box_on.png", 40, 20, [](int, int) { return testing_render::rgb(255, 255, 0); });
    }
    engine::EventDispatcher& touches() { return engine::EventDispatcher::getInstance(); }
    void tap(engine::Vec2 p, int id = 1) {
        touches().touchBegan(id, p);
        touches().touchEnded(id, p);
    }
    // Down at from, n moves in equal steps (one frame apart), up at to.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5, int id = 1) {
        touches().touchBegan(id, from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touches().touchMoved(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        touches().touchEnded(id, to);
    }
};

}  // namespace testing_ui
