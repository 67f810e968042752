// The giant chick's hat box and the hat bonus it switches on; and the names other systems call.
#include <gtest/gtest.h>

#include "ChickenWorld.h"
#include "enemies/TargetHat.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"

namespace pb::test {
namespace {

class TargetHatTest : public ChickenWorld {
  protected:
    // Call this after Load: the component finds the Money object by itself, and the scene must
    // already hold it. The light starts switched off so that the test can see the box turn it on.
    TargetHat* MakeHatBox() {
        bigHat = GameObject::Create("MagicHat");
        light = GameObject::Create("Lightning");
        light->SetActive(false);
        GameObject* box = GameObject::Create("BigHitbox");
        box->tag = "BigHitbox";
        auto* hat = box->AddComponent<TargetHat>();
        hat->BigHat = bigHat;
        hat->BigChickHitbox = box;
        hat->LightningLight = light;
        return hat;
    }
    // Plain pointers to scene objects, null until MakeHatBox has run.
    GameObject* bigHat = nullptr;
    GameObject* light = nullptr;
};

TEST_F(TargetHatTest, TheBoxHidesItselfAndKeepsItsDamageBetweenPeeks) {
    Load();
    TargetHat* hat = MakeHatBox();
    GameObject* box = hat->gameObject();
    Money* mon = GameObject::FindWithTag("MoneyController")->GetComponent<Money>();
    EXPECT_EQ(hat->mon.get(), mon);
    EXPECT_TRUE(box->activeSelf());
    // 0.15 s is just past the delay of 0.12 s, so the box has hidden itself by now.
    world.Seconds(0.15f);
    EXPECT_FALSE(box->activeSelf()) << "hidden 0.12 s after it was made";

    box->SetActive(true);  // first peek
    // 50 - 35 leaves 15, which must outlast the two seconds switched off and the next activation.
    hat->TakeDamageHat(35);
    EXPECT_TRUE(hat->alive);
    box->SetActive(false);
    world.Seconds(2);
    box->SetActive(true);  // next peek
    EXPECT_FLOAT_EQ(hat->health, 15) << "never refilled";
    EXPECT_FALSE(mon->finalUp);
    // The remaining 15 brings health to exactly zero, which is enough to kill the box. That one
    // hit grants the bonus, hides hat and box and lights the lightning.
    hat->TakeDamageHat(15);
    EXPECT_FALSE(hat->alive);
    EXPECT_TRUE(mon->finalUp);
    EXPECT_FALSE(bigHat->activeSelf());
    EXPECT_TRUE(light->activeSelf());
    EXPECT_FALSE(box->activeSelf());

    box->SetActive(true);
    // Reactivating the box does not revive it: health stays at 0 instead of falling to -50.
    hat->TakeDamageHat(50);
    EXPECT_FLOAT_EQ(hat->health, 0) << "a dead box takes no more damage";

    // From now on every new chicken wears the hat and is worth 200.
    Target* t = SpawnNormal();
    EXPECT_TRUE(t->hatChild->activeSelf());
    EXPECT_TRUE(t->hatDoubleCoin);
    EXPECT_EQ(t->dropBase, 200);
}

// Callers look these methods up by string, so a renamed or unregistered method still compiles and
// fails only when called. This list turns such a slip into a test failure.
TEST(ReflectedNamesTest, EveryOperationOtherSystemsCallIsReachableByName) {
    TestWorld world;  // registers the game's components
    struct Case {
        const char* type;
        std::vector<const char*> methods;
    };
    const Case cases[] = {
        {"Target",
         {"TakeDamage", "QuickDie", "speedStopDie", "TurnKeyOn", "Die", "Explode", "RagdolActive",
          "TurnOnOffRagdollKinematic", "ufoOnOff", "FixPose"}},
        {"EnemyController",
         {"IcedChicken", "IceOnOffVoid", "StopEnterElevator", "RemoveElevatorStuff", "RemoveFromE4Behind",
          "RevertSpeed", "TrainChickMode", "Launch", "StartClucking", "ExploRunnerSounds", "AboutToExplode"}},
        {"chickE1Events", {"TriggerExploEvent", "TriggerExploEvent2"}},
        {"TargetHat", {"TakeDamageHat"}},
    };
    for (const Case& c : cases) {
        const ComponentType* type = ComponentRegistry::Find(c.type);
        // Stops the test here, since the loop below reads through the pointer.
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* m : c.methods)
            EXPECT_NE(type->info->FindMethod(m), nullptr) << c.type << "." << m;
    }
    const MethodInfo* lift =
        ComponentRegistry::Find("EnemyController")->info->FindMethod("StopEnterElevator");
    // Arguments are passed as a list, so their order and kinds are part of the contract as much as
    // the name. The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(lift->params, (std::vector<FieldKind>{FieldKind::Bool, FieldKind::ObjectRef}));
    EXPECT_EQ(ComponentRegistry::Find("Target")->info->FindMethod("TakeDamage")->params,
              std::vector<FieldKind>{FieldKind::Float});
}

}  // namespace
}  // namespace pb::test
