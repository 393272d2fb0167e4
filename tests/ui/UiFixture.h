// Widgets under injected touches: the render fixture plus pictures for backgrounds; touches come
// from the scene driver (tap, swipe, or touches() for a sequence of its own).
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
};

}  // namespace testing_ui
