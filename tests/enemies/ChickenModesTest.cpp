// The running chicken's special movement modes, with a bare lift zone (no platform: the chicken's
// side of the lift is tested here, the lift itself in LiftTest), a bare big chicken, the saucer it
// lets go of, and the train jump.
#include <gtest/gtest.h>

#include <cmath>

#include "ChickenWorld.h"
#include "enemies/Enemy3Controller.h"
#include "enemies/Enemy4Controller.h"
#include "enemies/elevatorTargetZoneScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "round/ObjectPooler.h"
#include "round/WaveSpawner.h"

namespace pb::test {
namespace {

// Puts chickens into a special movement mode and checks that the mode ends properly, whether by
// its normal course, a timeout, a death or a removal. Fixtures build on one another: a shared base
// makes lift zones, and its subclasses add a big chicken to follow or a train chicken ready to
// jump. Chickens are reused after death, so a link to a lift, big chicken or saucer has to be cut
// on both sides, or it would reach into the next life. Ice cuts across the modes: a frozen
// chicken's agent stays at speed 0 even when its mode ends, and the right pace returns with the
// thaw.
bool Queued(const elevatorTargetZoneScript& zone, const GameObject* chicken) {
    // Looks for the object itself, not its tag or name. A pooled chicken in a later life is still
    // the same object, so an entry left over from an earlier ride is found as well.
    for (const auto& g : zone.chicks)
        if (g.get() == chicken) return true;
    return false;
}

class ChickenModesTest : public ChickenWorld {
  protected:
    WaveSpawner* Round() { return GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>(); }
    NavMeshAgent* Agent(Target* t) { return t->GetComponent<NavMeshAgent>(); }
    // The zone gets no platform or collider here, so chickens do not enter it by themselves. The
    // tests add them to chicks and call StopEnterElevator by hand, which lets them choose the
    // exact stage of the ride.
    elevatorTargetZoneScript* MakeLift() {
        GameObject* lift = GameObject::Create("LiftZone");
        lift->transform().SetPosition({5, 0, 8});
        return lift->AddComponent<elevatorTargetZoneScript>();
    }
};

// --- Lift mode ---------------------------------------------------------------------------------------

TEST_F(ChickenModesTest, ALiftChickenRunsToItsMarkerAndWaitsThere) {
    Load();
    GameObject* marker = GameObject::Create("Lift2Marker");
    // The tag ends in the same number as the chicken's lift mode, and that is how the chicken
    // finds its marker. Marker and mode must both be there before Spawn, because the target is
    // chosen on activation.
    marker->tag = "elev2";
    GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
    auto* t = chicken->GetComponent<Target>();
    t->exploChickChance = -1;
    t->ec->elevatorModeNum = 2;
    Spawn();
    EXPECT_EQ(t->ec->target.get(), marker);

    elevatorTargetZoneScript* zone = MakeLift();
    // With true, the chicken is taken over by the lift: it is registered and waiting, its agent
    // goes off and the 24 s failsafe starts. With false, further down, the same method undoes this
    // and gives it back its normal target.
    t->ec->StopEnterElevator(true, zone->gameObject());
    EXPECT_TRUE(t->ec->elevatorModeRegistered);
    EXPECT_TRUE(t->ec->elevatorModeWaiting);
    EXPECT_TRUE(t->ec->elevFailsafe);
    EXPECT_FLOAT_EQ(t->ec->elevFailsafeTimer, 24);
    EXPECT_FALSE(Agent(t)->enabled()) << "the lift moves it now";
    EXPECT_EQ(t->ec->elevatorObj.get(), zone->gameObject());

    // The lift carries it up and lets it go at the top.
    chicken->transform().SetParent(&zone->transform());
    t->ec->StopEnterElevator(false, zone->gameObject());
    EXPECT_EQ(chicken->transform().parent(), nullptr);
    EXPECT_EQ(t->ec->target->name, "ChickTarget");
    EXPECT_TRUE(Agent(t)->enabled());
    EXPECT_EQ(t->ec->elevatorModeNum, 0);
    EXPECT_FALSE(t->ec->elevatorModeRegistered || t->ec->elevatorModeWaiting);
    EXPECT_FALSE(t->ec->elevFailsafe) << "a ride that ends normally ends its failsafe";
    // Puts the chicken on the ground beside the lift's position and runs 25 s, just longer than
    // the failsafe. A timer left running would fire at 24 s and set it at a height of about 5,
    // well above the limit of 1.
    chicken->transform().SetPosition({5, 0, 8});
    world.Seconds(25);
    EXPECT_LT(chicken->transform().position().y, 1.0f) << "no late failsafe lifts it to the upper floor";
}

TEST_F(ChickenModesTest, TheLiftFailsafeSendsTheChickenOnAfterTwentyFourSeconds) {
    struct Case {
        bool entered;
        bool inside;  // what the lift zone is told
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.entered);
        Load();
        elevatorTargetZoneScript* zone = MakeLift();
        Target* t = SpawnNormal({5, 0, 9});
        t->ec->elevatorModeNum = 1;
        // The chicken must be in the zone's list beforehand, as its disappearance from there is
        // how the test sees that the lift was told.
        zone->chicks.emplace_back(t->gameObject());
        t->ec->StopEnterElevator(true, zone->gameObject());
        t->ec->elevatorModeEntered = c.entered;
        // The two waits end at 23.9 s and 24.1 s, one before and one after the failsafe is due, so
        // the test fails for a timer that fires early as well as for one that fires late.
        world.Seconds(23.9f);
        EXPECT_TRUE(Queued(*zone, t->gameObject()));
        world.Seconds(0.2f);
        EXPECT_FALSE(Queued(*zone, t->gameObject())) << "the lift is told to let it go";
        EXPECT_EQ(zone->doOnce, c.inside) << "from the platform, the platform's ride ends";
        // Accepts heights from 4.45 to 5.65. The margin allows for the agent settling on the
        // floor, yet a chicken left on the ground at 0 still fails.
        EXPECT_NEAR(t->transform().position().y, 5.05f, 0.6f)
            << "put on the upper floor (the agent then snaps it)";
        EXPECT_FALSE(t->ec->elevFailsafe);
        EXPECT_FALSE(t->ec->elevatorModeEntered);
        EXPECT_EQ(t->ec->elevatorModeNum, 0);
    }
}

TEST_F(ChickenModesTest, AChickenKilledInALiftIsSentOutAndItsLiftModeEnds) {
    struct Case {
        bool entered, waiting;
        int calls;
        bool inside;
    };
    // Having entered decides whether the platform's ride is ended, and waiting alone is enough to
    // be taken off the list. In the last row neither is set, so the lift is not told at all, even
    // though the chicken still holds a reference to it.
    const Case cases[] = {{true, true, 1, true}, {false, true, 1, false}, {false, false, 0, false}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entered << c.waiting);
        elevatorTargetZoneScript* zone = MakeLift();
        Target* t = SpawnNormal();
        zone->chicks.emplace_back(t->gameObject());
        t->ec->elevatorModeNum = 3;
        // The ride's fields are written directly instead of through StopEnterElevator, which would
        // set several of them together and so rule out the last row's combination.
        t->ec->elevatorObj = zone->gameObject();
        t->ec->elevatorModeEntered = c.entered;
        t->ec->elevatorModeWaiting = c.waiting;
        t->ec->elevFailsafe = true;
        t->ec->elevFailsafeTimer = 10;
        t->TakeDamage(50);
        // Calls are not counted directly: the entry is gone after one call and still there after
        // none.
        EXPECT_EQ(Queued(*zone, t->gameObject()), c.calls == 0);
        EXPECT_EQ(zone->doOnce, c.inside);
        EXPECT_EQ(t->ec->elevatorModeNum, 0);
        EXPECT_FALSE(t->ec->elevFailsafe);
        t->QuickDie(true);
    }
}

