/*
 * Makes the animator known to the component registry and gives the scene loader three checks: one
 * for the animation assets, one for whether clip events can be delivered on the animator's object,
 * and one for whether a trigger leads to a state with a clip. The checks keep no state between
 * calls and answer in text, where an empty list or string means no problem.
 */
#include "platform/anim/AnimationComponents.h"

#include <set>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AssetJson.h"
#include "platform/anim/ObjectMessage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"

namespace pb {

namespace {

/// The clip events of the animator's controller that no method on its object could take.
void CheckEvents(const Animator& animator, std::vector<std::string>& problems) {
    const AnimatorController* controller = animator.controller.get();
    // An animator without a controller or an object adds no problems here.
    if (!controller || !animator.gameObject()) return;
    std::set<const AnimationClip*> seen;  // a clip may play in several states
    for (const AnimatorController::State& state : controller->states()) {
        const AnimationClip* clip = state.clip.get();
        // insert reports false for a clip already met, so a clip used by three states has its
        // events checked once.
        if (!clip || !seen.insert(clip).second) continue;
        for (const AnimationClip::Event& e : clip->events())
            for (const std::string& p : ObjectMessage::Check(*animator.gameObject(), e.method, e.argument))
                problems.push_back("controller: clip \"" + clip->name() + "\" event \"" + e.method +
                                   "\": " + p);
    }
}

/// "" when a transition of the animator's controller reacts to `trigger` and leads to a state with
/// a clip (so setting it shows something); otherwise why not.
std::string CheckTrigger(const Animator& animator, const std::string& trigger) {
    using Transition = AnimatorController::Transition;
    const AnimatorController* controller = animator.controller.get();
    if (!controller) return "it has no controller";
    const std::string named = "controller \"" + controller->name() + "\"";
    const int param = controller->FindParameter(trigger);
    // The negative result for an unknown name must be tested first, since the number is then used
    // as an index. A parameter of that name but another type is refused too.
    if (param < 0 || controller->parameters()[static_cast<std::size_t>(param)].type !=
                         AnimatorController::ParameterType::Trigger)
        return named + " has no trigger of that name";
    bool heard = false;
    // Besides its answer, this records in heard that a transition reacts to the trigger, even when
    // its target has no clip; the final message depends on that.
    auto plays = [&](const Transition& t) {
        bool reacts = false;
        for (const AnimatorController::Condition& c : t.conditions)
            reacts = reacts || c.parameter == param;
        heard = heard || reacts;
        // A transition to the exit is judged by the default state's clip.
        const int to = t.toExit ? controller->defaultState() : t.to;
        return reacts && controller->states()[static_cast<std::size_t>(to)].clip != nullptr;
    };
    for (const Transition& t : controller->anyStateTransitions())
        if (plays(t)) return "";
    // Tried only after the any-state transitions gave no match; the first match ends the search.
    for (std::size_t s = 0; s < controller->states().size(); ++s)
        for (const Transition& t : controller->TransitionsFrom(static_cast<int>(s)))
            if (plays(t)) return "";
    return heard ? "every transition of " + named + " on it leads to a state without a clip"
                 : "no transition of " + named + " reacts to it";
}

}  // namespace

void RegisterAnimationComponents() {
    ComponentRegistry::Add<Animator>("Animator");
    SceneLoader::AddAssetChecker(&ValidateAnimationAssets);
    SceneLoader::AddComponentCheck<Animator>(&CheckEvents);
    SceneLoader::AddTriggerCheck<Animator>(&CheckTrigger);
}

std::vector<std::string> ValidateAnimationAssets() {
    std::vector<std::string> problems = AssetJson::CheckEvery<AnimationClip>("anim/clips");
    // Controller problems are appended after those of the clips, so both kinds are reported in one
    // pass.
    for (std::string& p : AssetJson::CheckEvery<AnimatorController>("anim/controllers"))
        problems.push_back(std::move(p));
    return problems;
}

}  // namespace pb
