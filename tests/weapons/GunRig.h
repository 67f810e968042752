#pragma once
// A small firing range built in code: a camera on a holder, the gun under the camera with its
// sound sources and flashes, the heat bar, the crosshair with its markers, the pool's bullet
// list, and a running chicken stand-in (body box tagged "Enemy", head sphere tagged "E1Head").
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ReceiverDoubles.h"
#include "persist/sm.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "round/ObjectPooler.h"
#include "support/TestWorld.h"
#include "weapons/Crosshair.h"
#include "weapons/Gun.h"
#include "weapons/OverheatBar.h"
#include "weapons/pelletScript.h"

namespace pb::test {

/// A clip of `seconds` of quiet noise, named `name`.
inline AssetRef<AudioClip> Clip(const std::string& name, float seconds = 0.05f) {
    AssetRef<AudioClip> ref;
    ref.name = name;
    ref.asset = AudioClip::FromSamples(
        name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 8000);
    return ref;
}

/// Writes the save record with the given fire rate, cool-down and upgrade levels.
inline void SaveGunRecord(float frNew = 5.5f, float ohNew = 0.24f, int rfLvl = 0, int ohLvl = 0) {
    Entries e = sm::Load();
    e.frNew = frNew;
    e.ohNew = ohNew;
    e.rfLvl = rfLvl;
    e.ohLvl = ohLvl;
    sm::Save(e);
}

/// A crosshair object "Crosshair" with its red ("Red") and blue ("Blue") hit markers, both hidden.
inline Crosshair* MakeCrosshair() {
    GameObject* crossObj = GameObject::Create("Crosshair");
    GameObject* red = GameObject::Create("Red", &crossObj->transform());
    red->SetActive(false);
    GameObject* blue = GameObject::Create("Blue", &crossObj->transform());
    blue->SetActive(false);
    auto* cross = crossObj->AddComponent<Crosshair>();
    cross->Hithair = red;
    cross->HithairBlue = blue;
    return cross;
}

/// Active impacts of the pool's bullet list.
inline std::vector<GameObject*> LiveImpactsOf(const ObjectPooler& pool) {
    std::vector<GameObject*> out;
    for (auto& ref : pool.pooledBullets)
        if (ref && ref->activeInHierarchy()) out.push_back(ref.get());
    return out;
}

class GunRig : public ::testing::Test {
  protected:
    void SetUp() override {
        HitCalls().clear();
        Time::SetTimeScale(1);
        SaveGunRecord();

        GameObject* holder = GameObject::Create("Holder");
        holder->transform().SetPosition({0, 1.5f, 0});
        camObj = GameObject::Create("Cam", &holder->transform());
        cam = camObj->AddComponent<Camera>();

        gunObj = GameObject::Create("Gun", &camObj->transform());
        shotSource = GameObject::Create("Shots", &gunObj->transform())->AddComponent<AudioSource>();
        shotSource->playOnAwake = false;
        hitSource = GameObject::Create("Hits", &gunObj->transform())->AddComponent<AudioSource>();
        hitSource->playOnAwake = false;
        flash = GameObject::Create("Flash", &gunObj->transform())->AddComponent<ParticleSystem>();
        flash2 = GameObject::Create("Flash2", &gunObj->transform())->AddComponent<ParticleSystem>();
        for (ParticleSystem* p : {flash, flash2}) {
            p->playOnAwake = false;
            p->duration = 0.05f;
            p->Stop();  // it started on being added
        }
        muzzle = GameObject::Create("Muzzle", &gunObj->transform())->AddComponent<MeshRenderer>();
        muzzle->SetEnabled(false);

        barObj = GameObject::Create("HeatBar");
        bar = barObj->AddComponent<OverheatBar>();
        bar->muzRend = muzzle;
        ohSound = GameObject::Create("OHSound", &barObj->transform());
        ohSound->SetActive(false);
        bar->OHSound = ohSound;

        cross = MakeCrosshair();
        crossObj = cross->gameObject();
        red = cross->Hithair.get();
        blue = cross->HithairBlue.get();

        gun = gunObj->AddComponent<Gun>();
        gun->shots = {Clip("shotA"), Clip("shotB")};
        gun->shotsUpgrade = {Clip("shotUpA"), Clip("shotUpB")};
        gun->click = Clip("click");
        gun->GHit = Clip("flesh");
        gun->ElectricHit = Clip("zap");
        gun->shotSource = shotSource;
        gun->source2 = hitSource;
        gun->muzzleFlash = flash;
        gun->muzzleFlash2 = flash2;
        gun->muzRen = muzzle;
        gun->o = bar;
        gun->ch = cross;

        pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        for (int i = 0; i < 3; ++i)
            AddImpact();

        chicken = GameObject::Create("Chicken");
        chicken->tag = "Enemy";
        chicken->transform().SetPosition({0, 0, 10});
        chicken->AddComponent<Rigidbody>()->isKinematic = true;
        auto* body = chicken->AddComponent<BoxCollider>();
        body->center = {0, 0.5f, 0};
        body->size = {0.8f, 1, 0.8f};
        GameObject* head = GameObject::Create("Head", &chicken->transform());
        head->tag = "E1Head";
        auto* headBall = head->AddComponent<SphereCollider>();
        headBall->center = {0, 1.3f, 0};
        headBall->radius = 0.25f;
        AddReceiver(*chicken, "Target");

        world.Frames(1);  // Start hooks: the gun and the bar read the save record
    }
    void TearDown() override { Time::SetTimeScale(1); }

    /// One more free machine-gun impact in the pool's bullet list.
    GameObject* AddImpact() {
        GameObject* impact = GameObject::Create("Impact" + std::to_string(pool->pooledBullets.size()));
        auto* pellet = impact->AddComponent<pelletScript>();
        pellet->isMG = true;
        pellet->AssignBullets(false);
        impact->SetActive(false);
        pool->pooledBullets.emplace_back(impact);
        return impact;
    }
    /// Turns the camera to look at a world point and brings the physics world up to date.
    void AimAt(const Vector3& point) {
        camObj->transform().LookAt(point);
        Physics::SyncTransforms();
    }
    /// Active impacts of the pool.
    std::vector<GameObject*> LiveImpacts() const { return LiveImpactsOf(*pool); }
    int Hits() const { return static_cast<int>(HitCalls().size()); }

    TestWorld world;
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
    GameObject* gunObj = nullptr;
    Gun* gun = nullptr;
    AudioSource* shotSource = nullptr;
    AudioSource* hitSource = nullptr;
    ParticleSystem* flash = nullptr;
    ParticleSystem* flash2 = nullptr;
    MeshRenderer* muzzle = nullptr;
    GameObject* barObj = nullptr;
    OverheatBar* bar = nullptr;
    GameObject* ohSound = nullptr;
    GameObject* crossObj = nullptr;
    GameObject* red = nullptr;
    GameObject* blue = nullptr;
    Crosshair* cross = nullptr;
    ObjectPooler* pool = nullptr;
    GameObject* chicken = nullptr;
};

}  // namespace pb::test
