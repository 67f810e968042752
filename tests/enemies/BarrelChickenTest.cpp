// The barrel chicken: it hides itself after the scene starts, pops up in the barrel the round put
// it on, stays up 3 s, sinks, waits at its origin and switches off; the lamp of that barrel; the
// heights per level; the hit windows, the red pulse and the 5000 pay.
#include <gtest/gtest.h>

#include <cmath>

#include "ChickenWorld.h"
#include "enemies/EnemyBController.h"
#include "enemies/TargetB.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "round/Money.h"
#include "round/NormalWaves.h"
#include "round/WaveSpawner.h"
#include "weapons/HitRouting.h"
#include "weapons/chiBombExplodeScript.h"
#include "weapons/grenadeExplosionScript.h"

namespace pb::test {
namespace {

// Drives one hand-built barrel chicken through its cycle and checks heights, times, lamp, damage
// and pay along the way. Build must run first: it loads a level, wires the chicken, its barrels,
// lamps and sounds, and steps the world until the chicken has hidden itself. A test then sends it
// to a barrel, by Send or by the round's own draw, and steps frames or seconds, reading the state
// left on the components. Nothing moves unless the world is stepped, so the order of waits and
// checks is part of what is tested. The frame length serves as the tolerance for heights and
// times.
constexpr float kFrame = 1.0f / 60.0f;
// No barrel stands at this point, so a position equal to it proves the chicken has gone back and
// is not merely low in its barrel.
const Vector3 kOrigin{0, -3, 20};

// Holds plain pointers into the loaded level. Build fills them again on a second call, so a test
// that builds repeatedly must not keep its own copies from the earlier level.
class BarrelChickenTest : public ChickenWorld {
  protected:
    /// Loads the test level with the record edited, then builds three barrels, their lamps and the
    /// chicken below the arena, and lets it hide itself.
    void Build(const RecordEdit& edit = {}) {
        // The level comes first because the objects below are created in it, and the money
        // controller looked up at the end belongs to it.
        Load(edit);
        const Vector3 at[3] = {{-4, 0, 10}, {0, 0, 12}, {4, 0, 10}};
        GameObject* chicken = GameObject::Create("BarrelChicken");
        chicken->tag = "EnemyB";
        // Placed before the first frame runs, since the chicken remembers this spot as its origin
        // and returns to it after sinking.
        chicken->transform().SetPosition(kOrigin);
        body = chicken->AddComponent<EnemyBController>();
        for (int i = 0; i < 3; ++i) {
            GameObject* point = GameObject::Create("B" + std::to_string(i));
            point->tag = "BarrelSpawn";
            point->transform().SetPosition(at[i]);
            barrels[i] = point;
            GameObject* lamp = GameObject::Create("Lamp" + std::to_string(i));
            GameObject* bulb = GameObject::Create("Bulb", &lamp->transform());
            bulb->AddComponent<Light>();
            lamp->SetActive(false);
            lamps[i] = lamp;
            // Points and lamps are pushed in the same order, so one index names a barrel and its
            // lamp in both lists.
            body->barrelPoints.push_back(point);
            body->lights.push_back(lamp);
        }
        voice = chicken->AddComponent<AudioSource>();
        voice->playOnAwake = false;
        body->source = voice;
        body->upSound = Clip("up");
        body->downSound = Clip("down");
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->tag = "Canvas";
        // The bell sits on a separate object because the chicken is switched off at its death; a
        // sound source on the chicken would go with it.
        bell = canvas->AddComponent<AudioSource>();
        bell->playOnAwake = false;
        rend = chicken->AddComponent<MeshRenderer>();
        target = chicken->AddComponent<TargetB>();
        target->rend = rend;
        target->ching = Clip("ching");
        mon = GameObject::FindWithTag("MoneyController")->GetComponent<Money>();
        world.Frames(1);
        // Steps past the 0.12 s after which the chicken hides, so tests begin with it switched off
        // and its first start behind it.
        world.Seconds(0.15f);
    }
    /// The round controller's placing: on barrel `i` with its rotation, activated.
    void Send(int i) {
        body->gameObject()->transform().SetPositionAndRotation(barrels[i]->transform().position(),
                                                               Quaternion::identity);
        // Activation comes after the placing because the chicken works out its barrel, lamp and
        // heights from where it stands when it is switched on.
        body->gameObject()->SetActive(true);
    }
    GameObject* chicken() { return body->gameObject(); }
    float Y() { return chicken()->transform().position().y; }
    Light* LampLight(int i) { return lamps[i]->GetComponentInChildren<Light>(true); }

