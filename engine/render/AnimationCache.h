// Named animations shared across the game. Retains them. Main thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache& getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    // Null, and a log line, when there is none of that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll() { _animations.clear(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace engine
