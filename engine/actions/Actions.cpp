/*
 * Implements the concrete actions: each factory returns an autoreleased object, startWithTarget()
 * reads the node's current state, and update() sets the node from that start and the progress t.
 * Sequence, Spawn, Repeat, RepeatForever and EaseAction wrap other actions, retain them until
 * destroyed, and translate their own progress into the child's. A finished child is brought to t =
 * 1 and stopped before the next one starts. Since starting a child again re-reads the node, the
 * same object can be run many times. clone() passes the original settings to the factory, so no
 * progress is copied.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/scene/Node.h"

namespace engine {

namespace {
std::uint8_t lerp8(std::uint8_t a, std::uint8_t b, float t) {
    // The subtraction is done in int, so fading down works: 200 to 100 at t 0.25 gives 175.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}
// Takes an int so that a sum below 0 or above 255 is cut to the limit before it is narrowed.
std::uint8_t clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
}  // namespace

// Helper to set private duration from factories.
#define ORVANE_ACTION_CREATE(Type)                                                                                     \
    auto* a = new Type();                                                                                              \
    a->autorelease()

// ---- move ----
MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    ORVANE_ACTION_CREATE(MoveBy);
    a->initWithDuration(duration);
    a->_delta = delta;
    return a;
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}
void MoveBy::update(float t) {
    if (!_target) return;
    // Moves relative to where the node is, so other actions moving it at the same time add up.
    Vec2 now = _target->getPosition();
    // Anything that moved the node since the last update shows up here. Starting at x 0 with a
    // delta of 100, t 0.5 sets 50; if another action then pushes the node to 53, the start becomes
    // 3 and t 0.6 sets 63.
    Vec2 diff = now - _previous;
    _start += diff;
    Vec2 p = _start + _delta * t;
    _target->setPosition(p);
    _previous = p;
}
Action* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    ORVANE_ACTION_CREATE(MoveTo);
    a->initWithDuration(duration);
    a->_end = position;
    return a;
}
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is fixed at the start, and MoveBy::update() does the rest. A push from another
    // action during the move therefore shifts the landing point away from _end by the same amount.
    _delta = _end - target->getPosition();
}
// Passes the destination, not the delta, so the copy measures its distance from wherever its own
// target stands.
Action* MoveTo::clone() const { return MoveTo::create(_duration, _end); }

// ---- jump ----
JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    ORVANE_ACTION_CREATE(JumpBy);
    a->initWithDuration(duration);
    a->_delta = delta;
    a->_height = height;
    // With 0 jumps the arc term would vanish and the node would slide along a straight line.
    a->_jumps = std::max(1, jumps);
    return a;
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}
void JumpBy::update(float t) {
    if (!_target) return;
    // The fraction of the current hop that is done. 4 * frac * (1 - frac) is a parabola that is 0
    // at both ends and 1 in the middle: with 2 jumps and height 40, t 0.125 gives frac 0.25 and a
    // lift of 30, t 0.25 gives the full 40.
    float frac = std::fmod(t * _jumps, 1.0f);
    // An ease may send t past 1; the node then follows the straight line with no lift.
    if (t >= 1.0f) frac = 0;
    float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    float x = _delta.x * t;
    Vec2 now = _target->getPosition();
    _start += now - _previous;
    Vec2 p = _start + Vec2(x, y);
    _target->setPosition(p);
    _previous = p;
}
Action* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    ORVANE_ACTION_CREATE(JumpTo);
    a->initWithDuration(duration);
    a->_end = position;
    a->_height = height;
    a->_jumps = std::max(1, jumps);
    return a;
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the delta once JumpBy has recorded the start; the hops are added on top of this
    // straight path.
    _delta = _end - target->getPosition();
}
Action* JumpTo::clone() const { return JumpTo::create(_duration, _end, _height, _jumps); }

// ---- scale ----
ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    ORVANE_ACTION_CREATE(ScaleTo);
    a->initWithDuration(duration);
    a->_endX = sx;
    a->_endY = sy;
    return a;
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}
Action* ScaleTo::clone() const { return ScaleTo::create(_duration, _endX, _endY); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    ORVANE_ACTION_CREATE(ScaleBy);
    a->initWithDuration(duration);
    a->_byX = sx;
    a->_byY = sy;
    return a;
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base call must come first, since it reads the scale multiplied here: from 2, a factor of
    // 1.5 ends at 3. A repeat starts again from there, so the second run ends at 4.5.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}
Action* ScaleBy::clone() const { return ScaleBy::create(_duration, _byX, _byY); }

// ---- rotate ----
RotateTo* RotateTo::create(float duration, float degrees) {
    ORVANE_ACTION_CREATE(RotateTo);
    a->initWithDuration(duration);
    a->_end = degrees;
    return a;
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns a node has built up, so 730 degrees starts from 10 and does not unwind
    // twice.
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = _end - _start;
    // The shorter way round.
    if (_diff > 180) _diff -= 360;
    // From 350 to 10 the difference is -340, which becomes 20: the node turns on to 370, the same
    // heading as 10.
    if (_diff < -180) _diff += 360;
}
void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _diff * t);
}
Action* RotateTo::clone() const { return RotateTo::create(_duration, _end); }

RotateBy* RotateBy::create(float duration, float degrees) {
    ORVANE_ACTION_CREATE(RotateBy);
    a->initWithDuration(duration);
    a->_by = degrees;
    return a;
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is taken as it is, with no wrapping, so a turn of 720 degrees really makes two
    // rounds.
    _start = target->getRotation();
}
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _by * t);
}
Action* RotateBy::clone() const { return RotateBy::create(_duration, _by); }

// ---- fade ----
FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    ORVANE_ACTION_CREATE(FadeTo);
    a->initWithDuration(duration);
    a->_to = opacity;
    return a;
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}
void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerp8(_from, _to, t));
}
Action* FadeTo::clone() const { return FadeTo::create(_duration, _to); }

FadeIn* FadeIn::create(float duration) {
    ORVANE_ACTION_CREATE(FadeIn);
    a->initWithDuration(duration);
    // The start value is the node's opacity when the action starts, not 0. A node that is already
    // opaque shows no change, so make it transparent first for a visible fade.
    a->_to = 255;
    return a;
}
Action* FadeIn::clone() const { return FadeIn::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    ORVANE_ACTION_CREATE(FadeOut);
    a->initWithDuration(duration);
    a->_to = 0;
    return a;
}
Action* FadeOut::clone() const { return FadeOut::create(_duration); }

// ---- tint ----
TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ORVANE_ACTION_CREATE(TintTo);
    a->initWithDuration(duration);
    a->_to = {r, g, b};
    return a;
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
void TintTo::update(float t) {
    if (_target) _target->setColor({lerp8(_from.r, _to.r, t), lerp8(_from.g, _to.g, t), lerp8(_from.b, _to.b, t)});
}
Action* TintTo::clone() const { return TintTo::create(_duration, _to.r, _to.g, _to.b); }

TintBy* TintBy::create(float duration, short dr, short dg, short db) {
    ORVANE_ACTION_CREATE(TintBy);
    a->initWithDuration(duration);
    a->_dr = dr;
    a->_dg = dg;
    a->_db = db;
    return a;
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
void TintBy::update(float t) {
    if (!_target) return;
    // Each channel is worked out from the starting colour, so rounding does not pile up over the
    // frames. A change of -100 on a channel at 50 stops at 0.
    _target->setColor({clamp8(_from.r + static_cast<int>(std::lround(_dr * t))),
                       clamp8(_from.g + static_cast<int>(std::lround(_dg * t))),
                       clamp8(_from.b + static_cast<int>(std::lround(_db * t)))});
}
Action* TintBy::clone() const { return TintBy::create(_duration, _dr, _dg, _db); }

// ---- delay ----
DelayTime* DelayTime::create(float duration) {
    ORVANE_ACTION_CREATE(DelayTime);
    a->initWithDuration(duration);
    return a;
}
Action* DelayTime::clone() const { return DelayTime::create(_duration); }

// ---- sequence ----
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    ORVANE_ACTION_CREATE(Sequence);
    double total = 0;
    for (FiniteTimeAction* f : actions) {
        // Null entries are skipped, so callers can pass a list with optional steps.
        if (!f) continue;
        // The factories hand out autoreleased actions; this reference keeps the child past the
        // next pool clear, and the destructor gives it back.
        f->retain();
        a->_actions.push_back(f);
        total += f->getDuration();
        // Running end times. Children of 0.5, 0 and 1 s give 0.5, 0.5 and 1.5: an instant shares
        // the end of the child before it, which makes both finish in one step.
        a->_ends.push_back(total);
    }
    a->initWithDuration(static_cast<float>(total));
    return a;
}
Sequence::~Sequence() {
    for (auto* f : _actions) f->release();
}
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only the position is reset here. Children start when their turn comes, so a MoveTo in second
    // place measures from where the first child left the node.
    _current = 0;
    _currentStarted = false;
}
void Sequence::step(float dt) {
    _elapsed += dt;
    // Works from the double total instead of a float t, so long sequences keep their precision.
    // Completion follows from the child index, which also makes an empty sequence done on its
    // first step.
    advanceTo(_elapsed);
    if (_current >= _actions.size()) _done = true;
}
void Sequence::update(float t) {
    // Driven from outside (a repeat, a spawn or an ease): map t to the same elapsed time.
    advanceTo(t >= 1.0f ? std::numeric_limits<double>::infinity() : static_cast<double>(t) * _duration);
    if (t >= 1.0f) _done = true;
}
void Sequence::advanceTo(double elapsed) {
    constexpr double kEpsilon = 1e-6;
    RefPtr<Sequence> keep(this);  // a child may stop this sequence (a call that removes the node)
    // stop() clears _target, so a child that stops this sequence also ends the loop before the
    // next child starts.
    while (_current < _actions.size() && _target) {
        FiniteTimeAction* a = _actions[_current];
        double begin = _current == 0 ? 0.0 : _ends[_current - 1];
        double end = _ends[_current];
        if (!_currentStarted) {
            a->startWithTarget(_target);
            _currentStarted = true;
        }
        // A long frame can finish several children in a row. With ends 0.5, 0.5 and 1.5 and 0.6 s
        // elapsed, the first gets t = 1, the instant runs, and the third starts and gets 0.1.
        if (elapsed + kEpsilon >= end) {
            a->update(1.0f);
            a->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        float dur = a->getDuration();
        a->update(dur > 0 ? static_cast<float>((elapsed - begin) / dur) : 1.0f);
        break;
    }
}
void Sequence::stop() {
    // Children before this one were stopped as they finished and later ones have not started, so
    // just the current one needs it.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    ActionInterval::stop();
}
Action* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // Children are copied too, because an action object holds the state of one run and cannot
    // serve two parents at once.
    for (auto* f : _actions) copies.push_back(static_cast<FiniteTimeAction*>(f->clone()));
    return Sequence::create(copies);
}

// ---- spawn ----
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    ORVANE_ACTION_CREATE(Spawn);
    float longest = 0;
    for (FiniteTimeAction* f : actions) {
        if (!f) continue;
        f->retain();
        a->_actions.push_back(f);
        // The longest child sets the length; shorter ones finish early and then wait.
        longest = std::max(longest, f->getDuration());
    }
    a->initWithDuration(longest);
    return a;
}
Spawn::~Spawn() {
    for (auto* f : _actions) f->release();
}
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // All children read the node before any of them changes it, unlike a sequence, where each sees
    // the result of the last.
    for (auto* f : _actions) f->startWithTarget(target);
}
void Spawn::update(float t) {
    // A child's callback may remove the node and drop the last outside reference to this spawn in
    // the middle of the loop.
    RefPtr<Spawn> keep(this);
    double now = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        // Without this mark a finished CallFunc would fire again on each later update.
        if (_finished[i]) continue;
        FiniteTimeAction* f = _actions[i];
        float d = f->getDuration();
        // Each child runs on its own clock. In a 2 s spawn, t 0.1 is 0.2 s, so a 0.5 s child gets
        // 0.4; from t 0.25 on it is complete. Zero-length children complete on the first update.
        float local = (d <= 0 || now + 1e-6 >= d) ? 1.0f : static_cast<float>(now / d);
        f->update(local);
        if (local >= 1.0f) {
            _finished[i] = true;
            f->stop();
        }
    }
}
void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (i < _finished.size() && !_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}
Action* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* f : _actions) copies.push_back(static_cast<FiniteTimeAction*>(f->clone()));
    return Spawn::create(copies);
}

// ---- repeat ----
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    ORVANE_ACTION_CREATE(Repeat);
    a->_inner = action;
    if (action) action->retain();
    // Zero is raised to one, so the body runs at least once.
    a->_times = std::max(1u, times);
    a->initWithDuration(action ? action->getDuration() * static_cast<float>(a->_times) : 0);
    return a;
}
Repeat::~Repeat() {
    if (_inner) _inner->release();
}
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_inner) _inner->startWithTarget(target);
}
void Repeat::update(float t) {
    if (!_inner || !_target) return;
    // Progress counted in runs: with 3 times, t 0.5 is 1.5, so one run is complete and the second
    // is halfway. The loop below catches up when a frame spans several runs; a zero-length body
    // does all of them in the first step.
    double pos = static_cast<double>(t) * _times;
    while (_completed < _times && pos + 1e-6 >= _completed + 1) {
        _inner->update(1.0f);
        _inner->stop();
        ++_completed;
        // Restarting re-reads the node, so a MoveBy goes further each run while a MoveTo has no
        // distance left on the second. After the last run there is no restart.
        if (_completed < _times && _target) _inner->startWithTarget(_target);
    }
    if (_completed < _times) _inner->update(static_cast<float>(pos - _completed));
}
void Repeat::stop() {
    // Once all runs are complete the body has already been stopped by update().
    if (_inner && _completed < _times) _inner->stop();
    ActionInterval::stop();
}
Action* Repeat::clone() const {
    return Repeat::create(_inner ? static_cast<FiniteTimeAction*>(_inner->clone()) : nullptr, _times);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    ORVANE_ACTION_CREATE(RepeatForever);
    a->_inner = action;
    if (action) action->retain();
    return a;
}
RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}
void RepeatForever::step(float dt) {
    if (!_inner || !_target) return;
    // The body is stepped rather than updated: an endless loop has no overall t to divide, so the
    // body's own elapsed time and done flag drive it.
    _inner->step(dt);
    if (_inner->isDone() && _target) {
        // Read before the restart, which sets elapsed back to 0. A 1 s body that reached 1.02 s
        // begins its next round 0.02 s in.
        double overflow = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // Carry the overshoot so the loop keeps its period; a zero-length body would spin.
        if (overflow > 0 && _inner->getDuration() > 0) _inner->step(static_cast<float>(overflow));
    }
}
void RepeatForever::stop() {
    if (_inner) _inner->stop();
    Action::stop();
}
Action* RepeatForever::clone() const {
    return RepeatForever::create(_inner ? static_cast<ActionInterval*>(_inner->clone()) : nullptr);
}

// ---- easing ----
namespace {
float bounceOut(float t) {
    // Four parabolas, each reaching 1 where it meets the next. 7.5625 is 2.75 squared, so the
    // first one arrives at 1 exactly at t = 1 / 2.75; the later ones dip to 0.75, 0.9375 and
    // 0.984375, each bounce a quarter as deep as the one before.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t;
    // A quarter-period shift puts the sine at -1 for t = 0, so the curve begins at 0. The power
    // term shrinks the swing around 1 to about a thousandth by the end, and the check above
    // returns exact end values.
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / period) + 1;
}
}  // namespace

// The rate is the exponent for In, Out and InOut and the swing period for the elastic curves; the
// others ignore it. With rate 2, t 0.25 becomes 0.0625 for In and 0.5 for Out.
float easeTime(EaseType type, float t, float rate) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float back = 1.70158f;
    switch (type) {
    case EaseType::Linear: return t;
    case EaseType::In: return std::pow(t, rate);
    case EaseType::Out: return std::pow(t, 1 / rate);
    case EaseType::InOut: {
        float x = t * 2;
        // Two half-size curves meet at 0.5, the second a mirror of the first: with rate 2, t 0.25
        // gives 0.125 and t 0.75 gives 0.875.
        return x < 1 ? 0.5f * std::pow(x, rate) : 1.0f - 0.5f * std::pow(2 - x, rate);
    }
    case EaseType::SineIn: return 1 - std::cos(t * pi / 2);
    case EaseType::SineOut: return std::sin(t * pi / 2);
    case EaseType::SineInOut: return -0.5f * (std::cos(pi * t) - 1);
    // 2 to the power -10 is just under 0.001, so the subtraction lets the curve leave from about
    // 0. It also makes the value at t = 1 only 0.999, which EaseAction::update() bypasses.
    case EaseType::ExponentialIn: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f;
    case EaseType::ExponentialOut: return t == 1 ? 1 : -std::pow(2.0f, -10 * t) + 1;
    case EaseType::ExponentialInOut:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? 0.5f * std::pow(2.0f, 10 * (t * 2 - 1)) : 0.5f * (-std::pow(2.0f, -10 * (t * 2 - 1)) + 2);
    // Goes below 0 before it rises, about -0.088 at t 0.5, so a move first backs away from its
    // destination.
    case EaseType::BackIn: return t * t * ((back + 1) * t - back);
    case EaseType::BackOut: {
        float x = t - 1;
        return x * x * ((back + 1) * x + back) + 1;
    }
    case EaseType::BackInOut: {
        float s = back * 1.525f;
        float x = t * 2;
        if (x < 1) return 0.5f * (x * x * ((s + 1) * x - s));
        x -= 2;
        return 0.5f * (x * x * ((s + 1) * x + s) + 2);
    }
    // Turning the Out curve round in both time and value gives the In curve; the InOut cases
    // squeeze one of each into half the time and half the range.
    case EaseType::BounceIn: return 1 - bounceOut(1 - t);
    case EaseType::BounceOut: return bounceOut(t);
    case EaseType::BounceInOut:
        return t < 0.5f ? (1 - bounceOut(1 - t * 2)) * 0.5f : bounceOut(t * 2 - 1) * 0.5f + 0.5f;
    // A rate of 0 or less selects the default period, 0.3 here and 0.45 for the InOut form. A
    // smaller period means more swings.
    case EaseType::ElasticIn: return 1 - elasticOut(1 - t, rate > 0 ? rate : 0.3f);
    case EaseType::ElasticOut: return elasticOut(t, rate > 0 ? rate : 0.3f);
    case EaseType::ElasticInOut:
        return t < 0.5f ? (1 - elasticOut(1 - t * 2, rate > 0 ? rate : 0.45f)) * 0.5f
                        : elasticOut(t * 2 - 1, rate > 0 ? rate : 0.45f) * 0.5f + 0.5f;
    case EaseType::QuadIn: return t * t;
    case EaseType::QuadOut: return -t * (t - 2);
    case EaseType::QuadInOut: return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case EaseType::CubicIn: return t * t * t;
    case EaseType::CubicOut: {
        float x = t - 1;
        return x * x * x + 1;
    }
    case EaseType::CubicInOut: {
        float x = t * 2;
        if (x < 1) return 0.5f * x * x * x;
        x -= 2;
        return 0.5f * (x * x * x + 2);
    }
    }
    // Reached for a value outside the enum, which then behaves as Linear.
    return t;
}

bool easeTypeFromName(const std::string& name, EaseType& out) {
    static const std::pair<const char*, EaseType> table[] = {
        {"linear", EaseType::Linear},
        {"in", EaseType::In},
        {"out", EaseType::Out},
        {"inOut", EaseType::InOut},
        {"sineIn", EaseType::SineIn},
        {"sineOut", EaseType::SineOut},
        {"sineInOut", EaseType::SineInOut},
        {"exponentialIn", EaseType::ExponentialIn},
        {"exponentialOut", EaseType::ExponentialOut},
        {"exponentialInOut", EaseType::ExponentialInOut},
        {"backIn", EaseType::BackIn},
        {"backOut", EaseType::BackOut},
        {"backInOut", EaseType::BackInOut},
        {"bounceIn", EaseType::BounceIn},
        {"bounceOut", EaseType::BounceOut},
        {"bounceInOut", EaseType::BounceInOut},
        {"elasticIn", EaseType::ElasticIn},
        {"elasticOut", EaseType::ElasticOut},
        {"elasticInOut", EaseType::ElasticInOut},
        {"quadIn", EaseType::QuadIn},
        {"quadOut", EaseType::QuadOut},
        {"quadInOut", EaseType::QuadInOut},
        {"cubicIn", EaseType::CubicIn},
        {"cubicOut", EaseType::CubicOut},
        {"cubicInOut", EaseType::CubicInOut},
    };
    // The match is exact, including case. On an unknown name out is left untouched, so a default
    // the caller put there survives.
    for (auto& [n, t] : table)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

EaseAction* EaseAction::create(ActionInterval* inner, EaseType type, float rate) {
    ORVANE_ACTION_CREATE(EaseAction);
    a->_inner = inner;
    if (inner) inner->retain();
    a->_type = type;
    a->_rate = rate;
    // Easing bends progress within the same length of time, so the wrapper lasts as long as its
    // inner action.
    a->initWithDuration(inner ? inner->getDuration() : 0);
    return a;
}
EaseAction::~EaseAction() {
    if (_inner) _inner->release();
}
void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}
void EaseAction::update(float t) {
    // The end is passed as exactly 1 whatever the curve yields, since composite children finish on
    // t >= 1. Between the ends a curve may leave the 0 to 1 range: BackOut carries a MoveBy past
    // its end and brings it back.
    if (_inner) _inner->update(t >= 1.0f ? 1.0f : easeTime(_type, t, _rate));
}
void EaseAction::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}
Action* EaseAction::clone() const {
    return EaseAction::create(_inner ? static_cast<ActionInterval*>(_inner->clone()) : nullptr, _type, _rate);
}

// ---- instants ----
CallFunc* CallFunc::create(std::function<void()> fn) {
    ORVANE_ACTION_CREATE(CallFunc);
    a->_fn = std::move(fn);
    return a;
}
void CallFunc::update(float) {
    // Runs with or without a target, unlike CallFuncN, which needs a node to pass on.
    if (_fn) _fn();
}
// Copies the function object with its captures: captured values are duplicated, while captured
// pointers still refer to the same objects.
Action* CallFunc::clone() const { return CallFunc::create(_fn); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    ORVANE_ACTION_CREATE(CallFuncN);
    a->_fn = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    if (_fn && _target) _fn(_target);
}
Action* CallFuncN::clone() const { return CallFuncN::create(_fn); }

Show* Show::create() {
    ORVANE_ACTION_CREATE(Show);
    return a;
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
Action* Show::clone() const { return Show::create(); }

Hide* Hide::create() {
    ORVANE_ACTION_CREATE(Hide);
    return a;
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
Action* Hide::clone() const { return Hide::create(); }

ToggleVisibility* ToggleVisibility::create() {
    ORVANE_ACTION_CREATE(ToggleVisibility);
    return a;
}
void ToggleVisibility::update(float) {
    // Flips the state found at that moment, so an even number of repeats leaves the node as it
    // was.
    if (_target) _target->setVisible(!_target->isVisible());
}
Action* ToggleVisibility::clone() const { return ToggleVisibility::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    ORVANE_ACTION_CREATE(RemoveSelf);
    a->_cleanup = cleanup;
    return a;
}
void RemoveSelf::update(float) {
    // With cleanup this can stop the very sequence that is running it, one reason why Sequence and
    // Spawn hold a reference to themselves and check _target again before each child.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}
Action* RemoveSelf::clone() const { return RemoveSelf::create(_cleanup); }

Place* Place::create(const Vec2& position) {
    ORVANE_ACTION_CREATE(Place);
    a->_position = position;
    return a;
}
void Place::update(float) {
    // A MoveBy or JumpBy running on the same node takes this jump as an outside push and continues
    // its path from the new place.
    if (_target) _target->setPosition(_position);
}
Action* Place::clone() const { return Place::create(_position); }

}  // namespace engine
