// One named timeline of a scene file: tracks of keyframes over node properties, and the
// callback and sound channels. Built by the reader, run by an AnimationManager.
//
// Track rules (t is the time since the timeline started):
// - before a track's first keyframe the track leaves its property alone;
// - between two keyframes the value moves from one to the next along the curve named by the
//   later keyframe's ease ("arriving with sineOut"); position, scale, rotation, opacity and
//   colour move, visibility and sprite frame switch at their keyframes;
// - at the last keyframe the property takes its value once and the track lets go of it, so code
//   may change it afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Frame };

struct TimelineKeyframe {
    double time = 0;
    float v[3] = {0, 0, 0};  // position x y, scale x y, rotation, opacity, colour r g b
    bool flag = false;       // visible
    RefPtr<SpriteFrame> frame;
    EaseType ease = EaseType::Linear;
    float rate = 2.0f;
};

struct TimelineTrack {
    Node* node = nullptr;
    RefPtr<Node> hold;  // retains node, unless node is the root that carries the manager
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKeyframe> keys;  // by time

    bool isDiscrete() const { return property == TrackProperty::Visible || property == TrackProperty::Frame; }
};

struct TimelineEvent {
    enum class Kind { Sound, Callback };
    double time = 0;
    Kind kind = Kind::Callback;
    std::string name;          // the callback's selector, or the sound's path
    CallbackHandler callback;  // empty when nothing took the selector
    float pitch = 1, pan = 0, gain = 1;
    int order = 0;  // position in the file, for equal times
};

class Timeline {
public:
    std::string name;
    double duration = 0;
    std::string next;  // chained timeline, "" for none
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEvent> events;  // sortEvents() orders them

    // By time; at equal times sounds first, then callbacks, each in file order.
    void sortEvents();
    // Gives every track whose first keyframe is at 0 its value at 0.
    void applyStart() const;
    // Applies the tracks for the time moving from `from` to `to` (from < to).
    void applySpan(double from, double to) const;
    // Drops every node reference (the root is gone).
    void releaseNodes();

    static void applyValue(const TimelineTrack& track, const TimelineKeyframe& k);
    static void applyAt(const TimelineTrack& track, double t);
};

}  // namespace engine
