// The desktop bindings press the game's own on-screen operations: Fire → Player.FirePress/FireRelease,
// Calibrate → the calibrate button, Scope and SlowMotion → the rifle's zoom operations; the cursor is
// captured only while gyroscope aiming is playing.
#include <gtest/gtest.h>

#include "AimTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "weapons/DesktopControls.h"
#include "weapons/SlowMoScript.h"
#include "weapons/calibrateButtonScript.h"

namespace pb {
namespace {

/// Counts the fire presses it sends to the player.
class DesktopControlsSpy : public DesktopControls {
  public:
    // Counted apart, so that a press without its release, or a release without a press, shows up.
    int presses = 0, releases = 0;

  protected:
    // The call is counted and then passed on to the real operation, so the player still reacts as
    // in the game.
    void PressFire() override {
        ++presses;
        DesktopControls::PressFire();
    }
    void ReleaseFire() override {
        ++releases;
        DesktopControls::ReleaseFire();
    }
};

// Builds the least that the controls need: a gyroscope camera, a tagged player, a running round, a
// calibrate button and a fire button. The bindings are then tested by injecting input for a frame
// and reading the spy's counters or the state of the player, the camera and the cursor.
class DesktopControlsTest : public test::AimTest {
  protected:
    DesktopControlsTest() {
        SaveRecord(0, false);
        gyro_ = MakeGyroCamera();
        GameObject* rig = GameObject::Create("Player");
        rig->tag = "Player";
        player_ = rig->AddComponent<Player>();
        round_ = GameObject::Create("WaveController")->AddComponent<WaveSpawner>();
        // The cursor is captured only during a round, so the fixture starts with one in progress.
        round_->playtime = true;
        button_ = GameObject::Create("CalibrateButton");
        calibrate_ = button_->AddComponent<calibrateButtonScript>();
        fireButton_ = GameObject::Create("FireButton");
        GameObject* hud = GameObject::Create("Hud");
        // Added after the objects it works with, and given only the two buttons. The player,
        // calibrate script, gyroscope and round are left for it to find during the first frames.
        controls_ = hud->AddComponent<DesktopControlsSpy>();
        controls_->fireButton = fireButton_;
        controls_->calibrateButton = button_;
        Frames(2);
        world_.TakeLog();  // the bare round controller complains about its missing scene
    }
    static int Key(const char* name) { return Input::KeyFromName(name); }

