#pragma once
// A small range for the grenade launcher built in code: flat ground (its top at y = 0), the
// player's camera 1.7 m above it looking along +z with the launcher under it (launch point 0.5 m
// ahead), the launcher's keeper (the army-chicken controller) with its overheat sound, the
// crosshair with its markers, a camera shaker, and the pool's grenades made from the game's own
// "gren" template (whose blasts are the game's "GrenadeExplosion").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GunRig.h"
#include "ReceiverDoubles.h"
#include "boss/ArmyBarrelChickController.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "support/TestWorld.h"
#include "weapons/CameraShaker.h"
#include "weapons/Crosshair.h"
#include "weapons/GunGL.h"
#include "weapons/grenadeExplosionScript.h"

namespace pb::test {

class GrenadeLauncherRig : public ::testing::Test {
  protected:
    void SetUp() override {
        HitCalls().clear();
        Time::SetTimeScale(1);

        ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};

        camObj = GameObject::Create("Cam");
        camObj->transform().SetPosition({0, 1.7f, 0});
        camObj->AddComponent<Camera>();
        player = camObj->AddComponent<Player>();
        player->gunType = 3;
        shaker = camObj->AddComponent<CameraShaker>();

        gunObj = GameObject::Create("GrenadeLauncher", &camObj->transform());
        startPoint = GameObject::Create("LaunchPoint", &gunObj->transform());
        startPoint->transform().SetLocalPosition({0, 0, 0.5f});
        shotSource = GameObject::Create("Shots", &gunObj->transform())->AddComponent<AudioSource>();
        shotSource->playOnAwake = false;
        ammoObj = GameObject::Create("AmmoDisplay");
        ammoAnim = ammoObj->AddComponent<Animator>();
        EXPECT_TRUE(ammoAnim->controller.Set("GLAmmoDisplay"));
        gun = gunObj->AddComponent<GunGL>();
        gun->shotsGL = {Clip("thoomp")};
        gun->shotSourceGL = shotSource;
        gun->grenadeStartPoint = startPoint;
        gun->uiAmmoLastAnim = ammoAnim;
        for (int i = 0; i < 5; ++i) {
            GameObject* g = GameObject::Create("Grenade" + std::to_string(i), &ammoObj->transform());
            gun->ammoUiCount.emplace_back(g);
        }

        cross = MakeCrosshair();
        red = cross->Hithair.get();

        keeperObj = GameObject::Create("ArmyChickEvent");
        eventSource = keeperObj->AddComponent<AudioSource>();
        eventSource->playOnAwake = false;
        ohSound = GameObject::Create("OverheatSound", &keeperObj->transform());
        ohSound->SetActive(false);
        keeper = keeperObj->AddComponent<ArmyBarrelChickController>();
        keeper->pl = player;
        keeper->overheatMode = true;
        keeper->OHSound = ohSound;
        keeper->OutsideArmyChickSource = eventSource;
        keeper->handleSound = Clip("handle");
        keeper->handleSound2 = Clip("stuck");
        keeper->css = shaker;
        keeper->crosshairScript = cross;
        keeper->gunGL = gun;
        keeper->gradient = {Color::white, Color::red};

        pool = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
        ObjectPoolItem item;
        EXPECT_TRUE(item.objectToPool.Set("gren"));
        item.amountToPool = 3;
        pool->itemsToPool.push_back(item);

        Physics::SyncTransforms();
        world.Frames(1);  // Start hooks: the pool fills, the keeper reads the record
        HitCalls().clear();
    }
    void TearDown() override { Time::SetTimeScale(1); }

    /// The pool's grenades in flight.
    int GrenadesInFlight() {
        int n = 0;
        for (auto& ref : pool->pooledObjects)
            if (ref && ref->activeInHierarchy() && ref->tag == "gren") ++n;
        return n;
    }
    /// The blasts standing in the scene now.
    std::vector<grenadeExplosionScript*> Blasts() {
        std::vector<grenadeExplosionScript*> out;
        for (GameObject* root : world.engine().roots())
            if (auto* b = root->GetComponent<grenadeExplosionScript>(); b && !root->IsDestroying())
                out.push_back(b);
        return out;
    }
    /// Sounds playing on the engine's audio system.
    int Voices() { return world.engine().System<AudioSystem>().voiceCount(); }
    /// A kinematic box tagged `tag` at `at` with a stand-in receiver of kind `receiver`.
    GameObject* AddTarget(const std::string& name, const std::string& tag, const std::string& receiver,
                          const Vector3& at, const Vector3& size = {0.6f, 0.6f, 0.6f}) {
        return AddBoxTarget(name, tag, receiver, at, size);
    }
    /// Runs frames until a blast stands (at most `seconds`); the first blast, or null.
    grenadeExplosionScript* WaitForBlast(float seconds = 3) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Frames(1);
            if (auto b = Blasts(); !b.empty()) return b.front();
        }
        return nullptr;
    }

    TestWorld world;
    GameObject* ground = nullptr;
    GameObject* camObj = nullptr;
    Player* player = nullptr;
    CameraShaker* shaker = nullptr;
    GameObject* gunObj = nullptr;
    GameObject* startPoint = nullptr;
    AudioSource* shotSource = nullptr;
    GameObject* ammoObj = nullptr;
    Animator* ammoAnim = nullptr;
    GunGL* gun = nullptr;
    Crosshair* cross = nullptr;
    GameObject* red = nullptr;
    GameObject* keeperObj = nullptr;
    AudioSource* eventSource = nullptr;
    GameObject* ohSound = nullptr;
    ArmyBarrelChickController* keeper = nullptr;
    ObjectPooler* pool = nullptr;
};

}  // namespace pb::test
