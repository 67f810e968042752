/*
 * Starts a timed sequence at each enable that finally deactivates its object.
 */
#include "round/ScriptPART.h"

#include "platform/core/GameObject.h"

namespace pb {

void ScriptPART::OnEnable() {
    StartSequence(HideLater());
}

Sequence ScriptPART::HideLater() {
    co_await Wait(hideAfter);
    gameObject()->SetActive(false);
}

}  // namespace pb
