// A full-screen container node (content size = visible size). Its anchor is ignored for
// positioning, so (0, 0) is the screen's bottom left.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
