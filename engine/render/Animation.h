// A sprite-frame animation: frames, each lasting its delay units times the delay per unit,
// played loops times (one loop lasts the sum). Frames that cannot be found (missing file or
// name) are logged and left out. Retains its frames.
#pragma once

#include <string>
#include <vector>

#include "engine/render/AnimationFrame.h"

namespace engine {

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache by name.
    void addSpriteFrameWithName(const std::string& name);
    // A whole picture file.
    void addSpriteFrameWithFile(const std::string& file);

    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getTotalDelayUnits() const;
    // One loop.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the sprite shows its former frame again when the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

private:
    Animation() = default;
    std::vector<RefPtr<AnimationFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
