// The army-chicken event in a real level scene (started as a player starts a round): the army
// chicken comes only onto free barrel spots and holds its spot until it has sunk, escapes after
// about 5 s, needs 50 damage (four machine-gun hits, four pellets or one rifle shot), drops its part
// to the display; the third part's hand-over freezes the game and hands the bonus launcher over at
// normal speed; and the record's weapon and parts stay sound when the round or the scene ends first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/ArmyBarrelChickController.h"
#include "boss/armyBarrelChick.h"
#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "round/LauncherEvent.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/RoundEvents.h"
#include "round/WaveSpawner.h"
#include "weapons/Gun.h"
#include "weapons/GunGL.h"
#include "weapons/GunSG.h"
#include "weapons/GunSN.h"
#include "weapons/HitRouting.h"
#include "weapons/WeaponRoundConsole.h"

namespace pb::test {
namespace {

// Plays the army-chicken event through a loaded round and checks what it leaves in the scene and
// in the saved record. Start begins the round and fetches the controller, the chicken and the
// spawner. Appear then repeats the event's check until the chicken stands, Risen lets it come up,
// and damage given straight to it drops the part and, with the third one, leads to the hand-over;
// HandOverToBonus joins these steps for the bonus tests. Start has to come first, since the
// fixture's pointers are null until then.
constexpr const char* kCam = "/PlayerRig/CameraHolder/Main Camera";

class ArmyChickTest : public WeaponRoundConsole {
  protected:
    // The parts count is handed over as an edit of the record, so the round meets it as a saved
    // value. The function returns void because the ASSERT macros leave it with a plain return.
    void Start(int weapon, int parts = 0) {
        StartRound(weapon, [parts](Entries& e) { e.glParts = parts; });
        event = ArmyBarrelChickController::Inst();
        ASSERT_NE(event, nullptr);
        chick = event->ArmyChick.get();
        ASSERT_NE(chick, nullptr);
        army = chick->GetComponent<armyBarrelChick>();
        ws = event->ws.get();
        ASSERT_NE(ws, nullptr);
        ASSERT_EQ(ws->barrelPointsTnt.size(), 3u);
        world.Frames(15);  // the lights are given to the spots 0.1 s of real time after PLAY
    }
    /// Checks until the army chicken comes (the check's one chance in six); false if it never does.
    bool Appear(int tries = 80) {
        // At one chance in six a check, 80 misses in a row have a probability of (5/6)^80, about
        // one in two million, so false means in practice that the chicken cannot come. A chicken
        // already standing gives true without a check.
        for (int i = 0; i < tries && !chick->activeSelf(); ++i)
            event->CheckArmyChickWave();
        return chick->activeSelf();
    }
    /// Lets the chicken rise and greet.
    void Risen() { world.Seconds(0.4f); }
    GameObject* Occupant(int spot) const {
        // A spot past the end of the list reads as empty, and so does -1, which the cast turns
        // into a huge index.
        return static_cast<std::size_t>(spot) < ws->barrelInfiniteSpawn.size()
                   ? ws->barrelInfiniteSpawn[static_cast<std::size_t>(spot)].get()
                   : nullptr;
    }
    /// Runs frames until `done` holds (at most `frames`); whether it did.
    template <class F>
    bool FramesUntil(F done, int frames = 1200) {
        // The condition is tested before each frame and once more after the last, so it may be
        // called frames + 1 times, and one that already holds costs no frame.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world.Frames(1);
        }
        return done();
    }
    Player* ThePlayer() { return GameObject::AtPath(kCam)->GetComponent<Player>(); }
    GunGL* Launcher() {
        return GameObject::AtPath(std::string(kCam) + "/GrenadeLauncher")->GetComponent<GunGL>();
    }
    // Slots count from 0, so slot 2 belongs to the third part.
    bool Filled(int slot) {
        return GameObject::AtPath("/LauncherHud/Safe/PartDisplay/Slot" + std::to_string(slot) + "/Filled")
            ->activeSelf();
    }
    /// The third part: the chicken shot, its part flown in, the show run until the bonus launcher
    /// is in hand; the time scale seen during the show.
    float HandOverToBonus() {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value;
        // a failed step is reported and the rest still runs.
        EXPECT_TRUE(Appear());
        Risen();
        army->TakeDamageArmy(50);
        // Stays -1 unless some poll finds the hand-over running and the time scale at 0 together,
        // so a result of 0 proves that the freeze was seen.
        float during = -1;
        EXPECT_TRUE(FramesUntil([&] {
            if (event->HandOverRunning() && Time::timeScale() == 0) during = 0;
            return event->gunTime;
        }));
        return during;
    }

