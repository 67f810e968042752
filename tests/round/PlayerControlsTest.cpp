// The fire button's routing, the health marks, the weapon shown, the kill sound, and the mend for
// the invincibility left by a hit during the machine-gun tutorial.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlayerFixture.h"
#include "app/GameSetup.h"
#include "platform/audio/AudioClip.h"
#include "platform/automation/AutomationConsole.h"
#include "round/Weapon.h"
#include "weapons/OverheatBar.h"

namespace pb::test {
namespace {

using PlayerControlsTest = PlayerFixture;

// Checks what the player object does with the fire button, the saved health, the weapon shown, the
// sounds and a hit taken during the tutorial. Each fixture test starts from a freshly built rig
// whose machine gun component is switched off, so the tests read the flags the player sets on it
// rather than any shots. Input arrives through the console or by direct calls on the player, then
// frames are run where a timer, an animation or a sound needs them. Health comes from the saved
// record, so a test that wants another value must save it before the player reads it.
TEST_F(PlayerControlsTest, TheFireButtonPressesAndReleasesTheMachineGun) {
    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    const std::string button = "/PlayerRig/PlayerHud/Safe/FireButton";
    // Pressing by scene path covers the wiring from the HUD button to the player, which a direct
    // FirePress call would skip.
    auto answer = nlohmann::json::parse(console.Execute("press " + button));
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
    EXPECT_TRUE(gun->buttonPressed);
    // No release is sent during these frames, so a flag that lasted for one frame only would fail
    // here.
    world.Frames(5);
    EXPECT_TRUE(gun->buttonPressed) << "held across frames";
    console.Execute("release " + button);
    EXPECT_FALSE(gun->buttonPressed);

    // This press gets no release, so ResetAfterPause alone must clear the flag.
    player->FirePress();
    EXPECT_TRUE(gun->buttonPressed);
    player->ResetAfterPause();
    EXPECT_FALSE(gun->buttonPressed) << "resuming from the pause menu lets go of the trigger";
}

TEST_F(PlayerControlsTest, FireDoesNothingWhileDeadAndTheDeathLetsGo) {
    TakeHitsUntilOneLeft();
    // The button has to be down before the killing hit, otherwise the check after it would pass
    // without any release.
    player->FirePress();
    HitBy("Enemy");
    EXPECT_FALSE(gun->buttonPressed) << "the death releases the fire button";
    player->FirePress();
    EXPECT_FALSE(gun->buttonPressed);
}

TEST_F(PlayerControlsTest, UnbuiltWeaponsFireTheMachineGunAndSayItOnce) {
    // The launcher must be gone before the first press, or weapon 3 would exist and the fallback
    // to the machine gun would not be reached.
    RemoveLauncher();
    player->gunType = 3;
    // Empties the log so that the count below covers the presses alone.
    world.TakeLog();
    player->FirePress();
    player->FireRelease();
    // The release makes this a second, separate press: it must reach the machine gun again but add
    // no second log line.
    player->FirePress();
    EXPECT_TRUE(gun->buttonPressed);
    int said = 0;
    for (const std::string& line : world.TakeLog())
        said += line.find("not built yet") != std::string::npos;
    EXPECT_EQ(said, 1);
}

/// A second weapon under the camera: it writes down what the player asks of it.
class WeaponDouble : public Weapon {
  public:
    // Matches the gunType of 2 set in the test, which is how the player picks this weapon as the
    // one in hand.
    int number = 2;
    int presses = 0, releases = 0;
    // Starts as true so that a later false proves ShowControls(false) was called.
    bool controlsShown = true;
    int WeaponNumber() const override { return number; }
    void FirePress() override { ++presses; }
    void FireRelease() override { ++releases; }
    void ShowControls(bool on) override { controlsShown = on; }
    void ChangeToInfiniteMode() override {}
    bool Upgraded() const override { return false; }
    void UpgradesBought() override {}
};

TEST_F(PlayerControlsTest, TheFireButtonDrivesTheWeaponInHandAndOnlyItsControlsShow) {
    // The double stands in for the rig's own shotgun, which leaves the camera.
    if (Weapon* real = player->WeaponOfNumber(2)) real->transform().SetParent(nullptr);
    // Created once the real shotgun has left the camera, so that two weapons under it never answer
    // to number 2.
    auto* shotgun = GameObject::Create("Shotgun", &camera->transform())->AddComponent<WeaponDouble>();
    // Gives the machine gun controls of its own, so the test can see whether they are touched
    // while another weapon is in hand.
    gun->o = GameObject::Create("HeatBar")->AddComponent<OverheatBar>();
    player->gunType = 2;
    player->FirePress();
    player->FireRelease();
    EXPECT_EQ(shotgun->presses, 1);
    EXPECT_EQ(shotgun->releases, 1);
    EXPECT_FALSE(gun->buttonPressed) << "the machine gun stays quiet";

    // With weapon 2 in hand, hiding reaches the shotgun's controls and must leave the heat bar
    // alone.
    player->EnableDisableWeps(false, false);
    EXPECT_FALSE(shotgun->controlsShown);
    EXPECT_TRUE(gun->o->gameObject()->activeSelf()) << "only the weapon in hand's controls change";
    player->gunType = 3;  // the launcher has no controls of its own: it hides the others'
    // Even a call that asks to show must hide here: the heat bar goes from shown to hidden because
    // weapon 3 is in hand.
    player->EnableDisableWeps(true, true);
    EXPECT_FALSE(gun->o->gameObject()->activeSelf());
    EXPECT_FALSE(shotgun->controlsShown);
}

// One row: the health stored in the record, the maximum the player must make of it, and whether
// the marks at child 8 and child 9 show.
struct HealthCase {
    int hNew;
    int maxHealth;
    bool mark8, mark9;
};

class PlayerHealthMarksTest : public PlayerFixture, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(PlayerHealthMarksTest, SetUpAndUpdateHealthShowTheExtraMarks) {
    const HealthCase& c = GetParam();
    // Loads before saving so that the other fields, such as the banked money, keep their values.
    Entries e = sm::Load();
    e.hNew = c.hNew;
    sm::Save(e);
    // The rig was set up with a stored health of 3, so the rows with another maximum pass only if
    // this call reads the record again.
    player->UpdateHealth();
    EXPECT_EQ(player->maxHealth, c.maxHealth);
    EXPECT_EQ(MarkShown(8), c.mark8);
    EXPECT_EQ(MarkShown(9), c.mark9);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(MarkShown(i)) << "no strike yet: mark " << i;
}

// A stored 0 still gives 3 health, so 3 is the floor. A stored 4 adds mark 8, 5 adds mark 9 as
// well, and 6 raises the maximum while the same two marks show.
INSTANTIATE_TEST_SUITE_P(Health, PlayerHealthMarksTest,
                         ::testing::Values(HealthCase{0, 3, false, false}, HealthCase{3, 3, false, false},
                                           HealthCase{4, 4, true, false}, HealthCase{5, 5, true, true},
                                           HealthCase{6, 6, true, true}));

TEST_F(PlayerControlsTest, HealthFromTheRecordAtSetUp) {
    // SetUp has already built one rig. It is switched off so that two players are not active
    // together, and Build then points the fixture's members at the new one.
    rig->SetActive(false);
    Build(5);
    EXPECT_EQ(player->maxHealth, 5);
    EXPECT_TRUE(MarkShown(8));
    EXPECT_TRUE(MarkShown(9));
}

TEST_F(PlayerControlsTest, SetWeaponHidesEveryWeaponOnceWhenAskedThenShowsTheMachineGun) {
    // The flag works once: the first SetWeapon hides the gun and clears it, so the second call
    // finds it false and shows the gun.
    player->allWepOff = true;
    player->SetWeapon();
    EXPECT_FALSE(gun->gameObject()->activeSelf());
    EXPECT_FALSE(player->allWepOff);
    player->SetWeapon();
    EXPECT_TRUE(gun->gameObject()->activeSelf());
}

TEST_F(PlayerControlsTest, EveryEnemyDeathPlaysPunchAndDing) {
    player->PlayPunch();
    // The sounds are looked up in the audio system after a frame has run, not straight after the
    // call.
    world.Frames(1);
    EXPECT_TRUE(Playing("punch"));
    EXPECT_TRUE(Playing("ding"));
}

TEST(PlayerSounds, TheRigsClipsLoadAudibleAndUnclipped) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // The bounds are in seconds: punch, for example, must last between 0.08 and 0.5.
    for (const Case& c : {Case{"punch", 0.08f, 0.5f}, Case{"ding", 0.2f, 1}, Case{"punchPlayer", 0.15f, 0.8f},
                          Case{"flatline", 1.5f, 4}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto clip = Assets::Get<AudioClip>(c.name, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        // A silent clip of the right length would pass the checks above; the loudness floor
        // catches it, and the peak limit keeps the clip below full scale.
        EXPECT_GT(clip->rms(), 0.02f);
        EXPECT_LT(clip->peak(), 0.95f);
    }
}

TEST_F(PlayerControlsTest, TheHeatBarHidesWhileDeadAndReturnsWithTheRevive) {
    GameObject* bar = GameObject::Create("HeatBar");
    // The bar must belong to the gun before the death, since the death is what hides it.
    gun->o = bar->AddComponent<OverheatBar>();
    DieAndWaitForOffer();
    EXPECT_FALSE(bar->activeSelf());
    // Sets the flag by hand and calls the restoring method directly, so neither the reward nor the
    // flash takes part.
    player->revived = true;
    player->PlayerShowGameStuffAgain();
    EXPECT_TRUE(bar->activeSelf());
}

// Mend: a hit while the tutorial listens keeps `cantHit` past its 3 s (the tutorial screen clears
// it). When the tutorial ends through the gun's own 0.5 s hold instead, the player must become
// hittable again, once no invincibility timer runs.
TEST_F(PlayerControlsTest, TheTutorialEndingByTheHoldClearsALeftOverInvincibility) {
    gun->fireTutListen = true;
    // Runs a frame with the tutorial listening before the hit, so the player has updated in that
    // state.
    world.Frames(1);
    HitBy("Enemy");
    world.Seconds(Player::kHitInvincibleSeconds + 0.5f);
    EXPECT_TRUE(player->cantHit) << "kept while the tutorial listens";
    gun->fireTutListen = false;  // the gun's 0.5 s hold
    world.Frames(1);
    EXPECT_FALSE(player->cantHit);
    // A second strike is the real proof: it counts only if the player can be hit again.
    HitBy("Enemy");
    EXPECT_EQ(player->strikes, 2);
}

TEST_F(PlayerControlsTest, TheTutorialEndingDuringTheTimerLeavesTheFullThreeSeconds) {
    gun->fireTutListen = true;
    world.Frames(1);
    HitBy("Enemy");
    world.Seconds(1);
    gun->fireTutListen = false;
    world.Frames(1);
    EXPECT_TRUE(player->cantHit) << "the hit's own timer still runs";
    // One second has passed since the hit, so this wait of 2.1 s ends about 3.1 s after it, just
    // past the full time.
    world.Seconds(Player::kHitInvincibleSeconds - 1 + 0.1f);
    EXPECT_FALSE(player->cantHit);
}

}  // namespace
}  // namespace pb::test
