// The loading screen: adds the shared sprite sheets, preloads eleven character pictures
// asynchronously and, once all eleven have called back, holds for 3 s and hands over to the
// opening (first start) or the main game.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneFileRoot.h"

namespace engine {
class Scene;
}

class Loading : public engine::Layer, public engine::SceneFileRoot {
public:
    static constexpr const char* kSceneFile = "ccbItems/Loading.ccbi";

    // A scene whose single child is the layer read from its scene file; when the file fails
    // (logged), a blank layer, logged too: start-up goes on.
    static engine::Scene* createScene();
    // The blank layer, without its scene file.
    static Loading* create();
    ~Loading() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    int getLoadedCount() const { return _loadedCount; }
    bool hasHandedOver() const { return _handedOver; }

    // The 3 s hold runs on the game clock so the window keeps answering while it waits.
    static constexpr float kHoldSeconds = 3.0f;

private:
    void textureLoaded();
    void handOver();

    int _loadedCount = 0;
    bool _handedOver = false;
    engine::RefPtr<engine::Scene> _nextScene;  // kept alive through the hold
};