    // Plain pointers into the loaded scene: once a test has loaded another scene, it goes on with
    // sm::Load or the static lookups and leaves these alone.
    ArmyBarrelChickController* event = nullptr;
    GameObject* chick = nullptr;
    armyBarrelChick* army = nullptr;
    WaveSpawner* ws = nullptr;
};

struct SpotCase {
    std::vector<int> occupied;  ///< spots a TNT barrel stands on
    int expected;               ///< the spot the chicken takes (-1: it never comes)
};

class ArmyChickSpots : public ArmyChickTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(ArmyChickSpots, TheArmyChickenComesOnlyOntoAFreeSpot) {
    Start(0);
    // One barrel object serves for all the taken spots, as it is the entry in the list that marks
    // a spot as taken.
    GameObject* barrel = GameObject::Create("Barrel");
    // Three entries, one for each of the barrel points that Start has counted.
    ws->barrelInfiniteSpawn.resize(3);
    for (int spot : GetParam().occupied)
        ws->barrelInfiniteSpawn[static_cast<std::size_t>(spot)] = barrel;
    // With {0, 1} taken, spot 2 is the one left; with all three taken, 80 checks have to pass
    // without an appearance.
    const bool came = Appear();
    if (GetParam().expected < 0) {
        EXPECT_FALSE(came);
        EXPECT_FALSE(event->coolOff) << "no appearance, no cool-off";
        return;
    }
    ASSERT_TRUE(came);
    EXPECT_EQ(event->keepNumPosOfArray, GetParam().expected);
    EXPECT_EQ(Occupant(GetParam().expected), chick);
    EXPECT_TRUE(event->coolOff);
    const Vector3 spot =
        ws->barrelPointsTnt[static_cast<std::size_t>(GetParam().expected)]->transform().position();
    Risen();
    EXPECT_NEAR(chick->transform().position().y, spot.y, 0.11f) << "risen onto the spot";
    EXPECT_NEAR(chick->transform().position().x, spot.x, 1e-3f);
}

// Where the chicken can come, exactly one spot is free, so the expected number holds however the
// event chooses among free spots.
INSTANTIATE_TEST_SUITE_P(Spots, ArmyChickSpots,
                         ::testing::Values(SpotCase{{0, 1}, 2}, SpotCase{{1, 2}, 0},
                                           SpotCase{{0, 1, 2}, -1}));

TEST_F(ArmyChickTest, TheSpotStaysTakenUntilTheShotChickenHasSunk) {
    Start(0);
    ASSERT_TRUE(Appear());
    const int spot = event->keepNumPosOfArray;
    Risen();
    // The lights are indexed like the spots, so the chicken's own light has the spot's number.
    GameObject* light = event->lights[static_cast<std::size_t>(spot)].get();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->activeSelf()) << "its warning light";
    army->TakeDamageArmy(50);
    EXPECT_FALSE(army->alive);
    EXPECT_EQ(sm::Load().glParts, 1) << "its part is collected";
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(Occupant(spot), chick);
    // At 0.6 s after the hit the chicken still holds its spot, and at 1.1 s it is switched off and
    // the spot is free. The entry has to last that long, or a barrel could be put where the
    // chicken is still sinking.
    world.Seconds(0.6f);
    EXPECT_EQ(Occupant(spot), chick) << "not sunk yet";
    world.Seconds(0.5f);
    EXPECT_FALSE(chick->activeSelf());
    EXPECT_EQ(Occupant(spot), nullptr);
    // Long enough for a blink left running to show itself.
    world.Seconds(3);
    EXPECT_FALSE(light->activeSelf()) << "the blinking does not switch a shot chicken's light on again";
}

