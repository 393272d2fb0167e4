#include "engine/scenefile/AnimationManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr double kEps = 1e-6;
// Completions handled within one frame at most (a chain of very short timelines).
constexpr int kMaxCompletionsPerUpdate = 1000;
const char* const kTimerKey = "engine.scenefile.timeline";

AnimationManager::SoundPlayer& soundPlayer() {
    static AnimationManager::SoundPlayer player;
    return player;
}

}  // namespace

// The root's user object. It holds the manager, and tells it when the root goes (the root
// releases its user object as it is destroyed), so a manager kept elsewhere never reaches a
// dead tree.
class AnimationManagerLink : public Ref {
public:
    explicit AnimationManagerLink(AnimationManager* m) : manager(m) {}
    ~AnimationManagerLink() override { manager->rootGone(); }
    RefPtr<AnimationManager> manager;
};

AnimationManager* AnimationManager::create(Node* root, const std::string& fileName) {
    auto* m = new AnimationManager();
    m->_root = root;
    m->_fileName = fileName;
    if (root) {
        auto* link = new AnimationManagerLink(m);
        root->setUserObject(link);
        link->release();
    }
    m->autorelease();
    return m;
}

AnimationManager* AnimationManager::forNode(const Node* root) {
    if (!root) return nullptr;
    auto* link = dynamic_cast<AnimationManagerLink*>(root->getUserObject());
    return link ? link->manager.get() : nullptr;
}

AnimationManager::~AnimationManager() {
    if (_root) _root->unschedule(kTimerKey);
}

void AnimationManager::rootGone() {
    // Called from the root's destructor (or when its user object is replaced): no callbacks, no
    // more touching the tree.
    if (_root) _root->unschedule(kTimerKey);
    _root = nullptr;
    _running = nullptr;
    for (auto& t : _timelines) t->releaseNodes();
}

void AnimationManager::addTimeline(Timeline timeline) {
    timeline.sortEvents();
    _timelines.push_back(std::make_unique<Timeline>(std::move(timeline)));
}

Timeline* AnimationManager::findTimeline(const std::string& name) {
    for (auto& t : _timelines)
        if (t->name == name) return t.get();
    return nullptr;
}

const Timeline* AnimationManager::getTimeline(const std::string& name) const {
    return const_cast<AnimationManager*>(this)->findTimeline(name);
}

bool AnimationManager::hasTimeline(const std::string& name) const { return getTimeline(name) != nullptr; }

double AnimationManager::getTimelineDuration(const std::string& name) const {
    const Timeline* t = getTimeline(name);
    return t ? t->duration : -1;
}

std::vector<std::string> AnimationManager::getTimelineNames() const {
    std::vector<std::string> names;
    for (auto& t : _timelines) names.push_back(t->name);
    return names;
}

bool AnimationManager::timerAlive() const { return _root && _root->isScheduled(kTimerKey); }

std::string AnimationManager::getRunningTimelineName() const {
    return _running && timerAlive() ? _running->name : std::string();
}

double AnimationManager::getRunningTimelineDuration() const {
    return _running && timerAlive() ? _running->duration : 0;
}

double AnimationManager::getElapsed() const { return _running && timerAlive() ? _elapsed : 0; }

bool AnimationManager::runTimeline(const std::string& name) {
    if (!_root) {
        log("%s: timeline \"%s\" not run: its root node is gone", _fileName.c_str(), name.c_str());
        return false;
    }
    Timeline* t = findTimeline(name);
    if (!t) {
        log("%s: no timeline \"%s\"", _fileName.c_str(), name.c_str());
        return false;
    }
    start(t);
    return true;
}

void AnimationManager::stopTimeline() {
    if (!_running) return;
    _running = nullptr;
    _elapsed = 0;
    ++_generation;
    if (_root) _root->unschedule(kTimerKey);
}

void AnimationManager::start(Timeline* timeline) {
    ++_generation;
    _running = timeline;
    _elapsed = 0;
    _nextEvent = 0;
    timeline->applyStart();
    if (_root && !_root->isScheduled(kTimerKey))
        _root->schedule([this](float dt) { update(dt); }, 0, Node::REPEAT_FOREVER, 0, kTimerKey);
}

void AnimationManager::playSound(const TimelineEvent& e) const {
    auto& player = soundPlayer();
    if (player) {
        player(e.name, e.pitch, e.pan, e.gain);
        return;
    }
    Audio::get().playEffect(e.name, false, e.pitch, e.pan, e.gain);
}

void AnimationManager::update(float dt) {
    if (!_root || !_running) return;
    // A callback may remove and release the root (a dialog closing itself) or drop the last
    // reference to this manager: both stay alive until this frame's work is done.
    RefPtr<AnimationManager> self(this);
    RefPtr<Node> root(_root);
    double remaining = std::max(0.0, static_cast<double>(dt));
    for (int completions = 0; _running && completions < kMaxCompletionsPerUpdate;) {
        Timeline* tl = _running;
        const unsigned gen = _generation;
        const double from = _elapsed;
        const double to = from + remaining;
        const bool completes = to + kEps >= tl->duration;
        const double end = completes ? std::max(from, tl->duration) : to;
        if (end > from) tl->applySpan(from, end);
        _elapsed = end;

        while (_nextEvent < tl->events.size() && tl->events[_nextEvent].time <= end + kEps) {
            const TimelineEvent& e = tl->events[_nextEvent++];
            if (e.kind == TimelineEvent::Kind::Sound) {
                playSound(e);
            } else if (e.callback) {
                CallbackHandler cb = e.callback;  // the timeline may be replaced while it runs
                cb(_root);
            }
            if (gen != _generation || !_root) return;
            if (!timerAlive()) {  // the root was cleaned up: the timeline ends silently
                _running = nullptr;
                return;
            }
        }
        if (!completes) return;

        // A zero-length timeline takes the whole frame, so a chain of them cannot spin.
        remaining = tl->duration > 0 ? std::max(0.0, to - tl->duration) : 0.0;
        const std::string finished = tl->name;
        const std::string next = tl->next;
        _running = nullptr;
        _elapsed = 0;
        const unsigned done = ++_generation;
        ++completions;
        if (_delegate) _delegate->onTimelineCompleted(this, finished);
        if (done != _generation || !_root) return;  // the delegate chose what runs next
        Timeline* n = next.empty() ? nullptr : findTimeline(next);
        if (!n) {
            _root->unschedule(kTimerKey);
            return;
        }
        start(n);
        if (remaining <= kEps) return;
    }
}

void AnimationManager::setSoundPlayer(SoundPlayer player) { soundPlayer() = std::move(player); }

}  // namespace engine
