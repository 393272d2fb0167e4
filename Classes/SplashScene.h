// Two pictures for two seconds, then the loading scene.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class SplashScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashScene* create();
    bool init() override;
    void onEnter() override;
};
