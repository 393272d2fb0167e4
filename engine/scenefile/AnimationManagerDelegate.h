// The interface that hears when a timeline of an animation manager has run to its end.
#pragma once

#include <string>

namespace engine {

class AnimationManager;

class AnimationManagerDelegate {
public:
    virtual ~AnimationManagerDelegate() = default;

    // Called once each time a timeline completes, chained timelines included, after the
    // callbacks and sounds of its last instant. A timeline stopped by another one starting (or by
    // stop()) does not complete. Running a timeline from here replaces the chained one.
    virtual void onTimelineCompleted(AnimationManager* manager, const std::string& name) = 0;
};

}  // namespace engine