    EnemyBController* body = nullptr;
    TargetB* target = nullptr;
    MeshRenderer* rend = nullptr;
    AudioSource* voice = nullptr;  ///< the chicken's own
    AudioSource* bell = nullptr;   ///< on the object tagged "Canvas"
    Money* mon = nullptr;
    GameObject* barrels[3] = {};
    GameObject* lamps[3] = {};
};

TEST_F(BarrelChickenTest, ItHidesItselfSoonAfterTheSceneStartsAndWaitsAtItsOrigin) {
    Build();
    EXPECT_FALSE(chicken()->activeSelf()) << "hidden 0.12 s of real time after its first frame";
    EXPECT_FALSE(body->firstStart);
    EXPECT_EQ(body->origin, kOrigin);
    for (GameObject* lamp : lamps)
        EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(Money::roundMoney, 0);
}

TEST_F(BarrelChickenTest, ItRisesStaysUpThreeSecondsSinksGoesBackAndSwitchesOffThreeSecondsLater) {
    Build();
    EXPECT_FALSE(voice->isPlaying()) << "no sound at the scene's own start";
    Send(0);
    EXPECT_TRUE(voice->isPlaying()) << "the up sound";
    EXPECT_FALSE(body->isUp);
    EXPECT_FALSE(body->downReady);
    const double rise = Until([&] { return body->isUp; }, 1);
    // From foot to isUp takes 1.2 / 8 = 0.15 s. The tolerance of two and a half frames, about
    // 0.042 s, absorbs the stepping.
    EXPECT_NEAR(rise, 1.2 / 8, 2.5 * kFrame) << "8 units a second from the barrel's foot to 1.1, then up";
    EXPECT_GE(Y(), 1.1f);
    // Movement goes in whole frames, so the stop may overshoot by one step: 8 / 60 is about 0.13,
    // which allows heights from 1.1 to about 1.23.
    EXPECT_LT(Y(), 1.1f + 8 * kFrame + 1e-4f) << "it stops once at the rise height";
    const float top = Y();

    world.Seconds(2.9f);
    EXPECT_FALSE(body->downReady) << "up for 3 s";
    EXPECT_FLOAT_EQ(Y(), top);
    // 2.9 s of the 3 s have passed since it came up, so about 0.1 s should remain before it turns
    // to sink.
    const double sink = Until([&] { return body->downReady; }, 0.5);
    EXPECT_NEAR(sink, 0.1, 2.5 * kFrame);
    world.Frames(3);
    EXPECT_LT(Y(), top) << "sinking at 8 units a second";
    Until([&] { return chicken()->transform().position() == kOrigin; }, 0.2);
    EXPECT_EQ(chicken()->transform().position(), kOrigin) << "back at its origin 0.1 s into the sink";
    EXPECT_TRUE(chicken()->activeSelf());
    world.Seconds(2.9f);
    EXPECT_TRUE(chicken()->activeSelf()) << "still there (and shootable) for 3 s";
    // Brings the wait at the origin to about 3.05 s, just past the 3 s after which it switches
    // off.
    world.Seconds(0.15f);
    EXPECT_FALSE(chicken()->activeSelf());
}

TEST_F(BarrelChickenTest, EachLevelHasItsRiseAndUpHeights) {
    // One row per height rule: the record edit that selects the level, the barrel, the expected h
    // and hAdjust, and whether the alternative height flag is set. In scene 9 the heights also
    // depend on the barrel, hence three rows for it.
    struct Case {
        const char* level;
        RecordEdit edit;
        int barrel;
        float rise, up;
        bool alt;
    };
    const Case cases[] = {
        {"any level", {}, 1, 1.1f, 1, false},
        {"level scene 8", [](Entries& e) { e.Scene8Active = 1; }, 2, 1.35f, 1.33f, true},
        {"level scene 9, barrel 0", [](Entries& e) { e.Scene9Active = 1; }, 0, 7.2f, 7, true},
        {"level scene 9, barrel 1", [](Entries& e) { e.Scene9Active = 1; }, 1, 1.94f, 1.92f, true},
        {"level scene 9, barrel 2", [](Entries& e) { e.Scene9Active = 1; }, 2, 5.96f, 5.94f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Scene 2 is cleared before the row's own edit, so a row's scene flag is not competing
        // with it. The first row has no edit, which is why it is tested before being called.
        Build([&](Entries& e) {
            e.Scene2Active = 0;
            if (c.edit) c.edit(e);
        });
        Send(c.barrel);
        EXPECT_EQ(body->barrelNum, c.barrel);
        EXPECT_FLOAT_EQ(body->h, c.rise);
        EXPECT_FLOAT_EQ(body->hAdjust, c.up);
        EXPECT_EQ(body->lvlAltHeight, c.alt);
        Until([&] { return body->isUp; }, 2);
        EXPECT_TRUE(body->isUp);
        EXPECT_GE(Y(), c.rise);
        EXPECT_LT(Y(), c.rise + 8 * kFrame + 1e-4f);
        // Counted from isUp, the rest of the cycle is 3 s up, 0.1 s sinking and 3 s waiting, about
        // 6.1 s, so 7 s covers it.
        world.Seconds(7);  // gone again before the next case builds another
    }
}

TEST_F(BarrelChickenTest, TheBarrelIsFoundByItsXBarrelOneFirstAndNoMatchLightsNoLamp) {
    Build();
    struct Case {
        float x;
        int barrel;
    };
    barrels[2]->transform().SetPosition({0, 0, 30});  // shares barrel 1's x
    // With barrel 2 moved onto x 0, that x matches two barrels and barrel 1 wins, while 4 now
    // matches none and gives -1. The 0.0004 row shows that a tiny offset still counts as a match.
    const Case cases[] = {{-4, 0}, {0, 1}, {4, -1}, {0.0004f, 1}, {7, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(body->BarrelAt(c.x), c.barrel) << c.x;

    barrels[2]->transform().SetPosition({4, 0, 10});
    // Placed and activated by hand because Send can put it only on a barrel. With barrel 2 back at
    // x 4, nothing stands at 7.
    chicken()->transform().SetPosition({7, 0, 10});
    chicken()->SetActive(true);
    world.Frames(2);
    for (GameObject* lamp : lamps)
        EXPECT_FALSE(lamp->activeSelf()) << "no barrel there: no lamp";
    Until([&] { return body->isUp; }, 1);
    EXPECT_TRUE(body->isUp) << "it still rises and sinks";
}

TEST_F(BarrelChickenTest, TheRoundSendsItToABarrelAndLeavesItWhereItIsWhileItIsStillOut) {
    Build();
    WaveSpawner* ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    ws->barrelPoints = {barrels[0], barrels[1], barrels[2]};
    ws->BarrelChicken = chicken();
    ws->barrelChickenFrom = 100;  // no draw from 0 to 99 reaches it
    NormalWaves::MaybeSendBarrelChicken(*ws);
    EXPECT_FALSE(chicken()->activeSelf());

    // From 0 on, any draw qualifies, which takes chance out of whether it is sent. The barrel is
    // still not known beforehand, so it is read back from the chicken.
    ws->barrelChickenFrom = 0;
    NormalWaves::MaybeSendBarrelChicken(*ws);
    ASSERT_TRUE(chicken()->activeSelf());
    const int barrel = body->barrelNum;
    EXPECT_EQ(chicken()->transform().position(), barrels[barrel]->transform().position());
    EXPECT_TRUE(lamps[barrel]->activeSelf());
    // After a second it stands at its full height, so being placed again, even on the same barrel,
    // would drop it to the foot and show up as a changed position.
    world.Seconds(1);
    const Vector3 up = chicken()->transform().position();
    for (int wave = 0; wave < 10; ++wave)
        NormalWaves::MaybeSendBarrelChicken(*ws);
    EXPECT_EQ(chicken()->transform().position(), up) << "a wave ending while it is out leaves it be";
    EXPECT_EQ(body->barrelNum, barrel);

    // Seven seconds after the sending the cycle of roughly 6.25 s is over, and the chicken is free
    // to be sent again.
    world.Seconds(6);
    ASSERT_FALSE(chicken()->activeSelf());
    NormalWaves::MaybeSendBarrelChicken(*ws);
    EXPECT_TRUE(chicken()->activeSelf()) << "once it is in again, the next wave may send it";
}

TEST_F(BarrelChickenTest, TheLampIsLitTwoSecondsBlinksFiveTimesInOneSecondAndGoesOut) {
    Build();
    Send(2);
    Light* light = LampLight(2);
    EXPECT_TRUE(lamps[2]->activeSelf());
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(body->pointLight.get(), light);
    EXPECT_FALSE(lamps[0]->activeSelf());
    EXPECT_FALSE(lamps[1]->activeSelf());
    world.Seconds(1.95f);
    EXPECT_TRUE(light->enabled());
    // Then ten steps of 0.1 s: off, on, off … ending on (sampled in the middle of each step).
    world.Seconds(0.1f);
    // Sampling starts at about 2.05 s, halfway through the first step. Even steps are dark and odd
    // ones lit, so step 9 at 2.95 s is lit, and the loop leaves the clock at about 3.05 s, after
    // the lamp is out.
    for (int step = 0; step < 10; ++step) {
        EXPECT_EQ(light->enabled(), step % 2 == 1) << "step " << step;
        world.Seconds(0.1f);
    }
    EXPECT_FALSE(lamps[2]->activeSelf()) << "out and hidden after 3 s";
    EXPECT_FALSE(light->enabled());
    EXPECT_TRUE(chicken()->activeSelf()) << "the chicken is still up";
}

TEST_F(BarrelChickenTest, EveryKillPaysFiveThousandWhetherRisingUpOrBackAtItsOrigin) {
    Build();
    struct Case {
        const char* when;
        float after;  ///< seconds after it was sent
    };
    // The times fall in different phases: 0.05 s is a third of the 0.15 s rise, 1.5 s is within
    // the 3 s up, and 4.6 s lies between the return at about 3.25 s and the switch-off at about
    // 6.25 s.
    const Case cases[] = {{"rising", 0.05f}, {"up", 1.5f}, {"back at its origin", 4.6f}};
    int paid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Send(1);
        // Health is back at 50 on each sending, although the previous pass killed the same
        // chicken.
        EXPECT_FLOAT_EQ(target->health, 50);
        EXPECT_TRUE(target->alive);
        world.Seconds(c.after);
        ASSERT_TRUE(chicken()->activeSelf());
        // 30 leaves 20 of the 50 and pays nothing; the 25 that follows goes past zero and kills.
        target->TakeDamageB(30);
        EXPECT_TRUE(target->alive);
        EXPECT_EQ(Money::roundMoney, paid);
        target->TakeDamageB(25);
        paid += 5000;
        EXPECT_FALSE(target->alive);
        EXPECT_EQ(target->source.get(), bell);
        EXPECT_TRUE(bell->isPlaying()) << "the bell rings on the canvas, not on the chicken that is gone";
        EXPECT_EQ(Money::roundMoney, paid);
        EXPECT_EQ(mon->times5kDrop, paid);
        EXPECT_EQ(mon->incrament, 100) << "the 5k show counts up in hundreds";
        EXPECT_FALSE(chicken()->activeSelf()) << "gone at once";
        for (GameObject* lamp : lamps)
            EXPECT_FALSE(lamp->activeSelf()) << "the lamp hides at the kill";
        target->TakeDamageB(50);
        EXPECT_EQ(Money::roundMoney, paid) << "a dead chicken pays no more";
        world.Seconds(0.5f);
    }
}

TEST_F(BarrelChickenTest, EveryHitStartsARedPulseThatEndsWhiteAndFastHitsOverlap) {
    Build();
    Send(0);
    world.Frames(2);
    target->TakeDamageB(1);
    EXPECT_FLOAT_EQ(rend->color.r, 1);
    EXPECT_NEAR(rend->color.g, 1 - 0.01f / 0.5f, 1e-4f) << "the first step at once";
    world.Frames(4);
    // Four more frames take the pulse from 0.01 to 0.41, or 0.1 a frame, and green falls to 1 -
    // 0.82 = 0.18. Another step would pass 0.5, so the next frame begins the way back.
    EXPECT_NEAR(rend->color.g, 1 - 0.41f / 0.5f, 1e-4f) << "the way up: five frames to 0.41 of 0.5";
    world.Frames(1);
    EXPECT_NEAR(rend->color.g, 0.01f, 1e-4f) << "the way back starts at red";
    world.Frames(20);
    EXPECT_EQ(rend->color, Color::white) << "the pulse ends on white, not pink";

    target->TakeDamageB(1);
    world.Frames(8);
    target->TakeDamageB(1);  // the second pulse starts while the first is on its way back
    // The first pulse is now 17 frames old and the second 9. A green still below one half can only
    // come from the second, so a new hit does not wait for the running pulse.
    world.Frames(9);
    EXPECT_LT(rend->color.g, 0.5f) << "the second pulse is still going after the first has ended";
    world.Frames(10);
    EXPECT_EQ(rend->color, Color::white);
    EXPECT_FLOAT_EQ(target->health, 47);
}

TEST_F(BarrelChickenTest, WeaponsAndTheGrenadeReachItAsItsHitReceiverAndTheBombsLeaveItAlone) {
    Build();
    Send(0);
    HitRouting::Damages d;
    // Heavy and body differ so that the health left tells which amount a weapon's table picked: 50
    // - 15 = 35, then 35 - 15 = 20, then 20 - 9 = 11.
    d.heavy = 15;
    d.body = 9;
    HitRouting gun;
    EXPECT_EQ(gun.Apply(*chicken(), *chicken(), d).count, 1);
    EXPECT_FLOAT_EQ(target->health, 35) << "the machine gun deals its barrel amount";
    HitRouting sniper(HitRouting::SniperTable());
    sniper.Apply(*chicken(), *chicken(), d);
    EXPECT_FLOAT_EQ(target->health, 20);
    HitRouting shotgun(HitRouting::ShotgunTable());
    shotgun.Apply(*chicken(), *chicken(), d);
    EXPECT_FLOAT_EQ(target->health, 11) << "the shotgun deals its body amount";

    const auto grenade = grenadeExplosionScript::DamageFor("EnemyB");
    ASSERT_TRUE(grenade.has_value());
    // Twice the chicken's full health of 50, so one grenade is enough.
    EXPECT_FLOAT_EQ(grenade->amount, 100);
    EXPECT_FALSE(chiBombExplodeScript::DamageFor("EnemyB", false).has_value())
        << "the chicken bomb spares it";

    target->QuickDie(true);
    EXPECT_TRUE(chicken()->activeSelf()) << "it never reaches the player";
    EXPECT_TRUE(target->alive);
}

}  // namespace
}  // namespace pb::test
