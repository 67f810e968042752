/*
 * Builds an impact copy's effects once and replays them on each activation. BelongTo turns the
 * weapon number into one flag and calls AssignBullets, which makes the effects and sets firstStart
 * last; until then OnEnable does nothing. After that an activation starts ShortLife or
 * ShotgunLife, and both end by deactivating the object, which runs OnDisable and clears powered
 * for the next use. On the shotgun path OnTriggerEnter reaches the waiting sequence only through
 * notAllowed.
 */
#include "weapons/pelletScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Rigidbody.h"

namespace pb {

void pelletScript::Fields(Reflect<pelletScript>& r) {
    r.Field("col", &pelletScript::col)
        .Field("powered", &pelletScript::powered)
        .Field("notAllowed", &pelletScript::notAllowed)
        .Field("partSysBulletTypeWeakAmmo", &pelletScript::partSysBulletTypeWeakAmmo)
        .Field("partSysBulletTypeExploAmmo", &pelletScript::partSysBulletTypeExploAmmo)
        .Field("partSysBulletTypeBigExploAmmo", &pelletScript::partSysBulletTypeBigExploAmmo)
        .Field("partSysBulletTypeWeakAmmoSN", &pelletScript::partSysBulletTypeWeakAmmoSN)
        .Field("partSysBulletTypeExploAmmoSN", &pelletScript::partSysBulletTypeExploAmmoSN)
        .Field("partSysBulletTypeNormAmmoPlay", &pelletScript::partSysBulletTypeNormAmmoPlay)
        .Field("partSysBulletTypeSpecAmmoPlay", &pelletScript::partSysBulletTypeSpecAmmoPlay)
        .Field("isMG", &pelletScript::isMG)
        .Field("isSN", &pelletScript::isSN)
        .Field("isSG", &pelletScript::isSG)
        .Field("firstStart", &pelletScript::firstStart)
        .Field("upgraded", &pelletScript::upgraded)
        .Method("AssignBullets", &pelletScript::AssignBullets);
}

ParticleSystem* pelletScript::MakeEffect(const AssetRef<Template>& effect) {
    if (!effect) return nullptr;
    GameObject* copy = SceneLoader::Instantiate(*effect.get(), &transform());
    // An unset template and a failed instantiation both give null, which PlayEffect takes as
    // nothing to play.
    if (!copy) return nullptr;
    // Particle cones emit along their object's +y: point it at world up.
    copy->transform().SetPositionAndRotation(transform().position(), Quaternion::identity);
    return copy->GetComponentInChildren<ParticleSystem>(true);
}

void pelletScript::BelongTo(int weapon, bool isUpgraded) {
    // A number other than 0, 1 or 2 clears all three flags: AssignBullets then makes no effect and
    // OnEnable starts no sequence that would switch the copy off.
    isMG = weapon == 0;
    isSN = weapon == 1;
    isSG = weapon == 2;
    AssignBullets(isUpgraded);
}

void pelletScript::AssignBullets(bool isUpgraded) {
    upgraded = isUpgraded;
    if (isMG || isSG) {
        partSysBulletTypeNormAmmoPlay =
            MakeEffect(isUpgraded ? partSysBulletTypeExploAmmo : partSysBulletTypeWeakAmmo);
        // A machine-gun impact takes no part in the overlap rule; OnEnable switches the sphere on
        // for shotgun copies only, so it stays off.
        if (isMG && col) col->SetEnabled(false);
        if (isSG) {
            partSysBulletTypeSpecAmmoPlay = MakeEffect(partSysBulletTypeBigExploAmmo);
            // Two triggers only meet when one of them has a body. Only shotgun impacts need it:
            // a body entering and leaving the physics world would double a machine-gun shot's cost.
            if (!GetComponent<Rigidbody>()) {
                auto* body = gameObject()->AddComponent<Rigidbody>();
                // Kinematic, so the simulation does not push the impact away from its hit point.
                body->isKinematic = true;
                body->useGravity = false;
            }
        }
    } else if (isSN) {
        partSysBulletTypeNormAmmoPlay =
            MakeEffect(isUpgraded ? partSysBulletTypeWeakAmmoSN : partSysBulletTypeExploAmmoSN);
    }
    firstStart = true;
}

void pelletScript::PlayEffect(ParticleSystem* effect) {
    if (!effect) return;
    // Inactive ones too: on activation this object's hooks run before its children are switched
    // on, and a particle system keeps a Play() it got just before its own activation.
    for (ParticleSystem* ps : effect->gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        ps->Play();
}

void pelletScript::OnEnable() {
    if (!firstStart) return;
    if (isMG || isSN) {
        PlayEffect(partSysBulletTypeNormAmmoPlay);
        StartSequence(ShortLife());
    } else if (isSG) {
        if (SphereCollider* sphere = col.get()) {
            sphere->radius = powered ? kShotgunPoweredRadius : kShotgunRadius;
            sphere->SetEnabled(true);
        }
        // A reused copy may still carry the flag from its last life, since OnDisable clears only
        // powered.
        notAllowed = false;
        StartSequence(ShotgunLife());
    }
}

void pelletScript::OnDisable() {
    powered = false;
}

void pelletScript::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("pelletType1")) return;
    auto* pellet = other.GetComponent<pelletScript>();
    // A blocked impact does not block others. When A and B overlap and A's call runs first, A
    // finds B free and blocks itself; B then finds A blocked and stays free, so B alone plays.
    if (pellet && !pellet->notAllowed) notAllowed = true;
}

Sequence pelletScript::ShortLife() {
    co_await WaitRealtime(kLifeSeconds);
    gameObject()->SetActive(false);
}

Sequence pelletScript::ShotgunLife() {
    // Leaves time for OnTriggerEnter to report overlaps before notAllowed is read.
    co_await WaitRealtime(0.1f);
    if (!notAllowed) {
        if (powered) {
            PlayEffect(partSysBulletTypeSpecAmmoPlay);
            powered = false;
        } else {
            PlayEffect(partSysBulletTypeNormAmmoPlay);
        }
    }
    co_await WaitRealtime(0.1f);
    if (SphereCollider* sphere = col.get()) sphere->SetEnabled(false);
    co_await WaitRealtime(0.8f);
    gameObject()->SetActive(false);
}

}  // namespace pb