TEST_F(ChickenModesTest, AChickenFrozenInALiftStaysFrozenWhenTheLiftLetsItGo) {
    Load();
    Round()->runSpeed = 2.1f;
    elevatorTargetZoneScript* zone = MakeLift();
    Target* t = SpawnNormal();
    t->ec->elevatorModeNum = 1;
    t->ec->StopEnterElevator(true, zone->gameObject());
    t->ec->IcedChicken();
    // Leaving the lift switches the agent back on, which could also set it running. The ice has
    // the longer claim, so the speed must stay 0 here and become 2.1 when the 5 s of ice are over.
    t->ec->RemoveElevatorStuff();
    EXPECT_TRUE(Agent(t)->enabled());
    EXPECT_FLOAT_EQ(Agent(t)->speed, 0) << "the ice holds it";
    world.Seconds(5.1f);
    EXPECT_FLOAT_EQ(Agent(t)->speed, 2.1f);
}

TEST_F(ChickenModesTest, ALiftRideDoesNotOutliveItsLife) {
    Load();
    elevatorTargetZoneScript* zone = MakeLift();
    Target* t = SpawnNormal();
    t->ec->elevatorModeNum = 4;
    zone->chicks.emplace_back(t->gameObject());
    t->ec->StopEnterElevator(true, zone->gameObject());
    t->ec->elevatorModeEntered = true;
    // The chicken is removed in the middle of a ride, with four ties to the lift in place: the
    // list entry, the parent, the mode fields and the running failsafe. Removal has to cut them
    // together, since the same object starts the next life.
    t->transform().SetParent(&zone->transform());  // riding it
    world.Seconds(1);
    t->QuickDie(true);
    EXPECT_FALSE(Queued(*zone, t->gameObject()))
        << "the lift forgets it: the pool hands the object out again";
    EXPECT_TRUE(zone->doOnce) << "its ride ends";
    // Sets the signal back by hand, so that finding it true at the end could come from nothing but
    // the old failsafe firing in the new life. The 25 s wait covers its full 24 s.
    zone->doOnce = false;
    EXPECT_FALSE(t->ec->elevFailsafe);
    EXPECT_FALSE(t->ec->elevatorModeEntered);
    EXPECT_FALSE(t->ec->elevatorModeRegistered || t->ec->elevatorModeWaiting);
    EXPECT_EQ(t->ec->elevatorModeNum, 0);
    EXPECT_EQ(t->transform().parent(), nullptr) << "back in the pool, not on the lift";
    t->gameObject()->SetActive(true);
    EXPECT_EQ(t->ec->target->name, "ChickTarget") << "runs for the player, not for the old lift";
    const float z0 = t->transform().position().z;
    world.Seconds(25);
    EXPECT_FALSE(zone->doOnce) << "the next life is not pulled back to the old lift";
    EXPECT_LT(t->transform().position().z, z0 - 1) << "it steers again";
}