TEST_F(ArmyChickTest, AnArmyChickenNotShotEscapesAfterAboutFiveSeconds) {
    Start(0);
    ASSERT_TRUE(Appear());
    const int spot = event->keepNumPosOfArray;
    // The time counts from the appearance, with no wait for the rise: still up at 4.8 s, down or
    // gone at 5.15 s, gone at 5.65 s.
    world.Seconds(4.8f);
    EXPECT_TRUE(army->alive);
    EXPECT_FALSE(army->down);
    world.Seconds(0.35f);
    EXPECT_TRUE(army->down || !chick->activeSelf()) << "the light went out: it escapes";
    world.Seconds(0.5f);
    EXPECT_FALSE(chick->activeSelf());
    EXPECT_EQ(Occupant(spot), nullptr);
    EXPECT_FALSE(event->lights[static_cast<std::size_t>(spot)]->activeSelf());
    EXPECT_EQ(sm::Load().glParts, 0) << "nothing collected";
}

/// The shotgun's damages as the record has them (15 a pellet unless bought up).
HitRouting::Damages ShotgunDamages(GameObject* cam) {
    GunSG* sg = cam->GetComponentInChildren<GunSG>(true);
    sg->UpgradesBought();
    return sg->Damages();
}

TEST_F(ArmyChickTest, FiftyDamageFromEachGunTakesItsHits) {
    Start(0);
    GameObject* cam = GameObject::AtPath(kCam);
    struct Row {
        const char* gun;
        HitRouting routing;
        HitRouting::Damages damages;
        int hits;
    };
    // At 15 a pellet, three make 45, short of 50, and the fourth makes 60. For four machine-gun
    // hits, one must do at least 12.5 and less than about 16.7; the rifle's single hit must do 50
    // or more.
    const Row rows[] = {
        {"machine gun", HitRouting(HitRouting::Table()), cam->GetComponentInChildren<Gun>(true)->Damages(),
         4},
        {"shotgun pellets", HitRouting(HitRouting::ShotgunTable()), ShotgunDamages(cam), 4},
        {"sniper rifle", HitRouting(HitRouting::SniperTable()),
         cam->GetComponentInChildren<GunSN>(true)->Damages(), 1},
    };
    for (const Row& row : rows) {
        // Switching the chicken off and on gives the next gun a living chicken with its full
        // health; the row before has left it dead.
        chick->SetActive(false);
        chick->SetActive(true);
        HitRouting routing = row.routing;
        // Counting from 1 stops one hit short: three hits for a count of 4, none for the rifle's
        // count of 1.
        for (int i = 1; i < row.hits; ++i)
            routing.Apply(*chick, *chick, row.damages);
        EXPECT_TRUE(army->alive) << row.gun << ": one hit short";
        routing.Apply(*chick, *chick, row.damages);
        EXPECT_FALSE(army->alive) << row.gun;
    }
}

struct PartsCase {
    int saved;  ///< "glParts" at the round's start
    int shown;  ///< parts the display shows (and the record keeps)
};

class ArmyChickParts : public ArmyChickTest, public ::testing::WithParamInterface<PartsCase> {};

// A saved 3 comes down to 2, so a full set has to be completed by a chicken shot in the round
// itself.
TEST_P(ArmyChickParts, ARoundShowsThePartsHeldAndNeverStartsWithAFullSet) {
    Start(0, GetParam().saved);
    EXPECT_EQ(ArmyBarrelChickController::PartsHeld(), GetParam().shown);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(Filled(slot), slot < GetParam().shown) << "slot " << slot;
}

// A damaged record (7, −2) is read as the nearest sound count, never as an index out of range.
INSTANTIATE_TEST_SUITE_P(Parts, ArmyChickParts,
                         ::testing::Values(PartsCase{0, 0}, PartsCase{1, 1}, PartsCase{3, 2}, PartsCase{7, 2},
                                           PartsCase{-2, 0}));

