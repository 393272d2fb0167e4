// The root of a running tree. Its content size is the visible size.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // A transition scene (TransitionScene) answers true; touches wait while one runs.
    virtual bool isTransition() const { return false; }

protected:
    Scene() = default;
};

}  // namespace engine
