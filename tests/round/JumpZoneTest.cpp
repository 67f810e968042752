// A jump zone lets one jumper through at a time: it switches off for 5 s when one enters.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "round/JumpZone.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

TEST(JumpZoneTest, SwitchesOffForFiveSecondsWhenAJumperEnters) {
    test::TestWorld world;
    GameObject* zoneObj = GameObject::Create("Zone");
    auto* box = zoneObj->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    zoneObj->AddComponent<JumpZone>()->nextHeight = 3;

    // The tag doubles as the object's name. The body is kinematic, so a visitor stays exactly
    // where the test puts it and only the test moves it in or out of the zone.
    auto makeVisitor = [](const char* tag, const Vector3& at) {
        GameObject* g = GameObject::Create(tag);
        g->tag = tag;
        g->transform().SetPosition(at);
        g->AddComponent<SphereCollider>()->radius = 0.3f;
        g->AddComponent<Rigidbody>()->isKinematic = true;
        return g;
    };
    GameObject* runner = makeVisitor("Enemy", {0, 0, 0});
    world.Frames(5);
    EXPECT_TRUE(box->enabled()) << "only jumpers switch the zone off";
    // Takes the runner out of play, so the jumper is the only visitor in the next check.
    runner->SetActive(false);

    GameObject* jumper = makeVisitor("Enemy2", {0, 0, 0});
    world.Frames(5);
    EXPECT_FALSE(box->enabled());
    // Moves the jumper clear of the 2 m box, so it cannot set the zone off again once the box is
    // back on.
    jumper->transform().SetPosition({10, 0, 0});
    // The 5 s began within the last five frames. Another 4.8 s stays just short of them, and the
    // 0.3 s after that brings the total to at least 5.1 s.
    world.Seconds(4.8f);
    EXPECT_FALSE(box->enabled());
    world.Seconds(0.3f);
    EXPECT_TRUE(box->enabled()) << "back on after 5 s";
}

}  // namespace
}  // namespace pb