TEST_F(ArmyChickTest, ADroppedPartFliesToTheDisplay) {
    Start(0, 1);
    ASSERT_TRUE(Appear());
    Risen();
    army->TakeDamageArmy(50);
    // Fetched right after the hit, while the part is still on its way and its slot is empty.
    GameObject* part = event->partFloatingHolder.get();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->name, "GLPartFloat1") << "the second part";
    EXPECT_FALSE(Filled(1));
    ASSERT_TRUE(FramesUntil([&] { return Filled(1); }, 600));
    EXPECT_FALSE(GameObject::AtPath("/LauncherHud/Safe/PartDisplay/Frame1")->activeSelf());
    EXPECT_FALSE(event->HandOverRunning()) << "two parts";
}

TEST_F(ArmyChickTest, TheHandOverFreezesTheGameAndTheBonusLauncherResumesIt) {
    Start(2, 2);  // the shotgun chosen
    EXPECT_EQ(HandOverToBonus(), 0) << "the show runs with the game time standing still";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "normal speed once the launcher is in hand";
    Player* player = ThePlayer();
    EXPECT_EQ(player->gunType, 3);
    GunGL* gun = Launcher();
    EXPECT_TRUE(gun->gameObject()->activeInHierarchy());
    EXPECT_TRUE(gun->bonusMode);
    EXPECT_EQ(gun->ammo, 5);
    EXPECT_TRUE(GameObject::AtPath("/LauncherHud/Safe/AmmoDisplay")->activeSelf());
    // While the bonus lasts, the record holds weapon 0 in place of the chosen 2, so the choice has
    // to be written back when the bonus ends.
    Entries e = sm::Load();
    EXPECT_EQ(e.WeaponActive, 0);
    EXPECT_EQ(e.bonusGL, 1);

    // The five grenades are fired without a frame between them. The record and the player's weapon
    // are back at once with the last shot, while the launcher object gets another second for its
    // clip.
    for (int i = 0; i < 5; ++i)
        gun->Shoot();
    e = sm::Load();
    EXPECT_EQ(e.WeaponActive, 2) << "the chosen weapon back";
    EXPECT_EQ(e.bonusGL, 0);
    EXPECT_EQ(e.glParts, 0);
    EXPECT_EQ(player->gunType, 2);
    EXPECT_FALSE(event->coolOff);
    world.Seconds(1);
    EXPECT_FALSE(gun->gameObject()->activeSelf()) << "put away by its \"off\" clip";
    EXPECT_TRUE(GameObject::AtPath(std::string(kCam) + "/Shotgun")->activeSelf());
}

TEST_F(ArmyChickTest, TheRoundEndingDuringTheBonusGivesTheChosenWeaponBack) {
    Start(1, 2);  // the sniper rifle chosen
    HandOverToBonus();
    // Without this check the test could pass even if the bonus had not touched the record, since
    // the chosen weapon 1 was there from the start.
    ASSERT_EQ(sm::Load().WeaponActive, 0);
    event->MarkRoundEnded();
    const Entries e = sm::Load();
    EXPECT_EQ(e.WeaponActive, 1);
    EXPECT_EQ(e.bonusGL, 0);
    EXPECT_TRUE(event->dead);
    // Appear also reports a chicken that is still standing, so the shot one must have sunk by now.
    // By luck alone, 40 checks would stay empty about once in 1,500 runs.
    EXPECT_FALSE(Appear(40)) << "no army chickens after the round";
}

TEST_F(ArmyChickTest, LeavingTheSceneDuringTheBonusGivesTheChosenWeaponBack) {
    Start(2, 2);
    HandOverToBonus();
    ASSERT_EQ(sm::Load().WeaponActive, 0);
    // An answer without a scene field gives an empty string, which fails the comparison, so a load
    // that did not happen stops the test here.
    ASSERT_EQ(Run("load SampleScene2").value("scene", ""), "SampleScene2");
    EXPECT_EQ(sm::Load().WeaponActive, 2);
    EXPECT_EQ(sm::Load().bonusGL, 0);
}

