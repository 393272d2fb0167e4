// Scene changes with a transition: the outgoing scene keeps drawing for the first half, the
// incoming one for the second. While it runs the Director reports isInTransition() and no
// touch is delivered. Run it with Director::replaceScene(TransitionFade::create(...)).
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool isTransition() const override { return true; }
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    Scene* getInScene() const { return _inScene; }
    float getDuration() const { return _duration; }
    // 0 at the start, 1 at the end.
    float getProgress() const;
    ~TransitionScene() override;

protected:
    bool initWithDuration(float duration, Scene* scene);
    void finish();
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    double _started = 0;
};

// Fades the outgoing scene to a colour, then the incoming one in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    const Color3B& getColor() const { return _color; }

private:
    Color3B _color;
};

}  // namespace engine
