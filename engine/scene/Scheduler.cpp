/*
 * Runs per-frame updates and keyed timers from two lists of shared records, with one pause flag
 * per target. update() walks copies of both lists, updates first, and checks each record's removed
 * and paused state just before using it. Unscheduling therefore only marks a record, and compact()
 * erases the marked ones once no update() is on the stack. Targets are compared by address and
 * never dereferenced here, so an owner must unschedule itself before it is destroyed.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

void Scheduler::schedule(Callback cb, const void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    unschedule(key, target);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->cb = std::move(cb);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    // Without a delay the first call waits a full interval; a delay of 2 with interval 0.5 fires
    // at 2, then 2.5.
    t->useDelay = delay > 0;
    _timers.push_back(std::move(t));
    // The pause flag belongs to the target, so the argument counts only when the target has no
    // entry yet.
    if (!_paused.count(target)) _paused[target] = paused;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : _timers)
        if (!t->removed && t->target == target && t->key == key) t->removed = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->removed = true;
    for (auto& u : _updates)
        if (u->target == target) u->removed = true;
    // Dropping the flag lets the paused argument of the target's next schedule take effect again.
    _paused.erase(target);
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](auto& t) { return !t->removed && t->target == target && t->key == key; });
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> update) {
    unscheduleUpdate(target);
    auto u = std::make_shared<UpdateEntry>();
    u->target = target;
    u->priority = priority;
    u->fn = std::move(update);
    // Stable by priority, so equal priorities keep their order of scheduling.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(pos, std::move(u));
    if (!_paused.count(target)) _paused[target] = paused;
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->removed = true;
    compact();
}

void Scheduler::pauseTarget(const void* target) { _paused[target] = true; }
void Scheduler::resumeTarget(const void* target) { _paused[target] = false; }

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = _paused.find(target);
    return it != _paused.end() && it->second;
}

void Scheduler::update(double dt) {
    ++_updating;
    // Snapshots keep each record alive while callbacks unschedule it.
    std::vector<std::shared_ptr<UpdateEntry>> updates = _updates;
    for (auto& u : updates) {
        if (u->removed) continue;
        if (isTargetPaused(u->target)) continue;
        u->fn(static_cast<float>(dt));
    }
    std::vector<std::shared_ptr<Timer>> timers = _timers;
    for (auto& t : timers) {
        if (t->removed) continue;
        if (isTargetPaused(t->target)) continue;
        t->elapsed += dt;
        double due = t->useDelay ? t->delay : t->interval;
        // Summed frame times can land a hair under the due time; the tolerance stops the call from
        // slipping a frame.
        if (t->elapsed + kEpsilon < due) continue;
        double fired = t->elapsed;
        // One call per frame: keep the remainder for an exact phase, but after a frame longer
        // than the interval restart the phase instead of replaying the missed calls.
        t->elapsed -= due;
        // With interval 0.5, an elapsed 0.6 carries 0.1 over, while 1.2 would leave 0.7 and is
        // reset to 0.
        if (t->interval <= 0 || t->elapsed + kEpsilon >= t->interval) t->elapsed = 0;
        t->useDelay = false;
        // A repeat of 2 gives three calls, made at 2, 1 and 0, and the one made at 0 is the last.
        bool last = t->repeat == 0;
        if (!last && t->repeat != REPEAT_FOREVER) --t->repeat;
        // Marked before the call, so isScheduled() already answers false for this timer inside its
        // last callback.
        if (last) t->removed = true;
        auto cb = t->cb;  // the callback may replace this timer
        cb(static_cast<float>(fired));
    }
    --_updating;
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->removed = true;
    for (auto& u : _updates) u->removed = true;
    _paused.clear();
    compact();
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(std::count_if(_timers.begin(), _timers.end(), [](auto& t) { return !t->removed; }));
}

void Scheduler::compact() {
    // Erasing waits until the outermost update() has brought the count back to zero and calls this
    // again.
    if (_updating) return;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](auto& t) { return t->removed; }), _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](auto& u) { return u->removed; }),
                   _updates.end());
}

}  // namespace engine
