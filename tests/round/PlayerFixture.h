// The player's rig from its real template on a headless engine, with stand-ins for the systems
// around it: a switched-off round controller and coin counter (their own loops never run), a
// switched-off machine gun under the camera, an empty end-of-round object, and hit-target
// doubles that count the QuickDie calls the player makes.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "enemies/Target.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "round/Money.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"
#include "weapons/Gun.h"

namespace pb::test {

/// A running chicken's hit target that only counts QuickDie.
class TargetSpy : public Target {
  public:
    int quickDies = 0;
    bool lastCount = false;
    void QuickDie(bool count) override {
        ++quickDies;
        lastCount = count;
    }
    static void Fields(Reflect<TargetSpy>& r) { r.Base<Target>().Method("QuickDie", &TargetSpy::QuickDie); }
};

/// Stands in for the hit targets of the kinds built later (jumping and big chickens).
class QuickDieCounter : public HitReceiver {
  public:
    int quickDies = 0;
    bool lastCount = false;
    void TakeHit(float, HitZone, const std::optional<HitPlace>&) override {}
    void QuickDie(bool count) override {
        ++quickDies;
        lastCount = count;
    }
};

class PlayerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Add<TargetSpy>("TargetSpy");
        Build();
    }
    void TearDown() override { Time::SetTimeScale(1); }

    /// Saves the record, makes the stand-ins and the rig, and runs the first frame (set-up).
    void Build(int hNew = 3, int joy = 0) {
        Entries e;
        e.hNew = hNew;
        e.Joy = joy;
        e.MoneyBank = 500;
        sm::Save(e);
        GameObject* wc = GameObject::Create("WaveController");
        wc->tag = "GameController";
        ws = wc->AddComponent<WaveSpawner>();
        ws->SetEnabled(false);
        GameObject* coins = GameObject::Create("Coins");
        coins->tag = "MoneyController";
        mon = coins->AddComponent<Money>();
        mon->SetEnabled(false);
        mon->moneyBankOld = 500;
        endScreen = GameObject::Create("EndScreen");
        endScreen->SetActive(false);
        ws->deathMenuObj = endScreen;
        rig = SceneLoader::Instantiate(*Assets::Get<Template>("PlayerRig"));
        ASSERT_NE(rig, nullptr);
        camera = &rig->transform().Find("CameraHolder/Main Camera")->gameObject();
        player = camera->GetComponent<Player>();
        ASSERT_NE(player, nullptr);
        gun = camera->GetComponentInChildren<Gun>(true);  // the rig's own machine gun
        ASSERT_NE(gun, nullptr);
        gun->SetEnabled(false);
        world.Frames(1);
    }

    /// A chicken of `tag` far from the player (so physics leaves it alone), with the double of its kind.
    GameObject* Chicken(const std::string& tag) {
        GameObject* c = GameObject::Create("Chicken" + std::to_string(++made_));
        c->tag = tag;
        c->transform().SetPosition({0, 0, 100.0f + 5.0f * static_cast<float>(made_)});
        if (tag == "Enemy" || tag == "E1Head") c->AddComponent<TargetSpy>();
        if (tag == "Enemy2" || tag == "Enemy4") c->AddComponent<QuickDieCounter>();
        c->AddComponent<BoxCollider>();
        return c;
    }
    /// What entering the player's trigger volume does, without the physics step.
    void Hit(GameObject* what) { player->OnTriggerEnter(*what->GetComponent<Collider>()); }
    void HitBy(const std::string& tag) { Hit(Chicken(tag)); }

    /// Takes strikes with the invincibility run out between them, up to one before the last.
    void TakeHitsUntilOneLeft() {
        while (player->strikes < player->maxHealth - 1) {
            HitBy("Enemy");
            world.Seconds(Player::kHitInvincibleSeconds + 0.1f);
        }
    }
    /// Dies and waits for the revive offer (game paused).
    void DieAndWaitForOffer() {
        TakeHitsUntilOneLeft();
        HitBy("Enemy");
        ASSERT_TRUE(player->dead);
        for (int i = 0; i < 60 && Time::timeScale() > 0; ++i)
            world.Frames(1);
        ASSERT_EQ(Time::timeScale(), 0.0f) << "the revive offer pauses the game";
    }
    bool MarkShown(int child) const {
        Transform* c = player->X->transform().GetChild(child);
        return c && c->gameObject().activeSelf();
    }
    bool ChildShown(const Ref<GameObject>& parent, int child) const {
        Transform* c = parent->transform().GetChild(child);
        return c && c->gameObject().activeSelf();
    }
    float ChickDb() const {
        float db = 0;
        AudioMixer::GetFloat("ChickSFX", db);
        return db;
    }
    bool Playing(const std::string& clip) { return world.engine().System<AudioSystem>().IsPlaying(clip); }
    /// Takes the grenade launcher out of the rig (a rig whose weapon 3 is not built), a frame later.
    void RemoveLauncher() {
        if (Transform* t = camera->transform().Find("GrenadeLauncher"))
            world.engine().Destroy(&t->gameObject());
        world.Frames(1);
    }
    double RealTime() const { return Time::unscaledTime(); }

    TestWorld world;
    WaveSpawner* ws = nullptr;
    Money* mon = nullptr;
    Gun* gun = nullptr;
    GameObject* endScreen = nullptr;
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
    Player* player = nullptr;

  private:
    int made_ = 0;
};

}  // namespace pb::test
