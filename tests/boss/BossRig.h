// The boss from its real template in an empty headless world, with its animator switched off so
// a test plays the part of the clips: it calls the animation event handlers itself, in the order
// the clips call them, and reads the triggers the boss sets. There is no round controller, no
// player and no arena (the steps that need them are skipped).
#pragma once
#include <gtest/gtest.h>

#include "boss/EffectTimeControllerScript.h"
#include "boss/EnemyBossController.h"
#include "platform/anim/Animator.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/math/Quaternion.h"
#include "support/TestWorld.h"

namespace pb::test {

class BossRig : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto tpl = Assets::Get<Template>("Boss");
        ASSERT_NE(tpl, nullptr);
        root = SceneLoader::Instantiate(*tpl, Vector3{0, 0, 36}, Quaternion::Euler(0, 180, 0));
        ASSERT_NE(root, nullptr);
        boss = root->GetComponent<EnemyBossController>();
        anim = root->GetComponent<Animator>();
        laser = boss->etcs.get();
        ASSERT_NE(laser, nullptr);
        if (!animate) anim->SetEnabled(false);
        world.Frames(1);  // Start: the level taken off
        boss->SetStart();
    }

    /// The health lost since the fight began.
    float Lost() const { return boss->bossMaxHealth - boss->bossCurrentHealth; }
    /// Whether a trigger of the boss's animator is set (and clears it for the next check).
    bool Fired(const char* trigger) {
        const bool on = anim->GetTrigger(trigger);
        anim->ResetTrigger(trigger);
        return on;
    }
    /// Lets the intro run out and clears what it set.
    void SkipIntro() {
        world.Seconds(6.4f);
        Fired("Start_Idle_Trig");
        Fired("Start_IdleAlt_Trig");
    }

    TestWorld world;
    bool animate = false;  ///< set before SetUp to keep the clips running
    GameObject* root = nullptr;
    EnemyBossController* boss = nullptr;
    EffectTimeControllerScript* laser = nullptr;
    Animator* anim = nullptr;
};

}  // namespace pb::test
