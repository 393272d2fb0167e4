#include "GameFixture.h"

#include <algorithm>

#include "Classes/Common/DataManager.h"
#include "Classes/Loading.h"
#include "Classes/MainGame.h"
#include "Classes/SplashScene.h"

namespace {

using Startup = GameTest;

Loading* loadingLayer(engine::Scene* s) {
    if (!s) return nullptr;
    for (engine::Node* c : s->getChildren())
        if (auto* l = dynamic_cast<Loading*>(c)) return l;
    return nullptr;
}

TEST_F(Startup, FreshInstallReachesTheFieldWithOneHandOverAfterTheEleventhPicture) {
    runScene(SplashScene::scene());
    seconds(1.9);
    EXPECT_EQ(loadingLayer(running()), nullptr);
    ASSERT_TRUE(runUntil([&] { return loadingLayer(running()) != nullptr; }, 0.2));
    Loading* loading = loadingLayer(running());
    engine::RefPtr<Loading> keep(loading);
    ASSERT_TRUE(runUntil([&] { return logs.count("テクスチャ非同期読み込み完了") > 0; }, 5.0));
    EXPECT_EQ(loading->getLoadedCount(), 11);
    double done = engine::Director::getInstance().getFrameTime();
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 5.0));
    double handedOver = engine::Director::getInstance().getFrameTime();
    EXPECT_NEAR(handedOver - done, 3.0, 2 * kFrame);
    seconds(5);
    EXPECT_EQ(logs.count("テクスチャ非同期読み込み完了"), 1u);
    auto lines = logs.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MainGame::onEnter"), 1);
    // A first start preloads the opening music and resets the badges.
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    bool preloaded = false;
    for (auto& c : rec->callsOf("preloadBackgroundMusic")) preloaded |= c.path == "Sounds/bgm_op.mp3";
    EXPECT_TRUE(preloaded);
}

TEST_F(Startup, ClearedSaveAtLevelOneGoesToTheMainGame) {
    common::DataManager::getInstance()->addTotalGameClear();
    runScene(Loading::createScene());
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 10.0));
    EXPECT_FALSE(logs.contains("Opening:"));
    auto* rec = engine::Audio::recording();
    ASSERT_NE(rec, nullptr);
    for (auto& c : rec->callsOf("preloadBackgroundMusic")) EXPECT_NE(c.path, "Sounds/bgm_op.mp3");
}

}  // namespace
