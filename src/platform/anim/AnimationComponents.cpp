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
    if (!controller || !animator.gameObject()) return;
    std::set<const AnimationClip*> seen;  // a clip may play in several states
    for (const AnimatorController::State& state : controller->states()) {
        const AnimationClip* clip = state.clip.get();
        if (!clip || !seen.insert(clip).second) continue;
        for (const AnimationClip::Event& e : clip->events())
            for (const std::string& p : ObjectMessage::Check(*animator.gameObject(), e.method, e.argument))
                problems.push_back("controller: clip \"" + clip->name() + "\" event \"" + e.method +
                                   "\": " + p);
    }
}

}  // namespace

void RegisterAnimationComponents() {
    ComponentRegistry::Add<Animator>("Animator");
    SceneLoader::AddAssetChecker(&ValidateAnimationAssets);
    SceneLoader::AddComponentCheck<Animator>(&CheckEvents);
}

std::vector<std::string> ValidateAnimationAssets() {
    std::vector<std::string> problems = AssetJson::CheckEvery<AnimationClip>("anim/clips");
    for (std::string& p : AssetJson::CheckEvery<AnimatorController>("anim/controllers"))
        problems.push_back(std::move(p));
    return problems;
}

}  // namespace pb
