/*
 * Trigger events record whether the marker is inside, and Update turns that into a countdown that
 * ends for good once it reaches 0.
 */
#include "round/lookUpFailsafeScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace pb {

void lookUpFailsafeScript::Fields(Reflect<lookUpFailsafeScript>& r) {
    r.Field("playerLookIsOk", &lookUpFailsafeScript::playerLookIsOk)
        .Field("countdown", &lookUpFailsafeScript::countdown)
        .Field("inside", &lookUpFailsafeScript::inside);
}

void lookUpFailsafeScript::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("mf")) return;
    inside = true;
    marker_ = &other;
}

void lookUpFailsafeScript::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("mf")) return;
    inside = false;
    marker_.reset();
}

void lookUpFailsafeScript::Update() {
    if (inside && !(marker_ && marker_->isLive())) inside = false;
    if (!inside || playerLookIsOk) return;
    // Time inside adds up over visits: after 3 s inside and a break, the default 5 s need only 2 s
    // more.
    countdown -= Time::deltaTime();
    if (countdown <= 0) {
        countdown = 0;
        playerLookIsOk = true;
    }
}

}  // namespace pb
