/*
 * Times the eye laser through one sequence: a charge is placed on an eye and counted down, the
 * beam or its dummy follows, and everything is reset. The aim and the dummy case are settled
 * before the sequence starts; Update moves the beam while laserShooting is up. TurnOffLaserStuff
 * is both the normal end and the way to cancel, so it must leave a state from which a new charge
 * can start. laserShootingStart is raised here and lowered by the boss once its eye glow has
 * faded.
 */
#include "boss/EffectTimeControllerScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "round/GameNames.h"

namespace pb {

void EffectTimeControllerScript::Fields(Reflect<EffectTimeControllerScript>& r) {
    r.Field("laserSource", &EffectTimeControllerScript::laserSource)
        .Field("laserShot", &EffectTimeControllerScript::laserShot)
        .Field("laserCharge", &EffectTimeControllerScript::laserCharge)
        .Field("EyeL", &EffectTimeControllerScript::EyeL)
        .Field("EyeR", &EffectTimeControllerScript::EyeR)
        .Field("Effect", &EffectTimeControllerScript::Effect)
        .Field("Cube", &EffectTimeControllerScript::Cube)
        .Field("MainCamera", &EffectTimeControllerScript::MainCamera)
        .Field("scaleChange", &EffectTimeControllerScript::scaleChange)
        .Field("effectSys", &EffectTimeControllerScript::effectSys)
        .Field("dummyLaserTarget", &EffectTimeControllerScript::dummyLaserTarget)
        .Field("laserShooting", &EffectTimeControllerScript::laserShooting)
        .Field("laserShootingStart", &EffectTimeControllerScript::laserShootingStart)
        .Field("dummyLaser", &EffectTimeControllerScript::dummyLaser)
        .Method("MoveEffectToEyeL", &EffectTimeControllerScript::MoveEffectToEyeL)
        .Method("MoveEffectToEyeR", &EffectTimeControllerScript::MoveEffectToEyeR)
        .Method("TurnOffLaserStuff", &EffectTimeControllerScript::TurnOffLaserStuff);
}

void EffectTimeControllerScript::Start() {
    if (!effectSys)
        if (GameObject* e = Effect.get()) effectSys = e->GetComponentInChildren<ParticleSystem>();
    if (!MainCamera) MainCamera = GameObject::FindWithTag(names::tag::kMainCamera);
    Park();
}

void EffectTimeControllerScript::Park() {
    if (GameObject* e = Effect.get()) e->transform().SetPosition(transform().position());
}

void EffectTimeControllerScript::MoveEffectToEyeL(int time) {
    MoveEffectToEye(EyeL.get(), time);
}

void EffectTimeControllerScript::MoveEffectToEyeR(int time) {
    MoveEffectToEye(EyeR.get(), time);
}

void EffectTimeControllerScript::MoveEffectToEye(GameObject* eye, int time) {
    // A new charge replaces a running one, beam and all: a beam left flying would never go off.
    if (ChargeHandle) TurnOffLaserStuff();
    // A cancelled dummy charge never reaches its own clearing and TurnOffLaserStuff leaves this
    // flag alone, so it is cleared before the new height test.
    dummyLaser = false;
    if (eye) {
        const Vector3 at = eye->transform().position();
        if (GameObject* c = Cube.get()) c->transform().SetPosition(at);
        if (GameObject* e = Effect.get()) e->transform().SetPosition(at);
    }
    if (GameObject* e = Effect.get()) {
        if (GameObject* cam = MainCamera.get()) {
            e->transform().LookAt(cam->transform().position());
            // An eye below the camera would shoot through the floor at the player: a dummy shot.
            if (e->transform().position().y <= cam->transform().position().y) dummyLaser = true;
        }
    }
    ChargeHandle = StartSequence(Charge(time));
}

Sequence EffectTimeControllerScript::Charge(int time) {
    const float beforePark = static_cast<float>(time) - 1.0f;
    if (dummyLaser) {
        co_await Wait(beforePark);
        co_await Wait(1.0f);
        // The dummy raises the same flags at the same moment, so the boss's eye glow fades as it
        // does after a real shot.
        laserShooting = laserShootingStart = true;
        co_await Wait(kBeamSeconds);
        TurnOffLaserStuff();
        dummyLaser = laserShooting = false;
        co_return;
    }
    if (ParticleSystem* p = effectSys.get()) p->simulationSpeed = time == 3 ? 5.0f : time == 2 ? 7.0f : 9.0f;
    if (AudioSource* s = laserSource.get()) {
        s->clip = laserCharge;
        if (s->enabled()) s->Play();
    }
    // The effect leaves the eye one second before the shot: with time 3 it is parked after 2 s and
    // the beam goes at 3 s.
    co_await Wait(beforePark);
    Park();
    co_await Wait(1.0f);
    if (AudioSource* s = laserSource.get()) {
        s->Stop();
        // TurnOffLaserStuff stops the source unless this clip is set, so the shot's sound can ring
        // on after the 0.5 s beam.
        s->clip = laserShot;
        if (s->enabled()) s->PlayOneShot(laserShot, 1);
    }
    if (GameObject* c = Cube.get()) {
        if (GameObject* target = dummyLaserTarget.get())
            c->transform().LookAt(target->transform().position());
        c->SetActive(true);
    }
    laserShooting = laserShootingStart = true;
    co_await Wait(kBeamSeconds);
    TurnOffLaserStuff();
    dummyLaser = laserShooting = false;
}

void EffectTimeControllerScript::Update() {
    if (!laserShooting) return;
    GameObject* c = Cube.get();
    // At the depth limit both growth and flight stop. With the default scaleChange the depth grows
    // 30 * 6 = 180 a second, so a 0.5 s beam ends about 90.8 deep and 55 units further on.
    if (!c || c->transform().localScale().z >= kMaxDepth) return;
    const float dt = Time::deltaTime();
    Transform& t = c->transform();
    t.SetLocalScale(t.localScale() + scaleChange * (dt * kGrowthFactor));
    t.SetPosition(t.position() + t.forward() * (kBeamSpeed * dt));
}

void EffectTimeControllerScript::TurnOffLaserStuff() {
    // Called from inside the sequence too: stopping a handle of the running sequence is harmless,
    // the sequence ends at its next suspension.
    StopSequence(ChargeHandle);
    ChargeHandle = {};
    laserShooting = false;
    if (GameObject* c = Cube.get()) {
        c->SetActive(false);
        // The next beam grows from this scale again; without the reset it would start at the last
        // shot's depth.
        c->transform().SetLocalScale(Vector3::one * kParkedScale);
    }
    Park();
    if (AudioSource* s = laserSource.get())
        if (s->clip.name != laserShot.name) s->Stop();
}

}  // namespace pb
