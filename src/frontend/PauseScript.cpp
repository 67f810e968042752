#include "frontend/PauseScript.h"

#include "platform/core/Time.h"

namespace pb {

void PauseScript::Fields(Reflect<PauseScript>& r) {
    r.Method("JustPause", &PauseScript::JustPause).Method("EndJustPause", &PauseScript::EndJustPause);
}

void PauseScript::JustPause() {
    Time::SetTimeScale(0);
}

void PauseScript::EndJustPause() {
    Time::SetTimeScale(1);
}

}  // namespace pb
