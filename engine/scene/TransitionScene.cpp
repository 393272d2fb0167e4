/*
 * Keeps two scenes alive while one replaces the other: initWithDuration retains the incoming scene
 * and the one running at that moment, and the destructor releases both. onEnter notes the frame
 * time and schedules finish, which hands the incoming scene to the Director; getProgress measures
 * from that same start and decides which of the two visit draws. onExit then closes the outgoing
 * scene and tells the incoming one that the transition is done.
 */
#include "engine/scene/TransitionScene.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    Scene::init();
    _duration = std::max(0.0f, duration);
    _inScene = scene;
    if (_inScene) _inScene->retain();
    // The outgoing scene is the one running at creation, not the one running when the transition
    // is entered.
    _outScene = Director::getInstance().getRunningScene();
    if (_outScene) _outScene->retain();
    return _inScene != nullptr;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    _started = Director::getInstance().getFrameTime();
    if (_outScene) _outScene->onExitTransitionDidStart();
    if (_inScene) _inScene->onEnter();
    scheduleOnce([this](float) { finish(); }, _duration, "transition_finish");
}

void TransitionScene::finish() {
    if (_inScene) {
        _inScene->setVisible(true);
        Director::getInstance().replaceSceneFromTransition(_inScene);
    }
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (_outScene) {
        _outScene->onExit();
        _outScene->cleanup();
    }
    if (_inScene) _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() { Scene::cleanup(); }

float TransitionScene::getProgress() const {
    // A zero duration counts as finished at once, which also keeps the division below from
    // dividing by zero.
    if (_duration <= 0) return 1;
    double t = (Director::getInstance().getFrameTime() - _started) / _duration;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    Scene* s = getProgress() < 0.5f ? _outScene : _inScene;
    if (s) s->visit(renderer, parentTransform);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    t->initWithDuration(duration, scene);
    t->_color = color;
    t->autorelease();
    return t;
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    TransitionScene::visit(renderer, parentTransform);
    float p = getProgress();
    // Peaks at the midpoint, where the base visit swaps scenes, so the colour hides the swap: p =
    // 0.25 and p = 0.75 both give 0.5.
    float alpha = p < 0.5f ? p * 2 : (1 - p) * 2;
    Size s = Director::getInstance().getVisibleSize();
    renderer.drawSolidRect(Rect(0, 0, s.width, s.height), parentTransform,
                           Color4B(_color, static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255)));
}

}  // namespace engine
