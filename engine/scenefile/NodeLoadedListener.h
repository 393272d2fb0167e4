// The interface a node class implements to hear that its scene file has finished building it.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class AnimationManager;

class NodeLoadedListener {
public:
    virtual ~NodeLoadedListener() = default;

    // Called on each node of the file that implements this interface, with itself, once the whole
    // tree is built, every member and selector of the file is bound and the autoplay timeline has
    // started: children before their parents, the root last. manager is the file's animation
    // manager (never null).
    virtual void onNodeLoaded(Node* node, AnimationManager* manager) = 0;
};

}  // namespace engine
