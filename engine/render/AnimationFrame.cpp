/*
 * Builds autoreleased frames, so a caller must retain one to keep it; a negative duration becomes
 * 0.
 */
#include "engine/render/AnimationFrame.h"

#include <algorithm>

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    if (!frame) return nullptr;
    auto* f = new AnimationFrame();
    f->_frame = frame;
    f->_delayUnits = std::max(0.0f, delayUnits);
    f->autorelease();
    return f;
}

}  // namespace engine
