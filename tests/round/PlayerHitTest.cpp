// Hits: what each kind of arrival costs, the hit invincibility, and the third hit that kills.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace pb::test {
namespace {

// Checks what a touch costs the player, from a single strike to the death and its fall. Most tests
// pass a collider straight to OnTriggerEnter through the fixture's Hit, so the result can be read
// before a frame runs; the last two place a chicken in the trigger volume and let physics make the
// call. Each counted hit adds a strike and starts the invincibility, during which further chickens
// are removed without cost. The hit that brings the strikes to the maximum takes the death path
// instead, which switches the volume off and pauses the game after the fall.
struct TagCase {
    const char* tag;
    const char* killed;  ///< the hit target whose QuickDie(true) is called; nullptr: nothing dies
};

class PlayerHitByTagTest : public PlayerFixture, public ::testing::WithParamInterface<TagCase> {};

TEST_P(PlayerHitByTagTest, CostsOneStrikeWithFlashSoundMarkAndKillsTheArrival) {
    const TagCase& c = GetParam();

    // A head is tested on a whole chicken: the root is made as Enemy and carries the hit target,
    // and the head is added below it.
    GameObject* root = Chicken(std::string(c.tag) == "E1Head" ? "Enemy" : c.tag);
    GameObject* touched = root;
    if (std::string(c.tag) == "E1Head") {
        // The head is a part below the chicken's root, where its hit target sits.
        touched = GameObject::Create("Head", &root->transform());
        touched->tag = "E1Head";
        // The head has a collider but no hit target, so the kill counted below can only come from
        // the player finding the one on the root.
        touched->AddComponent<BoxCollider>();
    }
    Hit(touched);

    EXPECT_EQ(player->strikes, 1);
    EXPECT_TRUE(player->cantHit);
    EXPECT_TRUE(player->invincibilityRunning());
    EXPECT_TRUE(MarkShown(0)) << "the first strike's mark";
    EXPECT_FALSE(MarkShown(1));
    // Read before any frame runs, while the trigger is still set; after a frame the animator is in
    // its Hit state instead.
    EXPECT_TRUE(player->Flash->GetTrigger("FlashTrig")) << "the red hit flash";
    EXPECT_FALSE(player->dead);
    int kills = 0;
    bool count = false;
    // The root carries one of the two doubles or, for the laser and the beak, neither, which
    // leaves the count at 0.
    if (auto* spy = root->GetComponent<TargetSpy>()) kills = spy->quickDies, count = spy->lastCount;
    if (auto* d = root->GetComponent<QuickDieCounter>()) kills = d->quickDies, count = d->lastCount;
    // Only whether a name is given matters here; the text itself is not compared.
    EXPECT_EQ(kills, c.killed ? 1 : 0);
    if (c.killed) {
        EXPECT_TRUE(count) << "the removal lowers the alive counter";
    }
    world.Frames(1);
    EXPECT_TRUE(Playing("punchPlayer"));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PlayerHitByTagTest,
                         ::testing::Values(TagCase{"Enemy", "Target"}, TagCase{"E1Head", "Target"},
                                           TagCase{"Enemy2", "TargetE2"}, TagCase{"Enemy4", "TargetE4"},
                                           TagCase{"BossLaser", nullptr}, TagCase{"BeakHitBox", nullptr}),
                         [](const ::testing::TestParamInfo<TagCase>& info) {
                             // The tag becomes part of the test's name, so tags must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(info.param.tag);
                         });

using PlayerHitTest = PlayerFixture;

TEST_F(PlayerHitTest, OtherTagsCostNothing) {
    // These objects get a collider but no hit target. They must not start the invincibility
    // either, or a coin would shield the player.
    HitBy("coinS");
    HitBy("Untagged");
    EXPECT_EQ(player->strikes, 0);
    EXPECT_FALSE(player->cantHit);
}

TEST_F(PlayerHitTest, TwoChickensOneSecondApartCostOneHitButBothDie) {
    GameObject* first = Chicken("Enemy");
    GameObject* second = Chicken("Enemy");
    Hit(first);
    // The animators need a frame to turn the trigger and the flag into the states checked next.
    world.Frames(1);
    EXPECT_EQ(player->Flash->GetCurrentStateName(), "Hit");
    EXPECT_EQ(player->CrossHairFlash->GetCurrentStateName(), "Blink") << "the invincibility shows";
    world.Seconds(1);
    Hit(second);
    EXPECT_EQ(player->strikes, 1);
    EXPECT_EQ(first->GetComponent<TargetSpy>()->quickDies, 1);
    EXPECT_EQ(second->GetComponent<TargetSpy>()->quickDies, 1)
        << "a chicken touching an invincible player still dies";

    // Adds up to about 2.9 s since the first hit. Had the second chicken restarted the timer, the
    // invincibility would last until about 4 s.
    world.Seconds(Player::kHitInvincibleSeconds - 1 - 0.1f);
    EXPECT_TRUE(player->cantHit) << "3 s after the first hit, not after the second";
    // Now about 3.1 s after the first hit, past its own end but well before a restarted timer
    // would stop.
    world.Seconds(0.2f);
    EXPECT_FALSE(player->cantHit);
    EXPECT_FALSE(player->CrossHairFlash->GetBool("CrossFlashBool"));
    // The blink needs a few frames to reach Off after its flag is cleared.
    world.Frames(8);
    EXPECT_EQ(player->CrossHairFlash->GetCurrentStateName(), "Off");
    HitBy("Enemy");
    EXPECT_EQ(player->strikes, 2);
}

TEST_F(PlayerHitTest, HealthThreeDiesOnTheThirdHitAndFalls) {
    HitBy("Enemy");
    // Each wait is just longer than the 3 s invincibility; without it the next hit would not
    // count.
    world.Seconds(3.1f);
    HitBy("Enemy4");
    world.Seconds(3.1f);
    EXPECT_EQ(player->strikes, 2);
    EXPECT_FALSE(player->dead);
    // The pose is taken before the killing hit, because the fall changes both the position and the
    // rotation.
    const Vector3 start = camera->transform().position();
    const Quaternion startRotation = camera->transform().rotation();

    HitBy("Enemy");
    EXPECT_EQ(player->strikes, 3);
    EXPECT_TRUE(MarkShown(2));
    EXPECT_TRUE(player->dead);
    // A killing hit does not leave the invincibility on; the switched-off volume is what keeps
    // further hits away.
    EXPECT_FALSE(player->cantHit);
    EXPECT_FALSE(player->triggerVolume()->enabled()) << "no further hits";
    EXPECT_TRUE(ws->delayFinalHealth) << "the win sequence waits";
    EXPECT_EQ(player->chickTargeter->transform().position(), player->deadTarget->transform().position());
    EXPECT_EQ(ChickDb(), AudioMixer::kSilentDb) << "the chickens fall silent";
    EXPECT_TRUE(player->Flash->GetTrigger("FlashFinalTrig"));
    EXPECT_FALSE(player->Flash->GetTrigger("FlashTrig")) << "no hit flash over the final flash";
    EXPECT_FALSE(player->shootButton->activeSelf());
    EXPECT_TRUE(player->playerAliveNot);

    // The fall: about a third of a second of turning and sinking, then the game pauses.
    int frames = 0;
    // The cap of 60 frames ends the loop if the pause never comes, and the range check below then
    // fails.
    while (Time::timeScale() > 0 && frames < 60) {
        world.Frames(1);
        ++frames;
    }
    // At 60 frames a second, 19 to 23 frames are about 0.32 to 0.38 s.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 23);
    // The angle is random, so the test checks its range here and then builds the expected rotation
    // from the value actually drawn.
    EXPECT_GE(player->randAngle(), -90);
    EXPECT_LE(player->randAngle(), -71);
    EXPECT_EQ(player->originPosition, start);
    EXPECT_LT(
        Vector3::Distance(camera->transform().position(), player->deadDownTarget->transform().position()),
        1e-4f);
    const Quaternion expected =
        startRotation * Quaternion::Euler(0, 0, static_cast<float>(player->randAngle()));
    EXPECT_LT(Quaternion::Angle(camera->transform().rotation(), expected), 0.01f)
        << "rolled about the view axis";
    EXPECT_TRUE(Playing("flatline"));
    EXPECT_EQ(player->Flash->GetCurrentStateName(), "Final") << "the final flash holds while paused";
}

TEST_F(PlayerHitTest, AChickenEnteringTheTriggerVolumeIsAHit) {
    GameObject* c = Chicken("Enemy");
    // Physics reports a trigger only when a rigidbody is involved, and a kinematic one stays where
    // the test puts it instead of falling.
    auto* body = c->AddComponent<Rigidbody>();
    body->isKinematic = true;
    const BoxCollider* volume = player->triggerVolume();
    // The volume's centre is given in the camera's own space, so it must be turned into a world
    // position first.
    c->transform().SetPosition(camera->transform().TransformPoint(volume->center));
    world.Frames(3);
    EXPECT_EQ(player->strikes, 1);
    EXPECT_EQ(c->GetComponent<TargetSpy>()->quickDies, 1);
}

// Mend: the body and the head of one chicken enter in the same physics step at the last strike.
// The death switches the volume off and clears `cantHit`, but the step's second callback still
// comes: it must not count a fourth strike (which would also make the revived player unkillable).
TEST_F(PlayerHitTest, TwoCollidersOfOneChickenInOneStepStartOneDeath) {
    // Leaves the player at two strikes of three, so whichever collider is reported first kills.
    TakeHitsUntilOneLeft();
    GameObject* c = Chicken("Enemy");
    c->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* head = GameObject::Create("Head", &c->transform());
    head->tag = "E1Head";
    // The head sits above the root so that body and head are two separate colliders of one
    // chicken.
    head->transform().SetLocalPosition({0, 0.6f, 0.2f});
    head->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    // Lowering the root by 0.3 puts the body's origin 0.3 below the volume's centre and the head,
    // 0.6 higher, 0.3 above it, so both are inside from the first step.
    c->transform().SetPosition(camera->transform().TransformPoint(player->triggerVolume()->center) -
                               Vector3{0, 0.3f, 0});
    world.Frames(3);
    EXPECT_TRUE(player->dead);
    // The strikes must stop at 3. A counted second callback would make them 4, past the maximum,
    // and show the mark checked next.
    EXPECT_EQ(player->strikes, player->maxHealth);
    EXPECT_FALSE(MarkShown(3));
    EXPECT_EQ(c->GetComponent<TargetSpy>()->quickDies, 2) << "both colliders still remove the chicken";
}

}  // namespace
}  // namespace pb::test
