/*
 * Maps names to animations in one table shared by the whole program: a null animation is ignored,
 * a name used again replaces the earlier entry, and lookups return a pointer without passing on
 * ownership.
 */
#include "engine/render/AnimationCache.h"

#include "engine/base/Log.h"

namespace engine {

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        log("AnimationCache: no animation \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

}  // namespace engine
