#include "AppDelegate.h"

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::get();
    if (!view) view = engine::GLView::createWithName("SimOrvaneEn");
    view->setDesignResolutionSize(640, 1136);
    director.setAnimationInterval(1.0 / 60.0);
    // The game's scenes arrive with the start-up flow; until then an empty scene runs.
    engine::log("AppDelegate: start-up scenes are not built yet; running an empty scene");
    director.runWithScene(engine::Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance().startAnimation(); }
