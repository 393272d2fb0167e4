/*
 * Stacks two pictures in a layer and leaves it on a timer. scene() wraps a new layer in a scene,
 * init() places the pictures, and onEnter() starts the countdown, so the time spent building does
 * not count.
 */
#include "Classes/SplashScene.h"

#include "Classes/Loading.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

engine::Scene* SplashScene::scene() {
    auto* s = engine::Scene::create();
    s->addChild(SplashScene::create());
    return s;
}

SplashScene* SplashScene::create() {
    auto* l = new SplashScene();
    l->init();
    l->autorelease();
    return l;
}

bool SplashScene::init() {
    engine::Layer::init();
    auto* splash = engine::Sprite::create("splash.jpg");
    splash->setAnchorPoint({0, 1});
    // The anchor is the top-left corner, so this pins the picture to the top edge at any layer
    // height.
    splash->setPosition(0, getContentSize().height);
    addChild(splash);
    auto* logo = engine::Sprite::create("splash_logo.png");
    logo->setAnchorPoint({0, 0});
    logo->setPosition(0, 0);
    addChild(logo);
    return true;
}

void SplashScene::onEnter() {
    engine::Layer::onEnter();
    scheduleOnce([](float) { engine::Director::getInstance().replaceScene(Loading::createScene()); }, 2.0f,
                 "splash_to_loading");
}