    GyroControl* gyro_ = nullptr;
    Player* player_ = nullptr;
    WaveSpawner* round_ = nullptr;
    GameObject* button_ = nullptr;
    GameObject* fireButton_ = nullptr;
    calibrateButtonScript* calibrate_ = nullptr;
    DesktopControlsSpy* controls_ = nullptr;
};

// None of these four references is set by the fixture, so a match shows that the controls looked
// them up.
TEST_F(DesktopControlsTest, FindsThePlayerAndTheCalibrateButtonItself) {
    EXPECT_EQ(controls_->player.get(), player_);
    EXPECT_EQ(controls_->calibrate.get(), calibrate_);
    EXPECT_EQ(controls_->gyro.get(), gyro_);
    EXPECT_EQ(controls_->round.get(), round_);
}

TEST_F(DesktopControlsTest, TheFireKeyPressesAndReleasesTheFireButton) {
    Frame([] { InputInjection::Key(Key("Space"), true); });
    EXPECT_EQ(controls_->presses, 1);
    Frames(5);
    EXPECT_EQ(controls_->presses, 1) << "held: one press";
    EXPECT_EQ(controls_->releases, 0);
    Frame([] { InputInjection::Key(Key("Space"), false); });
    EXPECT_EQ(controls_->releases, 1);

    // Both events arrive before the controls next update. Looking only at whether the key is down
    // at that moment would miss the tap altogether.
    Frame([] {
        InputInjection::Key(Key("Space"), true);
        InputInjection::Key(Key("Space"), false);
    });
    EXPECT_EQ(controls_->presses, 2) << "a tap inside one frame presses";
    EXPECT_EQ(controls_->releases, 2) << "and lets go";
}

TEST_F(DesktopControlsTest, TheLeftMouseButtonFiresOnlyInGyroscopeAiming) {
    // The capture is checked first because it is the sign of gyroscope aiming on which the left
    // button's firing depends.
    ASSERT_TRUE(Input::cursorCaptured());
    Frame([] { InputInjection::MouseButton(MouseButton::Left, true); });
    Frame([] { InputInjection::MouseButton(MouseButton::Left, false); });
    EXPECT_EQ(controls_->presses, 1);
    EXPECT_EQ(controls_->releases, 1);

    gyro_->SetEnabled(false);  // touch aiming: the free cursor drags instead
    // The controls need a frame to notice the change and let the cursor go before the next click.
    Frame();
    ASSERT_FALSE(Input::cursorCaptured());
    Frame([] { InputInjection::MouseButton(MouseButton::Left, true); });
    Frame([] { InputInjection::MouseButton(MouseButton::Left, false); });
    // Still 1 from the captured click, so the second click sent nothing.
    EXPECT_EQ(controls_->presses, 1);
}

// Each part blocks one condition and restores it before the next. The press count stays 0 through
// the pause and the hidden button, and rises to 1 only with the last press.
TEST_F(DesktopControlsTest, KeysPressOnlyWhatTheScreenWouldLetYouPress) {
    Time::SetTimeScale(0);
    Frame([] { InputInjection::Key(Key("Space"), true); });
    Frame([] { InputInjection::Key(Key("Space"), false); });
    EXPECT_EQ(controls_->presses, 0) << "paused";
    Time::SetTimeScale(1);

    fireButton_->SetActive(false);  // hidden at death
    Frame([] { InputInjection::Key(Key("Space"), true); });
    Frame([] { InputInjection::Key(Key("Space"), false); });
    EXPECT_EQ(controls_->presses, 0) << "the fire button is hidden";
    fireButton_->SetActive(true);

    Frame([] { InputInjection::Key(Key("Space"), true); });
    // The game is paused between press and release. If the pause also held back the release, the
    // player would be left with the fire button down.
    Time::SetTimeScale(0);
    Frame([] { InputInjection::Key(Key("Space"), false); });
    EXPECT_EQ(controls_->presses, 1);
    // A count of exactly 1 also shows that the two refused presses sent no release of their own.
    EXPECT_EQ(controls_->releases, 1) << "a release always goes through";
}

// The key is tried in three states: gyroscope aiming with the button shown, where it recentres;
// gyroscope aiming off; and the button hidden. In the last two it must change nothing.
TEST_F(DesktopControlsTest, TheCalibrateKeyRecentresOnlyInGyroscopeAiming) {
    // Lets the starting calibration finish, so that the turn below is measured against a settled
    // forward direction.
    RealSeconds(0.6f);
    Input::gyro.Turn(50, 0);
    Frames(5);
    Frame([] { InputInjection::Key(Key("C"), true); });
    Frame([] { InputInjection::Key(Key("C"), false); });
    EXPECT_NEAR(test::YawOf(gyro_->transform().forward()), 0, 1e-2f) << "the heading became forward";

    gyro_->SetEnabled(false);
    Frame([] { InputInjection::Key(Key("C"), true); });
    Frame([] { InputInjection::Key(Key("C"), false); });
    EXPECT_FALSE(gyro_->enabled()) << "the calibrate key must not switch gyroscope aiming on";

    gyro_->SetEnabled(true);
    button_->SetActive(false);
    Input::gyro.Turn(50, 0);
    // Gives the camera time to reach the new heading. It should then read 50°, whereas a
    // recentring by the key would bring it back to 0.
    Frames(60);
    Frame([] { InputInjection::Key(Key("C"), true); });
    EXPECT_NEAR(test::YawOf(gyro_->transform().forward()), 50, 0.5f) << "no calibrate button shown";
}

TEST_F(DesktopControlsTest, CapturedMouseMotionAimsThroughTheGyroscope) {
    RealSeconds(0.6f);  // calibrated: forward, 9° up
    ASSERT_TRUE(Input::cursorCaptured());
    // At 0.12° per pixel, 100 pixels to the right give 12° of yaw. The 50 pixels away from the
    // user are negative y and give 6° upwards, added to the 9° the camera already had.
    Frame([] { InputInjection::MouseMove(100, -50); });  // right, and away from the user
    // The view is compared only after it has had time to settle on the new direction.
    Frames(90);
    const Vector3 f = gyro_->transform().forward();
    EXPECT_NEAR(test::YawOf(f), 12, 0.05f) << "0.12° per pixel";
    EXPECT_NEAR(test::PitchOf(f), 9 + 6, 0.05f);
}

// Every case breaks a single condition and then restores it, so a failure names the state
// responsible. The second check in each pass also proves that the capture returns without any
// further input.
TEST_F(DesktopControlsTest, TheCursorIsCapturedOnlyWhilePlayingWithGyroscopeAiming) {
    EXPECT_TRUE(Input::cursorCaptured());
    struct Case {
        const char* state;
        std::function<void()> enter, leave;
    } cases[] = {
        {"before the round", [&] { round_->playtime = false; }, [&] { round_->playtime = true; }},
        {"paused", [] { Time::SetTimeScale(0); }, [] { Time::SetTimeScale(1); }},
        {"the player is dead", [&] { player_->dead = true; }, [&] { player_->dead = false; }},
        {"touch aiming", [&] { gyro_->SetEnabled(false); }, [&] { gyro_->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        c.enter();
        // The cursor follows the state once per frame, so one has to pass after each change.
        Frame();
        EXPECT_FALSE(Input::cursorCaptured()) << c.state;
        c.leave();
        Frame();
        EXPECT_TRUE(Input::cursorCaptured()) << "after " << c.state;
    }
    // No frame runs between this and the check: hidden controls no longer update, so the cursor
    // must be freed at the moment they are deactivated.
    controls_->gameObject()->SetActive(false);
    EXPECT_FALSE(Input::cursorCaptured()) << "freed when the controls go away";
}

TEST_F(DesktopControlsTest, TheScopeBindingsHoldTheRiflesScopeWhileItsButtonShows) {
    GameObject* scope = GameObject::Create("ScopeButton");
    // The scope button decides whether the bindings work at all, so it is assigned before any
    // input is sent.
    controls_->scopeButton = scope;
    player_->gunType = Player::kRifleNumber;
    struct Case {
        const char* input;
        std::function<void(bool)> press;
    } cases[] = {
        {"right mouse button", [](bool down) { InputInjection::MouseButton(MouseButton::Right, down); }},
        {"Q", [](bool down) { InputInjection::Key(Key("Q"), down); }},
    };
    for (const Case& c : cases) {
        Frame([&] { c.press(true); });
        EXPECT_TRUE(player_->zoom) << c.input;
        // Zoom has to last as long as the input is held. A binding that toggled or fired only once
        // could lose it during these frames.
        Frames(3);
        EXPECT_TRUE(player_->zoom) << c.input << " held";
        Frame([&] { c.press(false); });
        EXPECT_FALSE(player_->zoom) << c.input << " released";
    }
    scope->SetActive(false);  // the rifle's controls are hidden (the death)
    Frame([] { InputInjection::Key(Key("Q"), true); });
    EXPECT_FALSE(player_->zoom) << "the scope button is hidden";
    Frame([] { InputInjection::Key(Key("Q"), false); });

    // Shown again so that the weapon in hand is the only thing left to refuse the zoom.
    scope->SetActive(true);
    player_->gunType = 2;  // the shotgun's double shot uses `zoom` for its crosshair pulse
    Frame([] { InputInjection::Key(Key("Q"), true); });
    EXPECT_FALSE(player_->zoom) << "another weapon in hand";
    Frame([] { InputInjection::Key(Key("Q"), false); });
}

TEST_F(DesktopControlsTest, TheSlowMotionBindingStartsAPowerZoomOnlyWithAFullMeter) {
    GameObject* meterObj = GameObject::Create("SlowMoButton");
    auto* meter = meterObj->AddComponent<SlowMoScript>();
    // The meter and the player refer to each other, so both links are set by hand here.
    meter->pl = player_;
    player_->smm = meter;
    player_->gunType = Player::kRifleNumber;
    controls_->slowMotionButton = meterObj;
    Frame([] { InputInjection::Key(Key("Left Shift"), true); });
    Frame([] { InputInjection::Key(Key("Left Shift"), false); });
    EXPECT_FALSE(player_->powerZoom) << "the meter is empty";

    // The charge is static, shared by all meters and not tied to this object, so the test can fill
    // it directly.
    SlowMoScript::charge = SlowMoScript::kFull;
    // One frame with the full charge passes before the key goes down, so the meter can take it in.
    Frame();
    Frame([] { InputInjection::Key(Key("Left Shift"), true); });
    // The player's power zoom and the meter's own active flag must both switch on from the one key
    // press.
    EXPECT_TRUE(player_->powerZoom);
    EXPECT_TRUE(meter->activeS);
    Frame([] { InputInjection::Key(Key("Left Shift"), false); });
}

// For each bomb the key is tapped three times: with the button shown, hidden, and shown but
// paused. Only the first tap may count, so `clicks` stays at 1.
TEST_F(DesktopControlsTest, TheBombKeysClickTheBombButtonsOnlyWhileTheyShowAndTheGameRuns) {
    struct Bomb {
        const char* key;
        GameObject* button;
        int clicks = 0;
    };
    // The listeners below keep references to these elements, so the array must stay in place while
    // the buttons can be clicked.
    Bomb bombs[] = {{"1", GameObject::Create("ChickenBombButton")},
                    {"2", GameObject::Create("FreezeBombButton")}};
    for (Bomb& b : bombs) {
        Button* button = b.button->AddComponent<Button>();
        button->AddListener([&b] { ++b.clicks; });
    }
    controls_->chickenBombButton = bombs[0].button;
    controls_->freezeBombButton = bombs[1].button;
    // Press and release fall in separate frames, and the key is let go each time so that the next
    // tap is a new press.
    auto tap = [this](const char* key) {
        Frame([key] { InputInjection::Key(Key(key), true); });
        Frame([key] { InputInjection::Key(Key(key), false); });
    };
    for (Bomb& b : bombs) {
        tap(b.key);
        EXPECT_EQ(b.clicks, 1) << b.key;
        b.button->SetActive(false);  // hidden at death
        tap(b.key);
        EXPECT_EQ(b.clicks, 1) << b.key << " while hidden";
        // Shown again before pausing, so that the stopped time alone has to block the next tap.
        b.button->SetActive(true);
        Time::SetTimeScale(0);
        tap(b.key);
        EXPECT_EQ(b.clicks, 1) << b.key << " while paused";
        // Time must run again before the next bomb, whose first tap is expected to count.
        Time::SetTimeScale(1);
    }
    // Checks for crosstalk: if the second key also clicked the first button, the sum would be 3.
    EXPECT_EQ(bombs[0].clicks + bombs[1].clicks, 2) << "each key its own button";
}

}  // namespace
}  // namespace pb
