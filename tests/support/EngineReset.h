// Puts the engine's process-wide state back to a clean start between tests: no scene, no timers,
// actions, listeners or observers, empty picture, frame and font caches, no remembered file
// failures, and nothing pending on the worker or the main-thread queue.
#pragma once

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace testsupport {

inline void resetEngineState() {
    engine::TextureCache::getInstance().waitForWorker();
    engine::MainThreadQueue::getInstance().drain();
    // Listeners go before the scene: a touch still claimed would be cancelled into dead locals.
    engine::EventDispatcher::getInstance().removeAllEventListeners();
    engine::Director::getInstance().reset();
    engine::NotificationCenter::getInstance().clear();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::BitmapFont::purgeCache();
    engine::FileUtils::getInstance().forgetFailures();
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace testsupport
