/*
 * Works out what a timeline's tracks give at a moment and writes it to their nodes. applyStart
 * covers keyframes at 0; applySpan covers a later step, with its start excluded and its end
 * included, so successive steps do not repeat a keyframe. Both end in applyValue, and applyAt
 * blends moving values on the way. The keys of a track must be in time order.
 */
#include "engine/scenefile/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace engine {

namespace {

constexpr double kEps = 1e-6;

// Clamping before the cast keeps an out-of-range value from wrapping: 260.2 gives 255 and -3 gives
// 0.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

void Timeline::sortEvents() {
    std::stable_sort(events.begin(), events.end(), [](const TimelineEvent& a, const TimelineEvent& b) {
        if (a.time != b.time) return a.time < b.time;
        if (a.kind != b.kind) return a.kind == TimelineEvent::Kind::Sound;
        return a.order < b.order;
    });
}

void Timeline::applyValue(const TimelineTrack& track, const TimelineKeyframe& k) {
    Node* n = track.node;
    if (!n) return;
    switch (track.property) {
    case TrackProperty::Position: n->setPosition(k.v[0], k.v[1]); break;
    case TrackProperty::Scale: n->setScale(k.v[0], k.v[1]); break;
    case TrackProperty::Rotation: n->setRotation(k.v[0]); break;
    case TrackProperty::Opacity: n->setOpacity(toByte(k.v[0])); break;
    case TrackProperty::Color: n->setColor(Color3B{toByte(k.v[0]), toByte(k.v[1]), toByte(k.v[2])}); break;
    case TrackProperty::Visible: n->setVisible(k.flag); break;
    case TrackProperty::Frame:
        if (auto* s = dynamic_cast<Sprite*>(n); s && k.frame) s->setSpriteFrame(k.frame.get());
        break;
    }
}

void Timeline::applyAt(const TimelineTrack& track, double t) {
    const auto& keys = track.keys;
    if (keys.empty() || t + kEps < keys.front().time) return;
    // The last keyframe at or before t.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t + kEps) ++i;
    if (i + 1 >= keys.size() || track.isDiscrete()) {
        applyValue(track, keys[i]);
        return;
    }
    const TimelineKeyframe& a = keys[i];
    const TimelineKeyframe& b = keys[i + 1];
    double span = b.time - a.time;
    // t may lie up to kEps before a.time, hence the clamp. With keys at 1 and 3 and t at 1.5, u is
    // 0.25 before easing.
    float u = span > 0 ? static_cast<float>(std::clamp((t - a.time) / span, 0.0, 1.0)) : 1.0f;
    u = easeTime(b.ease, u, b.rate);
    TimelineKeyframe mid;
    for (int c = 0; c < 3; ++c) mid.v[c] = a.v[c] + (b.v[c] - a.v[c]) * u;
    applyValue(track, mid);
}

void Timeline::applyStart() const {
    for (const auto& tr : tracks)
        if (!tr.keys.empty() && tr.keys.front().time <= kEps) applyAt(tr, 0);
}

void Timeline::applySpan(double from, double to) const {
    for (const auto& tr : tracks) {
        if (tr.keys.empty()) continue;
        if (tr.isDiscrete()) {
            // The last keyframe crossed in (from, to].
            const TimelineKeyframe* hit = nullptr;
            // There is no break, so a later match replaces an earlier one: a step from 0 to 0.3
            // over keys at 0.1 and 0.2 applies the second alone.
            for (const auto& k : tr.keys)
                if (k.time > from + kEps && k.time <= to + kEps) hit = &k;
            if (hit) applyValue(tr, *hit);
            continue;
        }
        double first = tr.keys.front().time, last = tr.keys.back().time;
        // With the last key at 2, a step from 1.9 to 2.1 still applies the final value; a step
        // starting at 2.1 is skipped, which leaves the property free.
        if (to + kEps < first || from + kEps >= last) continue;
        applyAt(tr, to);
    }
}

void Timeline::releaseNodes() {
    for (auto& tr : tracks) {
        // With node null, applyValue returns at once.
        tr.node = nullptr;
        tr.hold.reset();
        for (auto& k : tr.keys) k.frame.reset();
    }
    for (auto& e : events) e.callback = nullptr;
}

}  // namespace engine
