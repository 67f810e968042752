#pragma once
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipBinding.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// Which clock drives an animator.
enum class AnimatorUpdateMode : int {
    Normal = 0,        ///< scaled game time: stops while the time scale is 0
    UnscaledTime = 1,  ///< real time: menus and pause screens keep moving at time scale 0
};

/// Plays an AnimatorController on its object: holds the controller's parameter values, the
/// current state (and, during a cross-fade, the next one), applies the clips' tracks to the
/// objects below and calls the clips' events. The AnimatorSystem advances every enabled
/// animator on an active object once a frame, after Update and the sequences. While disabled or
/// inactive an animator does nothing and keeps its state and parameters, like a paused one; it
/// carries on from there when enabled again. See docs/animation.md.
class Animator : public Behaviour {
  public:
    /// The state machine to play. Changing it (Set) restarts in its default state with its
    /// default parameter values at the next update.
    AssetRef<AnimatorController> controller;
    /// Playback speed multiplier (each state's own speed applies on top); below 0 counts as 0.
    float speed = 1;
    /// Scaled game time or real time.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // The queries below are not const: the first use of a controller binds it (and may log).

    /// Sets a trigger. It stays set until a transition that tests it fires (which clears it) or
    /// ResetTrigger is called. Unknown names (and names of other kinds of parameter) are logged
    /// once per animator and change nothing; so for every setter and getter below.
    void SetTrigger(const std::string& name);
    /// Clears a trigger.
    void ResetTrigger(const std::string& name);
    /// Whether a trigger is set now (false for unknown names).
    bool GetTrigger(const std::string& name);
    /// Sets a bool parameter.
    void SetBool(const std::string& name, bool value);
    /// The bool's value; false for unknown names.
    bool GetBool(const std::string& name);
    /// Sets an int parameter.
    void SetInteger(const std::string& name, int value);
    /// The int's value; 0 for unknown names.
    int GetInteger(const std::string& name);
    /// Sets a float parameter.
    void SetFloat(const std::string& name, float value);
    /// The float's value; 0 for unknown names.
    float GetFloat(const std::string& name);

    /// Jumps to `stateName` at `normalizedTime` (0 = its start, 1 = one full play), ending any
    /// cross-fade. The new pose and the events at the start time come with the next update.
    /// An unknown state is logged once and changes nothing.
    void Play(const std::string& stateName, float normalizedTime = 0);

    /// Name of the state playing (the source state while a cross-fade runs); "" without a
    /// controller.
    std::string GetCurrentStateName();
    /// Name of the state a cross-fade leads to; "" when none runs.
    std::string GetNextStateName();
    /// Time in the current state in plays of its clip: 0.5 halfway through the first play,
    /// 2.25 a quarter into the third loop. A non-looping state keeps counting past 1 (the pose
    /// holds at the end).
    float normalizedTime();
    /// Whether a cross-fade is under way.
    bool IsInTransition() { return Bind() && inTransition_; }

    /// Resolves the clips' track targets again (after children were added or renamed). Normally
    /// targets are resolved each time a state is entered.
    void Rebind();

    /// Advances playback by `deltaSeconds` of the chosen clock (before `speed`): runs the state
    /// machine, applies the pose, then calls the events passed, in time order. The
    /// AnimatorSystem calls it; tests may too.
    void Advance(float deltaSeconds);

    /// Reflected fields (controller, speed, updateMode) and the callable methods above.
    static void Fields(Reflect<Animator>& r);

    /// Joins the AnimatorSystem.
    void OnEnable() override;
    /// Leaves the AnimatorSystem; state and parameters stay as they are.
    void OnDisable() override;

  private:
    friend class AnimatorSystem;

    struct Param {
        bool b = false;  ///< bools and triggers
        int i = 0;
        float f = 0;
    };
    struct Playback {
        int state = -1;
        double time = 0;             ///< seconds into the state, growing across loops
        bool fresh = true;           ///< the next advance includes its start time (events there fire)
        double checkFrom = 0;        ///< exit times are looked for from here …
        bool checkInclusive = true;  ///< … including this point itself
        ClipBinding binding;
    };
    struct Fired {
        double offset = 0;  ///< seconds into this frame's advance
        const AnimationClip* clip = nullptr;
        const AnimationClip::Event* event = nullptr;
    };

    bool Bind();
    const AnimatorController::State& StateOf(const Playback& p) const;
    void Enter(Playback& p, int state, float normalizedStart);
    void AdvancePlayback(Playback& p, double step, double offsetBase, std::vector<Fired>& fired) const;
    bool ExitTimeReached(const Playback& p, float exitTime) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    const AnimatorController::Transition* ChooseTransition() const;
    void StartTransition(const AnimatorController::Transition& t, double offset, std::vector<Fired>& fired);
    void ApplyPose() const;
    void Deliver(std::vector<Fired>& fired);
    /// Index of parameter `name` if it exists and is of `type`; otherwise logs once and returns -1.
    int ParamIndex(const std::string& name, AnimatorController::ParameterType type, const char* action) const;
    /// Logs `message` unless the same `key` (the message itself when empty) was logged before.
    void WarnOnce(const std::string& message, bool error = false, const std::string& key = "") const;
    std::string Who() const;

    std::shared_ptr<const AnimatorController> bound_;
    std::string triedName_;  ///< the controller name last loaded on demand (not retried)
    std::vector<Param> params_;
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    double fadeElapsed_ = 0;
    double fadeDuration_ = 0;
    mutable std::set<std::string> warned_;
    std::size_t systemSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace pb