// --- Following a big chicken ------------------------------------------------------------------------

class FollowingTest : public ChickenModesTest {
  protected:
    /// A bare big chicken (no model, no agent) walking at 1.5 m/s, with its blocker trigger round `at`.
    Enemy4Controller* MakeBigChicken(const Vector3& at) {
        GameObject* big = GameObject::Create("BigChicken");
        big->transform().SetPosition(at);
        auto* body = big->AddComponent<Rigidbody>();
        // A kinematic body is not moved by gravity or contacts, so the blocker stays where the
        // test puts it.
        body->isKinematic = true;
        auto* e4 = big->AddComponent<Enemy4Controller>();
        e4->speed = 1.5f;
        GameObject* blocker = GameObject::Create("Blocker", &big->transform());
        blocker->tag = "e1block";
        auto* box = blocker->AddComponent<BoxCollider>();
        box->isTrigger = true;
        // The box reaches 2 units from its centre in x and z, so a chicken at {0.5, 0, 12.5} is
        // inside a blocker centred at {0, 0, 12}.
        box->size = {4, 3, 4};
        return e4;
    }
    // Ends the following by moving the big chicken, not the follower, so the follower's own
    // position and agent are left alone. The frames are needed for physics to notice that the two
    // no longer overlap.
    void Away(Enemy4Controller* big) {
        big->transform().SetPosition({30, 0, -30});
        world.Frames(3);
    }
};

TEST_F(FollowingTest, AChickenInABlockerFollowsAtTheBigChickensPaceAndRunsOnWhenOut) {
    Load();
    Round()->runSpeed = 2.2f;
    Target* t = SpawnNormal({0, 0, 12});
    Enemy4Controller* big = MakeBigChicken({0, 0, 12});
    // An overlap is reported while physics steps, so the chicken starts to follow within these
    // frames and not at the moment the blocker is made.
    world.Frames(3);
    ASSERT_TRUE(t->ec->behindE4);
    EXPECT_EQ(t->ec->e4BehindObj.get(), big->gameObject());
    EXPECT_FLOAT_EQ(Agent(t)->speed, 2.0f) << "the big chicken's 1.5 + 0.5";
    ASSERT_EQ(big->e1Behind.size(), 1u) << "listed once, however many of its colliders entered";
    EXPECT_EQ(big->e1Behind[0].get(), t->gameObject());

    Away(big);
    // The link has two ends, a flag on the chicken and an entry in the big chicken's list, and
    // leaving must clear both. The pace goes back to the round's 2.2, as 2.0 belonged to the
    // following.
    EXPECT_FALSE(t->ec->behindE4);
    EXPECT_TRUE(big->e1Behind.empty());
    EXPECT_FLOAT_EQ(Agent(t)->speed, 2.2f);
}

