// The action kinds the game uses. Each create() returns an autoreleased action.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

// ---- intervals ----
class MoveBy : public ActionInterval {
public:
    // delta is an offset from wherever the target stands when the action starts, so the same
    // action ends at different points on different targets.
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Returned as a plain Action*, so a caller needing the concrete type has to cast. Each kind
    // overrides it, since an inherited clone() would build the parent's type: a MoveBy in place of
    // a MoveTo.
    Action* clone() const override;

protected:
    Vec2 _delta, _start, _previous;
};

// Reuses MoveBy's update(), which cannot see the private _end. The destination therefore has to
// become a _delta once the start is known: from (10, 0) to (30, 5) the delta is (20, 5).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

private:
    Vec2 _end;
};

class JumpBy : public ActionInterval {
public:
    // duration covers the whole action, not one hop: 4 jumps in 2 seconds leave half a second for
    // each.
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    Vec2 _delta, _start, _previous;
    float _height = 0;
    int _jumps = 1;
};

// Split like MoveTo: _end waits for a start position, and the inherited JumpBy::update() works
// from _delta.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    // Protected because ScaleBy runs on the inherited update() and can pass it a goal only through
    // these fields.
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

private:
    // Kept apart from _endX and _endY so the factors survive a run: started at scale 1.5, a factor
    // of 2 ends at 3; started again from 3, it ends at 6.
    float _byX = 1, _byY = 1;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    // create() knows only the end angle; the start and the difference depend on the target, so
    // they belong to startWithTarget().
    float _end = 0, _start = 0, _diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    float _by = 0, _start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    std::uint8_t _to = 255, _from = 255;
};

// Adds no state and no update(): it differs from FadeTo only in what create() sets up and in the
// type clone() builds. Its create() hides the two-argument one, so FadeIn::create(1, 128) does not
// compile.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    Color3B _to, _from;
};

class TintBy : public ActionInterval {
public:
    // Signed shorts, because a channel can change by anything from -255 to 255, which std::uint8_t
    // cannot hold.
    static TintBy* create(float duration, short dr, short dg, short db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

private:
    short _dr = 0, _dg = 0, _db = 0;
    Color3B _from;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    // Nothing to change on the target: the duration is the whole effect, which makes it useful as
    // a gap inside a Sequence.
    void update(float) override {}
    Action* clone() const override;
};

// Runs its actions one after the other.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Takes pointers of mixed action types and casts each to the common base. Do not end the list
    // with nullptr: it does not match A*, so the call fails to compile.
    template <class... A>
    static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    // create() returns autoreleased actions, so a container that stores raw pointers needs its own
    // reference to them until it is destroyed.
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    // The containers override stop() because stopping the outer action has to reach the inner
    // ones, which nothing else knows about.
    void stop() override;
    Action* clone() const override;

private:
    // elapsed is on the scale of _ends, not the progress update() receives: t = 0.5 in a 3 second
    // sequence is an elapsed time of 1.5.
    void advanceTo(double elapsed);
    std::vector<FiniteTimeAction*> _actions;
    // Durations 1, 0.5 and 2 give 1, 1.5 and 3. An action of zero length shares its predecessor's
    // end.
    std::vector<double> _ends;  // cumulative end time of each action
    std::size_t _current = 0;
    // Needed beside _current, because index 0 is the same before and after the first action
    // starts.
    bool _currentStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

private:
    std::vector<FiniteTimeAction*> _actions;
    // One flag per entry of _actions, since shorter actions end early: beside one of 4 seconds, an
    // action of 1 second is done at t = 0.25.
    std::vector<bool> _finished;
};

// Runs its action times times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

private:
    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1;
    // Whole runs done so far. With _times = 4, t = 0.6 is 2.4 runs: two completed and the third
    // 0.4 of the way through.
    unsigned _completed = 0;
};

// Has no end, so progress has no meaning here: update() is empty, step() drives the inner action
// and isDone() stays false until someone stops it. Not being an ActionInterval, it cannot be
// passed to EaseAction::create() or to another RepeatForever.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;

private:
    ActionInterval* _inner = nullptr;
};

// ---- easing ----
enum class EaseType {
    Linear,
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    // The usual back and elastic curves leave 0..1 on the way, so code using the eased time should
    // not assume that range.
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut
};
// The eased time for t in [0, 1]; rate is the power of In/Out/InOut, the period of elastic.
float easeTime(EaseType type, float t, float rate = 2.0f);
// Parses "sineOut", "backIn", "linear", "in" (rate from the caller) ... as the scene files name
// them; false for an unknown name.
bool easeTypeFromName(const std::string& name, EaseType& out);

class EaseAction : public ActionInterval {
public:
    // With EaseType::In and a rate of 2, t = 0.5 becomes 0.25. The default rate is repeated in
    // easeTime() and _rate; change all three together.
    static EaseAction* create(ActionInterval* inner, EaseType type, float rate = 2.0f);
    ~EaseAction() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;

private:
    ActionInterval* _inner = nullptr;
    EaseType _type = EaseType::Linear;
    float _rate = 2.0f;
};

// Shorthands the game uses by name.
inline EaseAction* EaseIn(ActionInterval* a, float rate) { return EaseAction::create(a, EaseType::In, rate); }
// A function, not a class, so there is no EaseOut::create(), and the rate must be given.
inline EaseAction* EaseOut(ActionInterval* a, float rate) { return EaseAction::create(a, EaseType::Out, rate); }
inline EaseAction* EaseInOut(ActionInterval* a, float rate) { return EaseAction::create(a, EaseType::InOut, rate); }

// ---- instants ----
class CallFunc : public ActionInstant {
public:
    // Whatever fn captures by pointer or reference must still exist when the action runs, which
    // may be long after this call.
    static CallFunc* create(std::function<void()> fn);
    void update(float) override;
    Action* clone() const override;

private:
    std::function<void()> _fn;
};

class CallFuncN : public ActionInstant {
public:
    // The Node* argument spares fn from capturing a node, so clones can serve different targets.
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float) override;
    Action* clone() const override;

private:
    std::function<void(Node*)> _fn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
    Action* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
    Action* clone() const override;
};

// Unlike Show and Hide, the result depends on the state before, so a second update() would undo
// the first.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float) override;
    Action* clone() const override;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    // Put it last in a Sequence: later actions would work on a node already taken from its parent.
    static RemoveSelf* create(bool cleanup = true);
    void update(float) override;
    Action* clone() const override;

private:
    bool _cleanup = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float) override;
    Action* clone() const override;

private:
    Vec2 _position;
};

}  // namespace engine
