/*
 * Passes three calls made by name on to the matching Enemy4Controller methods. Receiver() searches
 * the parents on first use and keeps the result in e4. While none is found, the call does nothing
 * and the next one searches again.
 */
#include "enemies/ChungAudioEventScript.h"

#include "enemies/Enemy4Controller.h"
#include "platform/core/GameObject.h"

namespace pb {

void ChungAudioEventScript::Fields(Reflect<ChungAudioEventScript>& r) {
    r.Field("e4", &ChungAudioEventScript::e4)
        .Method("TrigHurt", &ChungAudioEventScript::TrigHurt)
        .Method("TrigDead", &ChungAudioEventScript::TrigDead)
        .Method("TrigCrash", &ChungAudioEventScript::TrigCrash);
}

Enemy4Controller* ChungAudioEventScript::Receiver() {
    if (!e4) e4 = GetComponentInParent<Enemy4Controller>();
    return e4.get();
}

void ChungAudioEventScript::TrigHurt() {
    if (Enemy4Controller* c = Receiver()) c->HurtSound();
}

void ChungAudioEventScript::TrigDead() {
    if (Enemy4Controller* c = Receiver()) c->DeadSound();
}

void ChungAudioEventScript::TrigCrash() {
    if (Enemy4Controller* c = Receiver()) c->CrashEffect();
}

}  // namespace pb
