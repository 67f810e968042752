// The running chicken's ragdoll, switched on the way a killing hit does it, on a plain floor: the
// death kick pops it up a little (or it just collapses after a grenade), it lands, and it comes to
// rest in one piece near where it died, while the chicken's own root stays put. The bodies' masses
// set how far the kick carries: a hop and a flop, never a launch into the air. And a killed chicken's
// corpse is put to rest once it has stopped, and lies so until it sinks away.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ChickenRig.h"
#include "ChickenWorld.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "round/Player.h"

namespace pb::test {
namespace {

struct KickCase {
    const char* name;
    float kick;     ///< newtons on the body bone for one step (0: killed by a grenade)
    float minRise;  ///< metres the body must rise at least
    float maxRise;  ///< and at most
};

/// Highest the body bone may come, metres above the floor (a chicken is about 1 m tall).
constexpr float kHighestBody = 1.2f;
/// Farthest the corpse may come to rest from where it died, metres along the floor.
constexpr float kFarthestRest = 2.5f;

void PrintTo(const KickCase& c, std::ostream* os) {
    *os << c.name << " (" << c.kick << " N)";
}

class ChickenRagdoll : public ChickenRig, public ::testing::WithParamInterface<KickCase> {
  protected:
    void SetUp() override {
        ChickenRig::SetUp();
        if (HasFatalFailure()) return;
        GameObject* ground = GameObject::Create("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        box->center = {0, -0.5f, 0};
        box->size = {40, 1, 40};
        Activate();
        world.Frames(3);  // a few animated frames, so the ragdoll starts from a running pose
        for (Rigidbody* b : chicken->GetComponentsInChildren<Rigidbody>())
            if (b != chicken->GetComponent<Rigidbody>()) bodies.push_back(b);
        ASSERT_FALSE(bodies.empty());
        for (Rigidbody* b : bodies)
            restLocal.push_back(b->transform().localPosition());
    }

    /// What a killing hit does to the body: the capsules and ragdoll bodies take over, the animated
    /// rig, the agent and the root's own colliders let go, and the body bone gets its kick.
    void SwitchOn(float kick) {
        for (CapsuleCollider* c : chicken->GetComponentsInChildren<CapsuleCollider>(true))
            if (c->attachedRigidbody() != chicken->GetComponent<Rigidbody>()) c->SetEnabled(true);
        for (Rigidbody* b : bodies) {
            b->detectCollisions = true;
            b->isKinematic = false;
        }
        chicken->GetComponentInChildren<Animator>()->SetEnabled(false);
        chicken->GetComponent<NavMeshAgent>()->SetEnabled(false);
        auto* root = chicken->GetComponent<Rigidbody>();
        root->detectCollisions = false;
        root->isKinematic = false;
        for (const char* field : {"boxColliderParent", "boxColliderChild"})
            if (auto* c = dynamic_cast<Collider*>(ComponentField(*target, field))) c->SetEnabled(false);
        if (kick > 0) bodies[0]->AddForce(chicken->transform().up() * kick);
    }

    /// How far each jointed bone has come off the point where it hangs on its parent bone.
    float WorstJointGap() const {
        float worst = 0;
        for (std::size_t i = 1; i < bodies.size(); ++i) {
            const Transform& bone = bodies[i]->transform();
            const Vector3 socket = bone.parent()->TransformPoint(restLocal[i]);
            worst = std::max(worst, (bone.position() - socket).magnitude());
        }
        return worst;
    }

    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> restLocal;
};

TEST_P(ChickenRagdoll, IsFlungLandsAndSettlesInOnePiece) {
    const KickCase& c = GetParam();
    const Vector3 rootStart = chicken->transform().position();
    const Vector3 bodyStart = bodies[0]->transform().position();
    SwitchOn(c.kick);

    float highest = bodyStart.y, worstGap = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        world.Frames(1);
        highest = std::max(highest, bodies[0]->transform().position().y);
        worstGap = std::max(worstGap, WorstJointGap());
    }
    EXPECT_GE(highest - bodyStart.y, c.minRise);
    EXPECT_LE(highest - bodyStart.y, c.maxRise);
    EXPECT_LT(highest, kHighestBody) << "launched, not knocked over";
    EXPECT_LT(worstGap, 0.12f) << "a joint let go";

    for (Rigidbody* b : bodies) {
        SCOPED_TRACE(b->gameObject()->Path());
        const Vector3 p = b->transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, -0.05f) << "through the floor";
        EXPECT_LT(p.y, 0.8f) << "not lying down";
        EXPECT_LT(b->velocity.magnitude(), 0.3f) << "still moving after 6 s";
        Vector3 drift = p - bodyStart;
        drift.y = 0;
        EXPECT_LT(drift.magnitude(), kFarthestRest) << "flew off";
    }
    // The root's own body lets go without collisions; it must not fall away under the corpse.
    EXPECT_LT((chicken->transform().position() - rootStart).magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Kicks, ChickenRagdoll,
                         ::testing::Values(KickCase{"Grenade", 0, 0, 0.25f},
                                           KickCase{"SoftestKick", 2500, 0.1f, 0.4f},
                                           KickCase{"HardestKick", 3949, 0.25f, 0.62f}),
                         [](const auto& info) { return std::string(info.param.name); });

using CorpseRest = ChickenWorld;

TEST_F(CorpseRest, AKilledChickensBodiesRestTogetherUntilItSinks) {
    Load();
    Target* t = SpawnNormal();
    world.Frames(20);
    t->grenDead = true;  // no kick: this test chicken's light body would be thrown out of sight
    t->TakeDamage(1000);
    ASSERT_FALSE(t->alive);
    auto allAsleep = [t] {
        for (const auto& b : t->rbc)
            if (b && !b->IsSleeping()) return false;
        return true;
    };
    const double rested = Until(allAsleep, 6.0);
    EXPECT_GT(rested, 0.5) << "put to rest before it had come down";
    EXPECT_LT(rested, 5.0) << "still in the solver long after it stopped";

    std::vector<Vector3> lying;
    for (const auto& b : t->rbc)
        lying.push_back(b->transform().position());
    Until([t] { return t->goingDownDead; }, 6.0);
    ASSERT_TRUE(t->goingDownDead) << "the corpse sinks on time";
    for (std::size_t i = 0; i < lying.size(); ++i)
        EXPECT_EQ(t->rbc[i]->transform().position(), lying[i]) << "moved while at rest";
    Until([t] { return !t->gameObject()->activeSelf(); }, 1.0);
    EXPECT_FALSE(t->gameObject()->activeSelf()) << "gone back to the pool";
}

}  // namespace
}  // namespace pb::test
