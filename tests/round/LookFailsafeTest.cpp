// The look check of the first round: 5 s of game time with the view marker inside the target.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "round/lookUpFailsafeScript.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

// Checks the look timer by calling the target's trigger callbacks directly and then letting game
// time run, so no real overlap is needed. SetUp builds the target, a box tagged "mf" and a box
// given no tag, and runs one frame before a test sends its first enter. Time adds up only while
// the tagged box is inside and active.
class LookFailsafeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* target = GameObject::Create("LookTarget");
        target->transform().SetPosition({0, 0, 200});
        look = target->AddComponent<lookUpFailsafeScript>();
        GameObject* m = GameObject::Create("ViewMarker");
        m->tag = "mf";
        m->transform().SetPosition({0, 0, -200});
        marker = m->AddComponent<BoxCollider>();
        GameObject* o = GameObject::Create("Other");
        other = o->AddComponent<BoxCollider>();
        world.Frames(1);
    }

    TestWorld world;
    lookUpFailsafeScript* look = nullptr;
    BoxCollider* marker = nullptr;
    BoxCollider* other = nullptr;
};

TEST_F(LookFailsafeTest, FiveSecondsInsideConfirmTheAim) {
    look->OnTriggerEnter(*other);
    world.Seconds(6);
    EXPECT_FALSE(look->playerLookIsOk) << "only the view marker counts";
    look->OnTriggerEnter(*marker);
    // 4.9 s and then 0.2 s more bracket the 5 s limit: still unconfirmed at 4.9, confirmed by 5.1.
    world.Seconds(4.9f);
    EXPECT_FALSE(look->playerLookIsOk);
    world.Seconds(0.2f);
    EXPECT_TRUE(look->playerLookIsOk);
}

TEST_F(LookFailsafeTest, LeavingStopsTheCountWithoutResettingIt) {
    look->OnTriggerEnter(*marker);
    world.Seconds(3);
    look->OnTriggerExit(*marker);
    world.Seconds(10);
    EXPECT_FALSE(look->playerLookIsOk);
    // 5 - 3 = 2 s are left, untouched by the 10 s outside; 1.9 s and 0.2 s then bracket that rest.
    EXPECT_NEAR(look->countdown, 2, 0.05f);
    look->OnTriggerEnter(*marker);
    world.Seconds(1.9f);
    EXPECT_FALSE(look->playerLookIsOk);
    world.Seconds(0.2f);
    EXPECT_TRUE(look->playerLookIsOk) << "3 s + 2 s";
}

TEST_F(LookFailsafeTest, AMarkerSwitchedOffInsideCountsAsLeaving) {
    look->OnTriggerEnter(*marker);
    world.Seconds(1);
    // Without an exit call the timer has to notice the inactive marker itself, or 1 + 10 s would
    // confirm the aim.
    marker->gameObject()->SetActive(false);  // no exit is sent for this
    world.Seconds(10);
    EXPECT_FALSE(look->playerLookIsOk);
}

}  // namespace
}  // namespace pb::test