TEST_F(FollowingTest, AChickenThatLeavesWhileFrozenWaitsForTheIceThenRunsAtTheRunSpeed) {
    Load();
    Round()->runSpeed = 2.2f;
    Target* t = SpawnNormal({0, 0, 12});
    Enemy4Controller* big = MakeBigChicken({0, 0, 12});
    world.Frames(3);
    ASSERT_TRUE(t->ec->behindE4);
    t->ec->IcedChicken();
    // The chicken was frozen while following at 2.0, so restoring the speed from before the freeze
    // would be wrong once the big chicken has gone. The list entry goes at once, while
    // behindE4ButInIce holds over the change of pace until the thaw.
    Away(big);
    EXPECT_TRUE(t->ec->behindE4ButInIce);
    EXPECT_TRUE(big->e1Behind.empty());
    EXPECT_FLOAT_EQ(Agent(t)->speed, 0) << "still frozen";
    world.Seconds(5.1f);
    EXPECT_FALSE(t->ec->iceCubeOnOff);
    EXPECT_FALSE(t->ec->behindE4);
    EXPECT_FALSE(t->ec->behindE4ButInIce);
    EXPECT_FLOAT_EQ(Agent(t)->speed, 2.2f) << "the run speed, not the big chicken's pace";
}

TEST_F(FollowingTest, AFrozenChickenIgnoresABlockerAndADeadOneLeavesTheList) {
    Load();
    Target* frozen = SpawnNormal({0, 0, 12});
    // The ice comes before the blocker is made, so the overlap begins while the chicken is frozen.
    // It must not join the list then, which is why the later count of 1 stands for the second
    // chicken alone.
    frozen->ec->IcedChicken();
    Enemy4Controller* big = MakeBigChicken({0, 0, 12});
    world.Frames(3);
    EXPECT_FALSE(frozen->ec->behindE4);
    EXPECT_TRUE(big->e1Behind.empty());

    Target* shot = SpawnNormal({0.5f, 0, 12.5f});
    world.Frames(3);
    ASSERT_EQ(big->e1Behind.size(), 1u);
    // The checks follow without another frame, so the death itself has to take the chicken off the
    // list and cannot leave that to physics reporting an exit.
    shot->TakeDamage(50);
    EXPECT_TRUE(big->e1Behind.empty());
    EXPECT_FALSE(shot->ec->behindE4);
    EXPECT_EQ(shot->ec->e4BehindObj.get(), nullptr);

    // The big chicken's crash sets the followers' speed back; a frozen one stays put until it thaws.
    Round()->runSpeed = 2.4f;
    // The run speed was changed after the freeze, so the 2.4 seen after the thaw cannot be the
    // pace from before the ice. Reverting the speed of a frozen chicken must take effect later
    // without waking the agent now.
    frozen->ec->RevertSpeed();
    EXPECT_FLOAT_EQ(Agent(frozen)->speed, 0);
    world.Seconds(5.1f);
    EXPECT_FLOAT_EQ(Agent(frozen)->speed, 2.4f);
}

// --- The saucer --------------------------------------------------------------------------------------

TEST_F(ChickenModesTest, ADeadOrRemovedChickenReleasesItsSaucer) {
    Load();
    for (bool shot : {true, false}) {
        SCOPED_TRACE(shot);
        GameObject* saucerObj = GameObject::Create("Saucer");
        auto* saucer = saucerObj->AddComponent<Enemy3Controller>();
        saucer->following = true;
        Target* t = SpawnNormal();
        // The tie between saucer and chicken is set by hand on both sides. The chicken's end has
        // to clear the saucer's following flag as well as its own fields, and to make itself
        // unavailable so that no saucer picks it again.
        t->ufo = saucerObj;
        t->ufoTargeted = true;
        t->ufoOnOff(true);
        if (shot)
            t->TakeDamage(50);
        else
            t->QuickDie(true);
        EXPECT_FALSE(saucer->following);
        EXPECT_FALSE(t->ufoTargeted);
        EXPECT_FALSE(t->beamed);
        EXPECT_FALSE(t->ufoTargetReady);
    }
}

// --- The train jump ----------------------------------------------------------------------------------

