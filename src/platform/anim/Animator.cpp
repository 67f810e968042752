/*
 * Plays a controller's state machine on an object, one Advance per frame. Setters and getters bind
 * the controller if needed, then read or write a value slot found by parameter name, and
 * transitions test those same slots. Advance moves time on and gathers the clip events passed,
 * writes the pose, may start a transition and write the pose again, and calls the events last,
 * because an event's method can change the state, swap the controller or destroy the object.
 * During a cross-fade two playbacks run side by side and no further transition is chosen until it
 * ends.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/ObjectMessage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"

namespace pb {

namespace {

using Ctl = AnimatorController;

/// Slack for comparing accumulated frame times with key, event and exit times: 60 frames of
/// 1/60 s must reach 1 s exactly.
constexpr double kEps = 1e-5;
/// A frame never fires more loops of a clip's events than this (a tiny clip under a huge speed).
constexpr long kMaxLoopsPerFrame = 1000;

}  // namespace

// The strings are the names under which fields and methods are reflected. Data or callers that go
// by name depend on them, so renaming a C++ member must leave its string alone.
void Animator::Fields(Reflect<Animator>& r) {
    r.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("SetBool", &Animator::SetBool)
        .Method("SetInteger", &Animator::SetInteger)
        .Method("SetFloat", &Animator::SetFloat)
        .Method("GetTrigger", &Animator::GetTrigger)
        .Method("GetBool", &Animator::GetBool)
        .Method("GetInteger", &Animator::GetInteger)
        .Method("GetFloat", &Animator::GetFloat)
        .Method("Play", &Animator::Play)
        .Method("GetCurrentStateName", &Animator::GetCurrentStateName)
        .Method("GetNextStateName", &Animator::GetNextStateName)
        .Method("IsInTransition", &Animator::IsInTransition)
        .Method("normalizedTime", &Animator::normalizedTime)
        .Method("Rebind", &Animator::Rebind);
}

void Animator::OnEnable() {
    Engine::Current()->System<AnimatorSystem>().Add(*this);
}

// Unlike OnEnable, this does not count on the engine or the system still being there, so both
// pointers are tested before the animator is removed.
void Animator::OnDisable() {
    if (Engine* e = Engine::Current())
        if (AnimatorSystem* s = e->FindSystem<AnimatorSystem>()) s->Remove(*this);
}

std::string Animator::Who() const {
    return "Animator on " + (gameObject() ? gameObject()->Path() : std::string("?"));
}

// The set remembers keys, not log lines. A caller passes its own key when the wording varies but
// the problem is the same, so SetBool and GetBool on one unknown parameter share a single line.
// The set is mutable because const methods report through here too.
void Animator::WarnOnce(const std::string& message, bool error, const std::string& key) const {
    if (!warned_.insert(key.empty() ? message : key).second) return;
    const std::string line = Who() + ": " + message;
    if (error)
        Log::Error(line);
    else
        Log::Warning(line);
}

// --- Controller and parameters -----------------------------------------------------------------

bool Animator::Bind() {
    // A controller given only by name is loaded here on first use. The name is noted before the
    // attempt, so a failing file is not read again every frame; setting a different name allows
    // one more try.
    if (!controller.asset && !controller.name.empty() && triedName_ != controller.name) {
        triedName_ = controller.name;
        std::string error;
        if (!controller.Set(controller.name, &error))
            WarnOnce("controller \"" + controller.name + "\" could not be loaded:\n" + error, true);
    }
    // Comparing pointers catches every way the controller can change, including being cleared.
    // Everything derived from the old one is dropped, since state and parameter indices mean
    // nothing in another controller. The value slots are filled in the order of the controller's
    // parameters, so one index serves both lists.
    if (controller.asset != bound_) {
        bound_ = controller.asset;
        params_.clear();
        inTransition_ = false;
        next_ = Playback{};
        current_ = Playback{};
        if (bound_) {
            for (const Ctl::Parameter& p : bound_->parameters()) {
                Param v;
                v.b = p.defaultBool;
                v.i = p.defaultInt;
                v.f = p.defaultFloat;
                params_.push_back(v);
            }
            // Must come after bound_ is set, because Enter looks the state up through it.
            Enter(current_, bound_->defaultState(), 0);
        }
    }
    return bound_ != nullptr;
}

// Returns an index valid for both the controller's parameter list and params_. The keys leave out
// the action, and the type key names the type asked for, so reading an int parameter as a bool and
// as a float gives two lines, while setting and getting it as a bool gives one.
int Animator::ParamIndex(const std::string& name, Ctl::ParameterType type, const char* action) const {
    // One line per parameter name and problem, whichever call met it first.
    if (!bound_) {
        WarnOnce(std::string(action) + "(\"" + name + "\"): no controller");
        return -1;
    }
    const int i = bound_->FindParameter(name);
    if (i < 0) {
        WarnOnce("controller \"" + bound_->name() + "\" has no parameter \"" + name + "\" (" + action +
                     " ignored)",
                 false, "no parameter " + name);
        return -1;
    }
    const Ctl::ParameterType actual = bound_->parameters()[static_cast<std::size_t>(i)].type;
    if (actual != type) {
        WarnOnce("parameter \"" + name + "\" has type " + ParameterTypeName(actual) + ", not " +
                     ParameterTypeName(type) + " (" + action + " ignored)",
                 false, "parameter " + name + " as " + ParameterTypeName(type));
        return -1;
    }
    return i;
}

// Binding comes first so that a value set before the first update lands in the new controller's
// slots; if it were bound later, the defaults would overwrite the value. The other setters rely on
// the same order.
void Animator::SetTrigger(const std::string& name) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Trigger, "SetTrigger");
    if (i >= 0) params_[static_cast<std::size_t>(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Trigger, "ResetTrigger");
    if (i >= 0) params_[static_cast<std::size_t>(i)].b = false;
}

bool Animator::GetTrigger(const std::string& name) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Trigger, "GetTrigger");
    return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}

void Animator::SetBool(const std::string& name, bool value) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Bool, "SetBool");
    if (i >= 0) params_[static_cast<std::size_t>(i)].b = value;
}

bool Animator::GetBool(const std::string& name) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Bool, "GetBool");
    return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}

void Animator::SetInteger(const std::string& name, int value) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Int, "SetInteger");
    if (i >= 0) params_[static_cast<std::size_t>(i)].i = value;
}

int Animator::GetInteger(const std::string& name) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Int, "GetInteger");
    return i >= 0 ? params_[static_cast<std::size_t>(i)].i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Float, "SetFloat");
    if (i >= 0) params_[static_cast<std::size_t>(i)].f = value;
}

float Animator::GetFloat(const std::string& name) {
    Bind();
    const int i = ParamIndex(name, Ctl::ParameterType::Float, "GetFloat");
    return i >= 0 ? params_[static_cast<std::size_t>(i)].f : 0.0f;
}

// --- States ---------------------------------------------------------------------------------------

const Ctl::State& Animator::StateOf(const Playback& p) const {
    return bound_->states()[static_cast<std::size_t>(p.state)];
}

// Starts a playback from scratch. The start is given in plays and stored in seconds: 0.5 in a
// state 2 s long gives 1 s. A negative start becomes 0, and one above 1 is kept, so a looping
// state can begin in a later loop.
void Animator::Enter(Playback& p, int state, float normalizedStart) {
    p.state = state;
    const Ctl::State& s = StateOf(p);
    p.time = static_cast<double>(std::max(0.0f, normalizedStart)) * s.length();
    p.fresh = true;
    // The first exit time check covers the start point itself, so a state entered exactly at its
    // exit time can leave from there.
    p.checkFrom = p.time;
    p.checkInclusive = true;
    if (!gameObject()) return;
    std::vector<std::string> missing;
    p.binding.Bind(s.clip.get(), *gameObject(), missing);
    for (const std::string& m : missing)
        WarnOnce(m);
}

// Both checks come before any change, so a failed call leaves the running state and cross-fade as
// they were. Parameters, including triggers already set, keep their values.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!Bind()) {
        WarnOnce("Play(\"" + stateName + "\"): no controller");
        return;
    }
    const int state = bound_->FindState(stateName);
    if (state < 0) {
        WarnOnce("Play: controller \"" + bound_->name() + "\" has no state \"" + stateName + "\"");
        return;
    }
    inTransition_ = false;
    next_ = Playback{};
    Enter(current_, state, normalizedTime);
}

// Only the bindings are renewed; times, fade progress and the fresh flags stay, so playback goes
// on without a jump and no start events fire again. The second playback is bound only during a
// fade, as outside one it has no state to look up.
void Animator::Rebind() {
    if (!bound_ || !gameObject()) return;
    std::vector<std::string> missing;
    if (current_.state >= 0) current_.binding.Bind(StateOf(current_).clip.get(), *gameObject(), missing);
    if (inTransition_) next_.binding.Bind(StateOf(next_).clip.get(), *gameObject(), missing);
    for (const std::string& m : missing)
        WarnOnce(m);
}

std::string Animator::GetCurrentStateName() {
    if (!Bind() || current_.state < 0) return "";
    return StateOf(current_).name;
}

std::string Animator::GetNextStateName() {
    if (!Bind() || !inTransition_) return "";
    return StateOf(next_).name;
}

float Animator::normalizedTime() {
    if (!Bind() || current_.state < 0) return 0;
    return static_cast<float>(current_.time / StateOf(current_).length());
}

// --- Playback ---------------------------------------------------------------------------------------

void Animator::AdvancePlayback(Playback& p, double step, double offsetBase, std::vector<Fired>& fired) const {
    // Moves one playback on by `step` seconds times the state's speed and records the events
    // passed without calling them. A step of 0 on a fresh playback still fires the events at its
    // start time, which StartTransition uses; clearing `fresh` then keeps the next frame from
    // firing them again.
    const Ctl::State& s = StateOf(p);
    const double rate = std::max(0.0f, s.speed);
    const double a = p.time;
    const double b = a + step * rate;
    const AnimationClip* clip = s.clip.get();
    if (clip && !clip->events().empty()) {
        const double length = clip->length();
        // An event fires when its time lies in (a, b] (or [a, b] on a state's first advance), on
        // every loop the window covers, so a long frame never skips one.
        const double lo = p.fresh ? a - kEps : a + kEps;
        // The slack moves both ends the same way, so an event on the border of two frames belongs
        // to one of them: the earlier frame takes it at its end, and the next one starts just
        // beyond it.
        const double hi = b + kEps;
        // Converts clip time back to seconds of this frame, so events of states with different
        // speeds can be sorted together. At speed 2, an event 0.1 s of clip time after `a`
        // happened 0.05 s into the step. At speed 0 the offset is just the base, which avoids a
        // division by zero.
        auto offsetOf = [&](double t) { return offsetBase + (rate > 0 ? std::max(0.0, t - a) / rate : 0.0); };
        if (s.loop) {
            // Example: a 1 s loop goes from 0.95 to 1.05. Loops 0 and 1 are tried, and an event at
            // 0 matches as 1 × 1 + 0 = 1, at offset 0.05. Starting one loop early is only a margin
            // for events at the very end of a clip; the window test still decides, so nothing
            // fires twice.
            long first = static_cast<long>(std::floor(std::max(0.0, lo) / length)) - 1;
            long last = static_cast<long>(std::floor(hi / length));
            first = std::max(first, 0L);
            last = std::min(last, first + kMaxLoopsPerFrame);
            for (long k = first; k <= last; ++k)
                for (const AnimationClip::Event& e : clip->events()) {
                    const double t = static_cast<double>(k) * length + e.time;
                    const bool inside = p.fresh ? t >= lo && t <= hi : t > lo && t <= hi;
                    if (inside) fired.push_back({offsetOf(t), clip, &e});
                }
        } else {
            for (const AnimationClip::Event& e : clip->events()) {
                const double t = e.time;
                const bool inside = p.fresh ? t >= lo && t <= hi : t > lo && t <= hi;
                if (inside) fired.push_back({offsetOf(t), clip, &e});
            }
        }
    }
    // Time is not wrapped or held at the clip's end here. Exit times above 1 and normalizedTime
    // need the full count, and ApplyPose does the wrapping.
    p.time = b;
    p.fresh = false;
}

// Tells whether the stretch from checkFrom to the current time, both measured in plays, passes the
// exit point.
bool Animator::ExitTimeReached(const Playback& p, float exitTime) const {
    const Ctl::State& s = StateOf(p);
    const double length = s.length();
    const double n0 = p.checkFrom / length;
    const double n1 = p.time / length;
    const double e = exitTime;
    // Here only the time reached counts, so the answer stays true once the point is passed, and a
    // condition that comes true later can still take the transition.
    if (!s.loop || e >= 1) return n1 + kEps >= e;
    // A looping state with an exit time below 1 may leave each time a loop passes that point.
    double k = std::max(0.0, std::ceil(n0 - e - kEps));
    // `k` is the first loop whose exit point is not behind the start of the stretch. With exit
    // time 0.75 and a start at 0.8, ceil(0.05) gives loop 1, so the state may next leave at 1.75.
    // A point lying on the start was covered by the last check, so unless the start is inclusive
    // the next loop is taken.
    if (!p.checkInclusive && k + e <= n0 + kEps) k += 1;
    return k + e <= n1 + kEps;
}

// All conditions must hold; an empty list holds at once, which leaves the decision to the exit
// time. Triggers are only read here, because a transition whose conditions hold may still wait for
// its exit time.
bool Animator::ConditionsHold(const Ctl::Transition& t) const {
    for (const Ctl::Condition& c : t.conditions) {
        const Param& v = params_[static_cast<std::size_t>(c.parameter)];
        // Greater and Less serve both int and float parameters, so the parameter's type picks
        // which value slot and which threshold to compare.
        const bool isFloat =
            bound_->parameters()[static_cast<std::size_t>(c.parameter)].type == Ctl::ParameterType::Float;
        bool ok = false;
        switch (c.op) {
            case Ctl::ConditionOp::Set:
            case Ctl::ConditionOp::True:
                ok = v.b;
                break;
            case Ctl::ConditionOp::False:
                ok = !v.b;
                break;
            case Ctl::ConditionOp::Equals:
                ok = v.i == c.intValue;
                break;
            case Ctl::ConditionOp::NotEqual:
                ok = v.i != c.intValue;
                break;
            case Ctl::ConditionOp::Greater:
                ok = isFloat ? v.f > c.value : v.i > c.intValue;
                break;
            case Ctl::ConditionOp::Less:
                ok = isFloat ? v.f < c.value : v.i < c.intValue;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first ready transition wins: those from any state come first, then those of the current
// state, each in list order. The order in the controller is therefore a priority.
const Ctl::Transition* Animator::ChooseTransition() const {
    auto ready = [&](const Ctl::Transition& t) {
        return ConditionsHold(t) && (!t.hasExitTime || ExitTimeReached(current_, t.exitTime));
    };
    for (const Ctl::Transition& t : bound_->anyStateTransitions()) {
        // Without this, a bool condition that stays true would restart the state on each check. An
        // exit transition carries the default state as its target, so it is skipped too while that
        // state is playing.
        if (!t.canTransitionToSelf && t.to == current_.state) continue;
        if (ready(t)) return &t;
    }
    for (const Ctl::Transition& t : bound_->TransitionsFrom(current_.state))
        if (ready(t)) return &t;
    return nullptr;
}

// Only the triggers this transition tested are used up; others stay set for a later one. `offset`
// is the point in the frame at which the change happens, given to the destination's start events
// so that they sort after what the old state fired earlier in the frame.
void Animator::StartTransition(const Ctl::Transition& t, double offset, std::vector<Fired>& fired) {
    for (const Ctl::Condition& c : t.conditions)
        if (c.op == Ctl::ConditionOp::Set) params_[static_cast<std::size_t>(c.parameter)].b = false;
    // The destination is built in a local first, so the source playback stays whole for a
    // cross-fade and is replaced only when there is none.
    Playback dest;
    Enter(dest, t.toExit ? bound_->defaultState() : t.to, t.offset);
    AdvancePlayback(dest, 0, offset, fired);  // the events at its start time fire now
    if (t.duration <= 0) {
        current_ = std::move(dest);
        inTransition_ = false;
    } else {
        next_ = std::move(dest);
        inTransition_ = true;
        fadeElapsed_ = 0;
        fadeDuration_ = t.duration;
    }
}

void Animator::Advance(float deltaSeconds) {
    if (!gameObject() || !Bind()) return;
    const std::shared_ptr<const AnimatorController> keep = bound_;  // events may swap the controller
    // A negative delta or speed gives a step of 0, so time never runs backwards. The fade is
    // measured in this step too: at speed 2, a 0.5 s fade takes 0.25 s of the clock.
    const double step = std::max(0.0, static_cast<double>(deltaSeconds) * std::max(0.0f, speed));
    std::vector<Fired> fired;

    AdvancePlayback(current_, step, 0, fired);
    if (inTransition_) {
        AdvancePlayback(next_, step, 0, fired);
        fadeElapsed_ += step;
        // The destination moves over with its time, binding and exit check start intact. No exit
        // time was checked during the fade, so the check below covers everything since the state
        // was entered. With a 0.3 s fade into a 1 s state whose exit time is 0.2, the point
        // already passed is still found.
        if (fadeElapsed_ + kEps >= fadeDuration_) {
            current_ = std::move(next_);
            next_ = Playback{};
            inTransition_ = false;
        }
    }
    // The pose of the time reached first, so a state left at its end shows its last pose; a
    // transition taken now then lays the destination's start over it.
    ApplyPose();
    if (!inTransition_) {
        const Ctl::Transition* t = ChooseTransition();
        // The stretch is used up even if no transition was ready. This must come before
        // StartTransition, which may replace current_, or the new state would lose its own
        // inclusive start.
        current_.checkFrom = current_.time;
        current_.checkInclusive = false;
        if (t) {
            StartTransition(*t, step, fired);
            ApplyPose();
        }
    }
    Deliver(fired);
}

// Writes the tracks of the current state, or the blend of both, to the bound targets. Changes no
// playback state, so it can run twice in one frame.
void Animator::ApplyPose() const {
    const auto sampleTime = [&](const Playback& p) {
        const Ctl::State& s = StateOf(p);
        const double length = s.length();
        // A looping 0.8 s state at time 2 has done 2 full loops and is sampled at 2 - 2 × 0.8 =
        // 0.4. The wrap is done in double before the cast to float, so a long-running loop keeps
        // its precision.
        const double t = s.loop ? p.time - std::floor(p.time / length) * length : std::min(p.time, length);
        return static_cast<float>(t);
    };
    const AnimationClip* from = current_.binding.clip();
    if (!inTransition_) {
        if (!from) return;
        const float t = sampleTime(current_);
        for (std::size_t i = 0; i < from->tracks().size(); ++i)
            current_.binding.Apply(i, from->tracks()[i].Evaluate(t));
        return;
    }
    // Cross-fade: a property both clips animate is blended by the fade's progress; one only the
    // destination animates takes its value at once; one only the source animates follows the
    // source until the fade ends (and then stays where it was left).
    const AnimationClip* to = next_.binding.clip();
    // 0.1 s into a 0.25 s fade the weight is 0.4, so a shared value of 10 in the source and 20 in
    // the destination gives 14.
    const float w =
        fadeDuration_ > 0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_)) : 1.0f;
    const float tFrom = sampleTime(current_);
    const float tTo = sampleTime(next_);
    if (from)
        for (std::size_t i = 0; i < from->tracks().size(); ++i) {
            // Properties are matched by channel, since the same property can sit at different
            // positions in the two clips. Shared ones are left to the loop below, which writes the
            // blended value once.
            const AnimationClip::Track& track = from->tracks()[i];
            bool shared = false;
            if (to)
                for (const AnimationClip::Track& other : to->tracks())
                    shared = shared || other.channel == track.channel;
            if (!shared) current_.binding.Apply(i, track.Evaluate(tFrom));
        }
    if (!to) return;
    for (std::size_t i = 0; i < to->tracks().size(); ++i) {
        const AnimationClip::Track& track = to->tracks()[i];
        std::array<float, 4> v = track.Evaluate(tTo);
        const AnimationClip::Track* src = nullptr;
        if (from)
            for (const AnimationClip::Track& other : from->tracks())
                if (other.channel == track.channel) src = &other;
        // Active is an on/off property with no halfway value, so the destination's value holds
        // from the start of the fade. Rotations go through Slerp, because blending the components
        // one by one would not keep a unit quaternion.
        if (src && track.property != AnimationClip::Property::Active) {
            const std::array<float, 4> a = src->Evaluate(tFrom);
            if (track.property == AnimationClip::Property::LocalRotation) {
                const Quaternion q = Quaternion::Slerp({a[0], a[1], a[2], a[3]}, {v[0], v[1], v[2], v[3]}, w);
                v = {q.x, q.y, q.z, q.w};
            } else {
                for (std::size_t c = 0; c < 4; ++c)
                    v[c] = a[c] + (v[c] - a[c]) * w;
            }
        }
        next_.binding.Apply(i, v);
    }
}

// Calls the gathered events. The list belongs to the running Advance, so a method that calls Play
// or a setter on this animator does not disturb it.
void Animator::Deliver(std::vector<Fired>& fired) {
    if (fired.empty()) return;
    // Stable, so events at the same offset keep the order they were gathered in: the current
    // state's before the next one's, and clip order within a state.
    std::stable_sort(fired.begin(), fired.end(),
                     [](const Fired& a, const Fired& b) { return a.offset < b.offset; });
    // Tells in the loop whether this animator still exists, which has to be tested before any
    // member is touched.
    const Ref<Animator> self(this);
    const std::shared_ptr<const AnimatorController> keep = bound_;  // the events' clips stay alive
    for (const Fired& f : fired) {
        // An event may deactivate or destroy the object (or turn this animator off): the rest wait.
        if (!self || !isLive() || IsDestroying() || !gameObject() || gameObject()->IsDestroying()) return;
        std::string problem;
        // A reported problem takes precedence over the count, so one failed event does not log two
        // different messages.
        const int called = ObjectMessage::Send(*gameObject(), f.event->method, f.event->argument, &problem);
        if (!problem.empty())
            WarnOnce("clip \"" + f.clip->name() + "\" event \"" + f.event->method + "\": " + problem);
        if (called == 0 && problem.empty())
            WarnOnce("clip \"" + f.clip->name() + "\" event \"" + f.event->method +
                     "\": no component on the object has a reflected method of that name");
    }
}

}  // namespace pb
