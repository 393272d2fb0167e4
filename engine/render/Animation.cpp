/*
 * Builds the list of frames that Animate plays. Frames given directly, by name or by file all end
 * in addSpriteFrame(), which wraps each one with a delay of one unit. The objects are
 * autoreleased, so a caller that keeps one must retain it.
 */
#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    // Null entries are left out, which also shortens the loop: four entries with one null at 0.1 s
    // per unit last 0.3 s.
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: a null sprite frame was left out");
        return;
    }
    _frames.emplace_back(AnimationFrame::create(frame, 1));
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!f) {
        log("Animation: frame \"%s\" left out", name.c_str());
        return;
    }
    addSpriteFrame(f);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance().addImage(file);
    if (!t) {
        log("Animation: picture \"%s\" left out", file.c_str());
        return;
    }
    // The rectangle covers the full content size, so the whole picture becomes one frame.
    addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSize())));
}

// Summed afresh on each call, so added frames count at once; an empty animation gives 0 and so
// lasts no time.
float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const auto& f : _frames) total += f->getDelayUnits();
    return total;
}

}  // namespace engine
