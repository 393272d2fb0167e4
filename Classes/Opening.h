// The opening scene. Until it is built, a first start goes straight to the main game, which
// then fills the field as a returning player's entry would.
#pragma once

namespace engine {
class Scene;
}

class Opening {
public:
    static engine::Scene* createScene(bool isFirstStart);
};