TEST_F(ArmyChickTest, TheSharedInstanceGoesWithItsSceneAndCallersSkip) {
    Start(0);
    EXPECT_EQ(LauncherEvent::Live(), event);
    ASSERT_EQ(Run("load MainScene").value("scene", ""), "MainScene");
    EXPECT_EQ(LauncherEvent::Live(), nullptr);
    EXPECT_EQ(ArmyBarrelChickController::Inst(), nullptr);
}

TEST_F(ArmyChickTest, TheReviveStartsAHandOverThatADeathStopped) {
    Start(0, 2);
    ASSERT_TRUE(Appear());
    Risen();
    army->TakeDamageArmy(50);
    ASSERT_TRUE(FramesUntil([&] { return Filled(2); }, 600));
    ASSERT_TRUE(event->HandOverRunning());
    ThePlayer()->playerAliveNot = true;  // dead within the 0.7 s
    // Outlasts the 0.7 s, so the hand-over has met the dead player by then.
    world.Seconds(0.8f);
    EXPECT_FALSE(event->HandOverRunning());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(sm::Load().glParts, 3) << "the parts stay saved";

    ThePlayer()->playerAliveNot = false;
    event->CheckIfCanBonusGun();
    EXPECT_TRUE(event->HandOverRunning());
    // A second call while the hand-over is running must not start another one.
    event->CheckIfCanBonusGun();
    EXPECT_TRUE(FramesUntil([&] { return event->gunTime; }));
    EXPECT_EQ(Launcher()->ammo, 5) << "one hand-over";
}

TEST_F(ArmyChickTest, NoEventInTheBossLevelOrWithoutTheBonus) {
    Start(0);
    // Other sequences may already run after Start, so the test compares with the count it finds.
    const int before = event->runningSequences();
    event->boss = true;
    event->TriggerDelay();
    EXPECT_EQ(event->runningSequences(), before);
    // Put back first, so that the missing bonus is the one reason left for not starting a check.
    event->boss = false;
    event->bonus = false;
    event->TriggerDelay();
    EXPECT_EQ(event->runningSequences(), before);
    event->bonus = true;
    event->TriggerDelay();
    EXPECT_EQ(event->runningSequences(), before + 1) << "a check 2 to 6 s later";
}

TEST_F(ArmyChickTest, ACompletedWaveOrEndlessModeGivesTheArmyChickenItsChances) {
    Start(0);
    const int before = event->runningSequences();
    RoundContext::events()->waveCompleted.Raise(0);
    EXPECT_EQ(event->runningSequences(), before + 1) << "one check 2 to 6 s after the wave";
    // Past the longest delay of 6 s, so the check has run and its sequence has ended.
    world.Seconds(6.1f);
    EXPECT_EQ(event->runningSequences(), before) << "checked once";

    ws->infinitMode = true;
    RoundContext::events()->waveCompleted.Raise(1);
    EXPECT_EQ(event->runningSequences(), before) << "endless mode has its own rhythm";
    event->TriggerDelay();  // endless mode's start
    EXPECT_EQ(event->runningSequences(), before + 1);
    // Two of the longest waits fit into this time (2 × 29 = 58 s), so the sequence has outlived at
    // least one check and is still a single one.
    world.Seconds(60);
    EXPECT_EQ(event->runningSequences(), before + 1) << "it goes on checking every 5 to 29 s";
}

// Stands outside the fixture, whose Start would begin a normal round; here the record has to be
// saved before the boss scene loads.
TEST(ArmyChickBoss, TheBossLevelHasNoArmyChickensAndNoHatches) {
    TestWorld world;
    Entries e = sm::Load();
    e.BossMode = 1;
    e.update3 = 4;
    e.screenTut = 1;
    e.Joy = 1;
    sm::Save(e);
    ASSERT_TRUE(world.LoadScene("SampleSceneBoss"));
    world.Frames(2);
    ArmyBarrelChickController* event = ArmyBarrelChickController::Inst();
    ASSERT_NE(event, nullptr);
    // The controller exists in this level too; with this flag set, TriggerDelay starts no check.
    EXPECT_TRUE(event->boss);
    EXPECT_FALSE(GameObject::AtPath("/ArmyChickEvent/ArmyChickLights")->activeSelf());
}

}  // namespace
}  // namespace pb::test
