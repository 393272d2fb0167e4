// The timelines of one scene file and the one that runs. Each file read (an included file too)
// has its own manager; the file's root node carries it and keeps it alive (as the root's user
// object: do not replace the user object of a scene-file root).
//
// Running:
// - runTimeline(name) starts a timeline from its beginning at once: keyframes at time 0 take
//   effect before it returns; everything later is stepped by the root's timer, frame by frame,
//   so under the virtual clock a keyframe, callback or sound at time t happens in the first frame
//   whose time since the start reaches t, within 1 us. Callbacks and sounds at time 0 happen in
//   the first frame after the start.
// - One timeline runs at a time. Starting one stops the running one where it is, without a
//   completion notice. Properties that only the stopped timeline animated keep the values they
//   had when it stopped; the new timeline changes only what its own tracks name.
// - Within one frame, the due sounds and callbacks fire in time order (sounds first at equal
//   times). A callback that starts or stops a timeline ends the frame's work of the old one:
//   its later events do not fire and it does not complete.
// - At its end a timeline completes: the events of its last instant have fired, then the
//   delegate hears the name once, then the chained "next" timeline (if any) starts, carrying the
//   frame's surplus time so chains stay on the frame grid. A delegate that starts a timeline
//   itself replaces the chained one. A timeline may chain to itself (a loop).
// - The timeline advances only while its root is in the running scene (the root's timers pause
//   with it). Removing the root with cleanup stops it without a notice.
//
// Sounds play through the sound player (by default the process's audio engine, as effects).
// The delegate is not retained. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/scenefile/Timeline.h"

namespace engine {

class AnimationManager : public Ref {
public:
    using SoundPlayer = std::function<void(const std::string& path, float pitch, float pan, float gain)>;

    // A manager for root, carried by it (root keeps it alive). fileName names it in log lines.
    static AnimationManager* create(Node* root, const std::string& fileName);
    // The manager a scene-file root carries, or null.
    static AnimationManager* forNode(const Node* root);

    // Starts the named timeline (see above). An unknown name logs a line naming the file and
    // changes nothing; returns false. So does a manager whose root is gone.
    bool runTimeline(const std::string& name);
    // Stops the running timeline where it is (no notice).
    void stopTimeline();
    // The running timeline's name, "" when none runs.
    std::string getRunningTimelineName() const;
    // The running timeline's duration in seconds, or 0 when none runs.
    double getRunningTimelineDuration() const;
    // Seconds since the running timeline started (0 when none runs).
    double getElapsed() const;
    // A timeline's duration, or -1 when the file has no such timeline.
    double getTimelineDuration(const std::string& name) const;
    bool hasTimeline(const std::string& name) const;
    std::vector<std::string> getTimelineNames() const;  // in file order
    const std::string& getAutoplayTimeline() const { return _autoplay; }
    // The timeline's definition, or null.
    const Timeline* getTimeline(const std::string& name) const;

    void setDelegate(AnimationManagerDelegate* delegate) { _delegate = delegate; }
    AnimationManagerDelegate* getDelegate() const { return _delegate; }
    // Null once the root is gone.
    Node* getRootNode() const { return _root; }
    const std::string& getFileName() const { return _fileName; }

    // Moves the running timeline on by dt seconds. The root's timer calls it every frame; tools
    // may call it to seek (everything due fires, as over frames).
    void update(float dt);

    // Where timeline sounds go (the game routes them through its own sound switch). An empty
    // player restores the default, the process's audio engine.
    static void setSoundPlayer(SoundPlayer player);

    // ---- used by the reader ----
    void addTimeline(Timeline timeline);
    void setAutoplayTimeline(const std::string& name) { _autoplay = name; }
    Timeline* findTimeline(const std::string& name);

    ~AnimationManager() override;

private:
    friend class AnimationManagerLink;
    AnimationManager() = default;
    void start(Timeline* timeline);
    void rootGone();
    bool timerAlive() const;
    void playSound(const TimelineEvent& e) const;

    Node* _root = nullptr;
    std::string _fileName;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    std::string _autoplay;
    Timeline* _running = nullptr;
    double _elapsed = 0;
    std::size_t _nextEvent = 0;
    unsigned _generation = 0;
    AnimationManagerDelegate* _delegate = nullptr;
};

}  // namespace engine
