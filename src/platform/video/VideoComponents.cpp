/*
 * Connects the video module to the component registry and the scene loader. Registration adds the
 * VideoPlayer type and two checks: one loads the video files, the other compares the events a
 * player will send with the methods on its object.
 */
#include "platform/video/VideoComponents.h"

#include "platform/anim/AssetJson.h"
#include "platform/anim/ObjectMessage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoPlayer.h"

namespace pb {

namespace {

/// The end event and the video's event steps that no method on the player's object could take.
void CheckEvents(const VideoPlayer& player, std::vector<std::string>& problems) {
    const GameObject* go = player.gameObject();
    if (!go) return;
    // Checked with an empty Value because the player sends its end event without an argument.
    if (!player.endEvent.empty())
        for (const std::string& p : ObjectMessage::Check(*go, player.endEvent, Value{}))
            problems.push_back("endEvent: " + p);
    const VideoClip* clip = player.clip.get();
    // Without a loaded clip there are no steps to look at; the end event has been checked by now.
    if (!clip) return;
    for (const VideoClip::Step& step : clip->steps())
        if (step.kind == VideoClip::StepKind::Event)
            for (const std::string& p : ObjectMessage::Check(*go, step.method, step.argument))
                problems.push_back("clip: step at " + FieldJson::FloatText(step.at) + " s \"" + step.method +
                                   "\": " + p);
}

}  // namespace

void RegisterVideoComponents() {
    ComponentRegistry::Add<VideoPlayer>("VideoPlayer");
    SceneLoader::AddAssetChecker(&ValidateVideoAssets);
    SceneLoader::AddComponentCheck<VideoPlayer>(&CheckEvents);
}

std::vector<std::string> ValidateVideoAssets() {
    return AssetJson::CheckEvery<VideoClip>("video");
}

}  // namespace pb