TEST(LaunchVelocityTest, KnownJumps) {
    struct Case {
        Vector3 from, to;
        float angle;
        Vector3 expected;
    };
    // This is the horizontal speed of a throw that meets the target: sqrt(490.5 / 15) = 5.718.
    // Covering 10 units takes 1.749 s, in which the chicken rises 10 and gravity takes 15, so it
    // ends 5 below its start, as wanted.
    const float v45 = std::sqrt(0.5f * 9.81f * 100 / (5 + 10));  // d 10, drop 5, tan 45° = 1
    // The same rule for d 8, drop 2 and 30°: sqrt(313.92 / 6.619) is about 6.89. The factor
    // 0.017453292 turns degrees into radians, which std::tan expects.
    const float v30 = std::sqrt(0.5f * 9.81f * 64 / (2 + 8 * std::tan(30 * 0.017453292f)));
    const Case cases[] = {
        {{0, 5, 0}, {0, 0, 10}, 45, {0, v45, v45}},              // straight ahead
        {{0, 5, 0}, {10, 0, 0}, 45, {v45, v45, 0}},              // to the right: turned +90°
        {{0, 5, 0}, {-10, 0, 0}, 45, {-v45, v45, 0}},            // to the left: turned -90°
        {{1, 2, 1}, {1, 0, 9}, 30, {0, v30 * 0.5773503f, v30}},  // v/cos·sin = v·tan, v/cos·cos = v
    };
    for (const Case& c : cases) {
        Vector3 v;
        ASSERT_TRUE(EnemyController::LaunchVelocity(c.from, c.to, 9.81f, c.angle, v));
        EXPECT_NEAR(v.x, c.expected.x, 1e-3);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3);
    }
    EXPECT_NEAR(v45, 5.7184f, 1e-3);
    // The odd values make a write to the output visible: a refused jump must leave the caller's
    // vector as it was. In the first case the divisor is 1 * tan 10° - 10, which is negative, so
    // the square root has no real result.
    Vector3 untouched{7, 7, 7};
    EXPECT_FALSE(EnemyController::LaunchVelocity({0, 0, 0}, {0, 10, 1}, 9.81f, 10, untouched))
        << "out of reach";
    EXPECT_FALSE(EnemyController::LaunchVelocity({0, 1, 0}, {0, 0, 0}, 9.81f, 45, untouched))
        << "no distance";
    // With start and target the same, the formula would be 0 / 0, so this must be refused before a
    // NaN can reach a rigidbody.
    EXPECT_FALSE(EnemyController::LaunchVelocity({0, 0, 0}, {0, 0, 0}, 9.81f, 45, untouched));
    EXPECT_FLOAT_EQ(untouched.x, 7);
}

class TrainTest : public ChickenModesTest {
  protected:
    // Mode, landing point and position are set while the chicken is inactive, and TrainChickMode
    // starts the wait for the jump after activation. Train chickens roll 40, which is above the
    // chance of -1, so none made here is an exploding runner.
    Target* TrainChicken(const Vector3& from, const Vector3& landing) {
        GameObject* point = GameObject::Create("Landing");
        point->transform().SetPosition(landing);
        GameObject* chicken = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
        auto* t = chicken->GetComponent<Target>();
        t->exploChickChance = -1;
        t->ec->trainMode = true;
        t->ec->jumpPoint = point;
        chicken->transform().SetPosition(from);
        chicken->SetActive(true);
        t->ec->TrainChickMode();
        return t;
    }
};

