#pragma once
// A small range for the shotgun built in code: a camera at the origin looking along +z with the
// shotgun under it (its sound sources, flashes and double-shot button animator), the player on
// the camera (its crosshair object is the crosshair's), the crosshair with its markers, the pool's
// 24 shotgun impacts and a wide running chicken stand-in 5 m ahead (tagged "Enemy") that every
// pellet of a blast meets.
#include <gtest/gtest.h>

#include <string>

#include "GunRig.h"
#include "ReceiverDoubles.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "support/TestWorld.h"
#include "weapons/Crosshair.h"
#include "weapons/GunSG.h"
#include "weapons/pelletScript.h"

namespace pb::test {

/// Writes the shotgun's part of the save record.
inline void SaveShotgunRecord(float dmNew = 15, float blNew = 6, int dmLvl = 0, int blLvl = 0) {
    Entries e = sm::Load();
    e.dmNew = dmNew;
    e.blNew = blNew;
    e.dmLvl = dmLvl;
    e.blLvl = blLvl;
    sm::Save(e);
}

class ShotgunRig : public ::testing::Test {
  protected:
    void SetUp() override {
        HitCalls().clear();
        Time::SetTimeScale(1);
        SaveShotgunRecord();

        camObj = GameObject::Create("Cam");
        cam = camObj->AddComponent<Camera>();
        player = camObj->AddComponent<Player>();
        player->gunType = 2;

        gunObj = GameObject::Create("Shotgun", &camObj->transform());
        shotSource = AddSource("Shots");
        hitSource = AddSource("Hits");
        reloadSource = AddSource("Reload");
        flash = AddFlash("Flash");
        flash2 = AddFlash("Flash2");

        cross = MakeCrosshair();
        crossObj = cross->gameObject();
        red = cross->Hithair.get();
        blue = cross->HithairBlue.get();
        player->CrosshairObj = crossObj;

        buttonObj = GameObject::Create("DoubleShotButton");
        buttonAnim = buttonObj->AddComponent<Animator>();

        gun = gunObj->AddComponent<GunSG>();
        gun->shotsSG = {Clip("blastA"), Clip("blastB")};
        gun->shotsUpgradeSG = {Clip("bigBlastA")};
        gun->GHit = Clip("flesh");
        gun->lockNload = Clip("reload");
        gun->shotSourceSG = shotSource;
        gun->source2SG = hitSource;
        gun->source3SG = reloadSource;
        gun->muzzleFlash = flash;
        gun->muzzleFlash2 = flash2;
        gun->ch = cross;
        gun->buttonShotAnim = buttonAnim;

        pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        for (int i = 0; i < 24; ++i)
            AddImpact();

        chicken = AddTarget("Chicken", "Enemy", "Target", {0, 0, 5}, {4, 4, 0.5f});
        world.Frames(1);  // Start hooks: the shotgun reads the save record
        HitCalls().clear();
    }
    void TearDown() override { Time::SetTimeScale(1); }

    AudioSource* AddSource(const std::string& name) {
        auto* s = GameObject::Create(name, &gunObj->transform())->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    ParticleSystem* AddFlash(const std::string& name) {
        auto* p = GameObject::Create(name, &gunObj->transform())->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->duration = 0.05f;
        p->Stop();  // it started on being added
        return p;
    }
    /// One more free shotgun impact in the pool's bullet list.
    GameObject* AddImpact() {
        GameObject* impact = GameObject::Create("Impact" + std::to_string(pool->pooledBullets.size()));
        impact->tag = "pelletType1";
        auto* pellet = impact->AddComponent<pelletScript>();
        pellet->isSG = true;
        pellet->AssignBullets(false);
        impact->SetActive(false);
        pool->pooledBullets.emplace_back(impact);
        return impact;
    }
    /// A box body tagged `tag` with a stand-in receiver of kind `receiver`.
    GameObject* AddTarget(const std::string& name, const std::string& tag, const std::string& receiver,
                          const Vector3& at, const Vector3& size) {
        return AddBoxTarget(name, tag, receiver, at, size);
    }
    /// Active impacts of the pool.
    std::vector<GameObject*> LiveImpacts() const { return LiveImpactsOf(*pool); }
    int Hits() const { return static_cast<int>(HitCalls().size()); }
    int HitsOn(const std::string& receiver) const {
        int n = 0;
        for (const HitCall& c : HitCalls())
            if (c.receiver == receiver) ++n;
        return n;
    }
    float DamageDealt() const {
        float sum = 0;
        for (const HitCall& c : HitCalls())
            sum += c.amount;
        return sum;
    }
    /// Sounds playing on the engine's audio system.
    int Voices() { return world.engine().System<AudioSystem>().voiceCount(); }
    /// Log lines since the last call that contain `text`.
    int LogLines(const std::string& text) {
        int n = 0;
        for (const std::string& line : world.TakeLog())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    TestWorld world;
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
    Player* player = nullptr;
    GameObject* gunObj = nullptr;
    GunSG* gun = nullptr;
    AudioSource* shotSource = nullptr;
    AudioSource* hitSource = nullptr;
    AudioSource* reloadSource = nullptr;
    ParticleSystem* flash = nullptr;
    ParticleSystem* flash2 = nullptr;
    GameObject* crossObj = nullptr;
    GameObject* red = nullptr;
    GameObject* blue = nullptr;
    Crosshair* cross = nullptr;
    GameObject* buttonObj = nullptr;
    Animator* buttonAnim = nullptr;
    ObjectPooler* pool = nullptr;
    GameObject* chicken = nullptr;
};

}  // namespace pb::test
