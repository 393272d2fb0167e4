// Shared set-up for the render and ui suites: a clean Director on the virtual clock, a
// temporary resource folder where tests write their pictures, sheets and fonts, and a small
// offscreen frame with pixel probes. Tests drive it through SceneDriver.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"
#include "support/SceneDriver.h"

namespace testing_render {

using PixelFn = std::function<engine::Color4B(int x, int y)>;

inline engine::Color4B rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return engine::Color4B(r, g, b, 255); }

class RenderTest : public ::testing::Test, public testsupport::SceneDriver {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        char tmpl[] = "/tmp/orvane-render-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::FileUtils::getInstance().setSearchPaths({dir});
        testsupport::resetEngineState();
        engine::Clock::getInstance().useVirtualTime(1709596800.0);
        scene = engine::Scene::create();
        runScene(scene);
    }
    void TearDown() override {
        testsupport::resetEngineState();
        std::filesystem::remove_all(dir);
    }
    // Writes a w x h PNG named name into the resource folder.
    void writePNG(const std::string& name, int w, int h, const PixelFn& fn) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                engine::Color4B c = fn(x, y);
                row[x] = (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | Uint32(c.b);
            }
        }
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
        ASSERT_TRUE(engine::Image::savePNG(s, dir + "/" + name));
        SDL_FreeSurface(s);
    }
    void writeText(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }

    // A widthPx x heightPx frame, one design unit per pixel; draws root into it.
    void render(engine::Node* root, int widthPx = 64, int heightPx = 64) {
        target = engine::OffscreenRenderer::create(widthPx, heightPx, static_cast<float>(widthPx));
        ASSERT_NE(target, nullptr);
        target->beginFrame();
        root->visit(*target, engine::AffineTransform::IDENTITY);
        target->endFrame();
    }
    engine::Color4B px(int x, int y) const { return target->getPixel(x, y); }

    std::string dir;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::OffscreenRenderer> target;
};

inline bool near(engine::Color4B a, engine::Color4B b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string str(engine::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace testing_render