TEST_F(TrainTest, ATrainChickenJumpsToItsLandingPointAndRunsOn) {
    Load();
    Round()->runSpeed = 2.3f;
    Target* t = TrainChicken({0, 5, 10}, {0, 0, 20});
    EXPECT_FALSE(t->shadow->activeSelf());
    EXPECT_FALSE(t->warnOnce);
    const double t0 = world.engine().clock().time;
    // The body stops being kinematic at the launch, and the velocity is read in that same frame,
    // before gravity has had time to change it noticeably.
    Until([&] { return !t->rb->isKinematic; }, 2);
    EXPECT_NEAR(world.engine().clock().time - t0, 1.2, 1.5 / 60);
    Vector3 v;
    ASSERT_TRUE(
        EnemyController::LaunchVelocity({0, 5, 10}, {0, 0, 20}, Physics::gravity().magnitude(), 40, v));
    EXPECT_NEAR(t->rb->velocity.y, v.y, 1e-3) << "impulse: velocity x mass";
    EXPECT_NEAR(t->rb->velocity.z, v.z, 1e-3);
    // Rotation is locked for the flight so that the chicken does not tumble, and unlocked again on
    // landing. The agent is off meanwhile, because it would steer the same body that physics is
    // moving.
    EXPECT_EQ(t->rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(Agent(t)->enabled());

    const double launched = world.engine().clock().time;
    Until([&] { return !t->ec->trainMode; }, 3);
    // Landing is due 1.1 s after the launch, which makes it 2.3 s after the start of train mode.
    // Body, constraints, agent, shadow and pace all have to be back to normal in the frame where
    // trainMode ends.
    EXPECT_NEAR(world.engine().clock().time - launched, 1.1, 1.5 / 60);
    EXPECT_TRUE(t->shadow->activeSelf());
    EXPECT_TRUE(t->rb->isKinematic);
    EXPECT_EQ(t->rb->constraints, RigidbodyConstraints::None);
    EXPECT_TRUE(Agent(t)->enabled());
    EXPECT_FLOAT_EQ(Agent(t)->speed, 2.3f);
    EXPECT_TRUE(t->rbc[0]->isKinematic);
}

TEST_F(TrainTest, AJumpWithNoFiniteSpeedIsSkippedAndLoggedOnce) {
    Load();
    // The target is 10 units up and 0.5 away, where a 40° line rises just 0.42. The divisor is
    // about -9.58, so there is no real launch speed.
    Target* t = TrainChicken({0, 0, 10}, {0, 10, 10.5f});  // far too high for 40°
    world.Seconds(1.25f);
    ASSERT_FALSE(t->rb->isKinematic) << "the jump was due";
    EXPECT_FLOAT_EQ(t->rb->velocity.magnitude(), 0) << "no impulse";
    // A second launch with the same impossible target would log again if the message were not held
    // back, so the count of 1 below covers both attempts.
    t->ec->Launch();
    int lines = 0;
    for (const std::string& line : world.TakeLog())
        if (line.find("no finite launch speed") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(TrainTest, AChickenFrozenInFlightLandsWhenTheIceBreaks) {
    Load();
    Round()->runSpeed = 2.3f;
    Target* t = TrainChicken({0, 3, 10}, {0, 0, 16});
    world.Seconds(1.3f);
    t->ec->IcedChicken();
    // The launch was at 1.2 s and the ice came at 1.3 s, so the landing due at 2.3 s falls inside
    // the freeze. At 2.5 s it must have been put off, with needTrainRemoveIce set, and the thaw at
    // 6.3 s then carries it out.
    world.Seconds(1.2f);
    EXPECT_TRUE(t->ec->needTrainRemoveIce);
    EXPECT_TRUE(t->ec->trainMode);
    world.Seconds(4.0f);
    EXPECT_FALSE(t->ec->trainMode) << "landed as the ice broke";
    EXPECT_FALSE(t->ec->needTrainRemoveIce);
    EXPECT_TRUE(t->rb->isKinematic);
    EXPECT_NEAR(t->transform().position().y, 2.05f, 2.1f);
    EXPECT_FLOAT_EQ(t->ec->speed, 2.3f) << "it runs on at the run speed";
    EXPECT_FLOAT_EQ(Agent(t)->speed, 2.3f);
}

TEST_F(TrainTest, AChickenShotInFlightFallsAsARagdollAndIsPutRightForItsNextLife) {
    Load();
    Target* t = TrainChicken({0, 3, 10}, {0, 0, 16});
    world.Seconds(1.3f);
    t->TakeDamage(50);
    EXPECT_FALSE(t->rb->isKinematic);
    EXPECT_EQ(t->rb->constraints, RigidbodyConstraints::None);
    EXPECT_FALSE(t->rbc[0]->isKinematic) << "the ragdoll takes over";
    // Passes the time at which the landing was due. A dead chicken must not land, as that would
    // make the body kinematic and switch the agent on under a falling ragdoll, so the flag records
    // the unfinished landing.
    world.Seconds(1.2f);
    EXPECT_TRUE(t->ec->needTrainRemoveIce) << "not landed";
    // Removal does what the skipped landing would have done: it ends train mode, makes the body
    // kinematic and switches the agent on. Otherwise the next life would start in flight, without
    // steering.
    t->QuickDie(true);
    EXPECT_FALSE(t->ec->trainMode);
    EXPECT_TRUE(t->rb->isKinematic);
    EXPECT_TRUE(Agent(t)->enabled());
}

}  // namespace
}  // namespace pb::test
