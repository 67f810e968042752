/*
 * Pauses by setting the global time scale to 0 and resumes by setting it to 1. JustPause and
 * EndJustPause touch nothing else, while PauseGame and UnPauseGame also keep the paused flag and
 * apply the aim mode again.
 */
#include "frontend/PauseScript.h"

#include "persist/sm.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/SceneSearch.h"
#include "platform/core/Time.h"
#include "weapons/AimMode.h"

namespace pb {

void PauseScript::Fields(Reflect<PauseScript>& r) {
    r.Field("paused", &PauseScript::paused)
        .Field("end", &PauseScript::end)
        .Method("JustPause", &PauseScript::JustPause)
        .Method("EndJustPause", &PauseScript::EndJustPause)
        .Method("PauseGame", &PauseScript::PauseGame)
        .Method("UnPauseGame", &PauseScript::UnPauseGame)
        .Method("TouchSetOnStart", &PauseScript::TouchSetOnStart);
}

void PauseScript::JustPause() {
    Time::SetTimeScale(0);
}

void PauseScript::EndJustPause() {
    Time::SetTimeScale(1);
}

void PauseScript::PauseGame() {
    paused = true;
    // After the end, paused is still set but time keeps running.
    if (end) return;
    Time::SetTimeScale(0);
    TouchSetOnStart();
}

void PauseScript::UnPauseGame() {
    paused = false;
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    TouchSetOnStart();
}

void PauseScript::TouchSetOnStart() {
    // Joy is read from the record at each call, so a changed setting takes effect at the next
    // pause or resume.
    if (AimMode* aim = SceneSearch::First<AimMode>()) aim->Apply(sm::Load().Joy == 1);
}

}  // namespace pb
