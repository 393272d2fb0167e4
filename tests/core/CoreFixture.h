// A clean Director on the virtual clock, with helpers to run frames.
#pragma once

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class CoreTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::Director::getInstance().reset();
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::NotificationCenter::getInstance().clear();
        engine::Clock::getInstance().useVirtualTime(1709596800.0);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        // Listeners go first: a touch still claimed would be cancelled into a test's dead locals.
        engine::EventDispatcher::getInstance().removeAllEventListeners();
        engine::Director::getInstance().reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Clock::getInstance().advance(kFrame);
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    engine::Scene* scene = nullptr;
};
