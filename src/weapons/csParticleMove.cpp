/*
 * Carries one piece of a frost wave forward and freezes the chickens its trigger meets. Start sets
 * the timers for the trigger and the whole piece, Update moves it, and OnTriggerEnter hands the
 * chicken to the wave, whose record stops repeats between pieces.
 */
#include "weapons/csParticleMove.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "round/Freezable.h"
#include "weapons/frostBombPartParentScript.h"

namespace pb {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
}  // namespace

void csParticleMove::Fields(Reflect<csParticleMove>& r) {
    r.Field("speed", &csParticleMove::speed)
        .Field("boxCol", &csParticleMove::boxCol)
        .Field("wave", &csParticleMove::wave);
}

void csParticleMove::Start() {
    if (!boxCol) boxCol = GetComponent<BoxCollider>();
    Invoke(
        [this] {
            // Only the trigger goes; the piece keeps moving until its removal.
            if (BoxCollider* box = boxCol.get()) box->SetEnabled(false);
        },
        kFreezeSeconds);
    if (Engine* e = Engine::Current()) e->Destroy(gameObject(), kLifetime);
}

void csParticleMove::Update() {
    Transform& t = transform();
    // The division gives the elapsed time in sixtieths of a second: a 1/30 s frame counts as 2, so
    // speed 0.6 moves the piece 1.2 metres.
    t.SetPosition(t.position() - t.forward() * (speed * Time::deltaTime() / kFrameSeconds));
}

void csParticleMove::OnTriggerEnter(Collider& other) {
    Freezable* chicken = Freezable::OwnerOf(*other.gameObject());
    if (!chicken) return;
    if (frostBombPartParentScript* w = wave.get())
        w->Freeze(*chicken);
    else
        chicken->IcedChicken();
}

}  // namespace pb
