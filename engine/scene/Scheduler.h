// Timers of nodes and of the engine's own systems, driven once per frame by the Director.
//
// Timing rules (the virtual clock makes them exact to the frame):
// - A timer counts frame time from the next frame after it was scheduled, so one scheduled
//   during or after frame N with a delay of d fires in the first frame whose time reaches
//   (time of frame N) + d. Its calls get the time since the previous call (or since scheduling).
// - A timer fires when its accumulated time reaches its delay (first call) or interval (later
//   calls), within 1 us. An interval of 0 fires every frame.
// - It fires at most once per frame. After a frame longer than its interval (a stall, a
//   minimised window) it fires once with the whole elapsed time as its dt and restarts its
//   phase from that frame: missed calls are not replayed, callers that must catch up read the
//   clock.
// - A timer whose target is paused accumulates nothing.
// - Unscheduling from inside any callback, the timer's own included, is safe and takes effect
//   at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;

    // target identifies the owner (a node); key names the timer within it. Scheduling an existing
    // (target, key) pair replaces that timer.
    void schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update calls, run before the timers each frame, lower priority first.
    void scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> update);
    void unscheduleUpdate(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every timer by dt (seconds).
    void update(double dt);
    void unscheduleAll();
    std::size_t timerCount() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback cb;
        double interval;
        unsigned repeat;  // calls left after the next one
        double delay;
        double elapsed = 0;
        bool useDelay;
        bool removed = false;
    };
    struct UpdateEntry {
        const void* target;
        int priority;
        std::function<void(float)> fn;
        bool removed = false;
    };
    void compact();

    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::unordered_map<const void*, bool> _paused;
    int _updating = 0;
};

}  // namespace engine
