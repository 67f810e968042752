#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace pb {

/// A state machine read from assets/anim/controllers/<name>.json: parameters, states that play
/// clips, and transitions between them on parameter conditions and/or exit times. Immutable and
/// shared once loaded; each Animator keeps its own parameter values and playback position. See
/// docs/animation.md for the file format.
class AnimatorController {
  public:
    /// The asset kind scene files name for controller fields.
    static constexpr const char* kAssetKind = "AnimatorController";

    /// What a parameter holds (a trigger is a flag that transitions clear when they use it).
    enum class ParameterType { Trigger, Bool, Int, Float };

    /// A named input that game code sets on the Animator.
    struct Parameter {
        std::string name;                             ///< unique within the controller
        ParameterType type = ParameterType::Trigger;  ///< what it holds
        bool defaultBool = false;                     ///< bools: the value at start
        int defaultInt = 0;                           ///< ints: the value at start
        float defaultFloat = 0;                       ///< floats: the value at start
    };

    /// What a condition asks of its parameter.
    enum class ConditionOp {
        Set,       ///< trigger is set
        True,      ///< bool is true
        False,     ///< bool is false
        Equals,    ///< int == value
        NotEqual,  ///< int != value
        Greater,   ///< int or float > value
        Less,      ///< int or float < value
    };

    /// One test of one parameter.
    struct Condition {
        int parameter = 0;                  ///< index into parameters()
        ConditionOp op = ConditionOp::Set;  ///< the comparison
        float value = 0;                    ///< float comparisons
        int intValue = 0;                   ///< int comparisons
    };

    /// A way from one state (or from any state) to another (or out to the default state).
    struct Transition {
        static constexpr int kAnyState = -1;  ///< `from` of a transition written as "from": "any"
        int from = kAnyState;                 ///< state index, or kAnyState
        int to = 0;                         ///< state index (an "exit" transition leads to the default state)
        bool toExit = false;                ///< written as "to": "exit"
        std::vector<Condition> conditions;  ///< all must hold
        bool hasExitTime = false;           ///< also wait for exitTime
        float exitTime = 1;                 ///< normalised time of the source state (1 = one full play)
        float duration = 0;                 ///< cross-fade in seconds (0 = cut)
        float offset = 0;                   ///< normalised time the destination starts at
        bool canTransitionToSelf = false;   ///< any-state transitions only: may restart the current state
    };

    /// One state: a clip played at a speed.
    struct State {
        std::string name;                           ///< unique within the controller
        std::shared_ptr<const AnimationClip> clip;  ///< nullptr: an empty state (nothing animated)
        float speed = 1;                            ///< multiplies the animator's speed; below 0 counts as 0
        bool loop = false;                          ///< the clip's own setting unless the state overrides it
        /// Seconds of one play of the state (an empty state counts as 1 s).
        float length() const { return clip ? clip->length() : 1.0f; }
    };

    /// Loads assets/anim/controllers/<name>.json and the clips its states name; nullptr with every
    /// problem in `error` (one "file: JSON path: message" per line) when anything is missing or wrong.
    static std::shared_ptr<const AnimatorController> LoadAsset(const std::string& name, std::string& error);
    /// Builds a controller from JSON text; `file` names the source in messages. Clips load by name.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& name, std::string_view text,
                                                           const std::string& file, std::string& error);

    /// The name it was loaded by.
    const std::string& name() const { return name_; }
    /// Parameters in file order (an Animator keeps one value for each).
    const std::vector<Parameter>& parameters() const { return parameters_; }
    /// States in file order.
    const std::vector<State>& states() const { return states_; }
    /// Index of the state entered first and after an "exit" transition.
    int defaultState() const { return defaultState_; }
    /// Transitions that may leave from any state, in file order.
    const std::vector<Transition>& anyStateTransitions() const { return anyState_; }
    /// Transitions leaving state `state`, in file order.
    const std::vector<Transition>& TransitionsFrom(int state) const {
        return fromState_[static_cast<std::size_t>(state)];
    }
    /// Index of the state with that name; -1 when there is none.
    int FindState(std::string_view stateName) const;
    /// Index of the parameter with that name; -1 when there is none.
    int FindParameter(std::string_view parameterName) const;

  private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    int defaultState_ = 0;
    std::vector<Transition> anyState_;
    std::vector<std::vector<Transition>> fromState_;
};

/// "trigger", "bool", "int" or "float".
const char* ParameterTypeName(AnimatorController::ParameterType type);

}  // namespace pb
