// The bot: it presses the start menu's PlayButton, picks the nearest living chicken that it can see, turns
// the view onto it through the input layer (virtual gyroscope or a finger on the touch area) and holds the
// Fire key while the crosshair is on it; the round ends when it is won or the player stays dead.
#include <gtest/gtest.h>

#include <algorithm>

#include "weapons/AimTestSupport.h"
#include "app/Bot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "weapons/FirstPersonController.h"
#include "weapons/OverheatBar.h"
#include "weapons/TouchField.h"
#include "weapons/touchControl.h"

namespace pb {
namespace {

/// Stands in for a chicken's hit target: only its "alive" flag.
class AliveFlag : public Behaviour {
  public:
    bool alive = true;
    // The bot cannot name this test-only type, so it depends on the reflected name `alive` to
    // learn that a chicken is dead.
    static void Fields(Reflect<AliveFlag>& r) { r.Field("alive", &AliveFlag::alive); }
};

// Builds a small level around the origin with the view along +z, and steps the engine by hand so
// that the bot's reactions can be counted in frames.
class BotTest : public test::AimTest {
  protected:
    BotTest() { ComponentRegistry::Add<AliveFlag>("TestAliveFlag"); }

    /// The rig, a round controller waiting behind a PlayButton, a wall and five chickens:
    ///   near    (-2, 6)  behind the wall;   ahead  (4, 12)  in plain view;
    ///   behind  (0, -5)  out of view;        dead   (1, 8)   in view, not alive;   gone (2, 7) inactive.
    void Build(bool touch) {
        SaveRecord(0, false, touch);
        aim_ = GameObject::Create("Aim");
        gyro_ = MakeGyroCamera(0, &aim_->transform());
        look_ = aim_->AddComponent<FirstPersonController>();
        aim_->AddComponent<touchControl>();
        GameObject* rig = GameObject::Create("Player");
        player_ = rig->AddComponent<Player>();
        round_ = GameObject::Create("WaveController")->AddComponent<WaveSpawner>();

        GameObject* canvas = GameObject::Create("Menu");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>()->sortingOrder = 5;
        GameObject* play = GameObject::Create("PlayButton", &canvas->transform());
        RectTransform* rt = play->AddComponent<RectTransform>();
        rt->sizeDelta = {300, 120};
        play->AddComponent<Image>();
        // Takes the place of the real menu: playtime starts the round, and hiding the canvas
        // leaves no button to press again, so menuClicks_ should stay at 1.
        play->AddComponent<Button>()->AddListener([this] {
            round_->playtime = true;
            menuClicks_++;
            menu_->SetActive(false);
        });
        menu_ = canvas;

        // touchControl was added before the HUD existed, so its touch area is connected here,
        // before the first frame runs Start, which would log it as missing.
        hud_ = SceneLoader::Instantiate(*Assets::Get<Template>("AimHud"));
        aim_->GetComponent<touchControl>()->tf =
            hud_->transform().Find("TouchArea")->gameObject().GetComponent<TouchField>();

        GameObject* wall = GameObject::Create("Wall");
        // Seen from the origin, the line to Near at (-2, 6) crosses z = 3 at x = -1, the middle of
        // a wall that spans x from -2 to 0. The line to Ahead at (4, 12) crosses there at x = 1
        // and passes the wall.
        wall->transform().SetPosition({-1, 1, 3});
        wall->AddComponent<BoxCollider>()->size = {2, 3, 0.3f};

        nearChick_ = Chicken("Near", {-2, 0.4f, 6});
        ahead_ = Chicken("Ahead", {4, 0.4f, 12});
        behind_ = Chicken("Behind", {0, 0.4f, -5});
        dead_ = Chicken("Dead", {1, 0.4f, 8});
        // The other chickens have no such component and still count as living: Ahead is expected
        // to be chosen without one.
        dead_->AddComponent<AliveFlag>()->alive = false;
        Chicken("Gone", {2, 0.4f, 7})->SetActive(false);
    }

    GameObject* Chicken(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->tag = "Enemy";
        g->transform().SetPosition(at);
        g->AddComponent<BoxCollider>()->size = {0.6f, 0.8f, 0.6f};
        return g;
    }

    /// Whether the crosshair (the camera's forward ray) is on `chicken`.
    bool OnTarget(GameObject* chicken) const {
        // Brings the colliders up to the current transforms, so the ray does not meet a chicken
        // where it stood earlier.
        Physics::SyncTransforms();
        RaycastHit hit;
        const Transform& eye = gyro_->transform();
        return Physics::Raycast(eye.position(), eye.forward(), hit, 100) &&
               hit.collider->gameObject() == chicken;
    }

    /// Engine frames for `seconds` of real time (the bot begins each input frame itself).
    void RunSeconds(float seconds) {
        const float end = Time::unscaledTime() + seconds;
        // The small margin keeps rounding in the summed frame times from adding one frame too
        // many.
        while (Time::unscaledTime() + 1e-6f < end)
            world_.engine().Step(Engine::kHeadlessFrame);
    }

    /// Frames until `done`, at most `limit`; the frames taken.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        // `done` is asked after each step, so the smallest answer is 1. The answer limit + 1 means
        // that it never came true, and fails an EXPECT_LE against a bound up to the limit.
        for (int i = 1; i <= limit; ++i) {
            world_.engine().Step(Engine::kHeadlessFrame);
            if (done()) return i;
        }
        return limit + 1;
    }

    GameObject* aim_ = nullptr;
    GameObject* menu_ = nullptr;
    GameObject* hud_ = nullptr;
    GyroControl* gyro_ = nullptr;
    FirstPersonController* look_ = nullptr;
    Player* player_ = nullptr;
    WaveSpawner* round_ = nullptr;
    GameObject *nearChick_ = nullptr, *ahead_ = nullptr, *behind_ = nullptr, *dead_ = nullptr;
    int menuClicks_ = 0;
};

TEST_F(BotTest, ChoosesTheNearestLivingChickenItCanSee) {
    Build(false);
    Frames(2);
    const Camera& camera = *gyro_->GetComponent<Camera>();
    EXPECT_EQ(Bot::ChooseTarget(camera), ahead_)
        << "near is behind the wall, behind is out of view, dead is dead";
    // Measured from the origin, Dead at (1, 8) is about 8.1 away and Ahead at (4, 12) about 12.6,
    // so Dead takes over as soon as it is alive.
    dead_->GetComponent<AliveFlag>()->alive = true;
    EXPECT_EQ(Bot::ChooseTarget(camera), dead_);
    dead_->SetActive(false);
    // With the wall gone, Near at about 6.3 is the closest in view. ChooseTarget is called without
    // an engine step in between, so the physics world is synchronised by hand.
    GameObject::Find("Wall")->SetActive(false);
    Physics::SyncTransforms();
    EXPECT_EQ(Bot::ChooseTarget(camera), nearChick_);
    ahead_->SetActive(false);
    nearChick_->SetActive(false);
    EXPECT_EQ(Bot::ChooseTarget(camera), nullptr) << "the one behind the camera is not in view";
}

TEST_F(BotTest, PressesPlayThenAimsAndFiresThroughTheVirtualGyroscope) {
    Build(false);
    Bot& bot = Bot::Attach(world_.engine(), true);
    const int clicked = FramesUntil([&] { return round_->playtime; }, 10);
    EXPECT_LE(clicked, 2) << "the PlayButton is clicked at once";
    EXPECT_EQ(menuClicks_, 1);
    ahead_->SetActive(false);
    behind_->SetActive(false);
    RunSeconds(0.6f);  // the gyroscope's first calibration, with nothing to shoot

    ahead_->SetActive(true);  // a chicken comes into view
    const int frames = FramesUntil([&] { return OnTarget(ahead_) && bot.firing(); }, 120);
    EXPECT_LE(frames, 20) << "on the chicken within a few frames";
    EXPECT_EQ(bot.target(), ahead_);
    EXPECT_TRUE(Bindings::Held("Fire")) << "through the Fire binding's key";
    // Ahead at (4, 12) lies about 18 degrees off the starting view, atan(4 / 12), so a yaw above 5
    // can only come from a real turn.
    EXPECT_GT(Input::gyro.yaw(), 5) << "the virtual gyroscope was turned, not the camera";

    ahead_->SetActive(false);  // shot
    // Near is still active behind the wall at about 6.3, so Behind, at a distance of 5, is the
    // nearer of the two living chickens.
    behind_->SetActive(true);
    const int turned = FramesUntil([&] { return OnTarget(behind_) && bot.firing(); }, 240);
    EXPECT_LE(turned, 120) << "with nothing in view it turns round to the nearest living chicken";
    // Ahead was the target under fire when it went inactive, and the bot counts that as a kill.
    EXPECT_EQ(bot.kills(), 1);

    round_->levelFinish = true;
    world_.Frames(1);
    EXPECT_TRUE(bot.finished());
    EXPECT_FALSE(Bindings::Held("Fire")) << "lets go at the end";
    const auto log = Log::All();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("bot: round over (won)") != std::string::npos;
    }));
}

TEST_F(BotTest, LetsGoBeforeTheGunLocksOutAndFiresAgainOnceItHasCooled) {
    Build(false);
    Bot& bot = Bot::Attach(world_.engine(), true);
    ASSERT_LE(FramesUntil([&] { return OnTarget(ahead_) && bot.firing(); }, 120), 20);
    struct Case {
        float heat;
        bool fires;
        const char* why;
    };
    // The rows run in order on one bot and each depends on the state the row before it left. A
    // heat of 0.75 gives no fire after the let-go at 0.95, but fire after the restart at 0.55, so
    // two marks are at work and not one.
    const Case cases[] = {{0.95f, false, "almost locked out: let go"},
                          {0.75f, false, "still cooling down"},
                          {0.55f, true, "cool enough: fire again"},
                          {0.75f, true, "rising heat below the let-go mark"}};
    for (const Case& c : cases) {
        OverheatBar::heat = c.heat;
        world_.engine().Step(Engine::kHeadlessFrame);
        EXPECT_EQ(bot.firing(), c.fires) << c.why;
    }
}

TEST_F(BotTest, DragsAFingerOverTheTouchAreaInTouchAiming) {
    Build(true);
    // Touch aiming turns the view through this controller, so the test would mean nothing if the
    // record saved by Build had left it disabled.
    ASSERT_TRUE(look_->isActiveAndEnabled());
    Bot& bot = Bot::Attach(world_.engine(), true);
    const int frames = FramesUntil([&] { return OnTarget(ahead_) && bot.firing(); }, 120);
    EXPECT_LE(frames, 20);
    EXPECT_TRUE(hud_->transform().Find("TouchArea")->gameObject().GetComponent<TouchField>()->Pressed)
        << "the finger is on the touch area";
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(BotTest, TheRoundIsLostWhenThePlayerStaysDeadWhileTheGameRuns) {
    Build(false);
    Bot& bot = Bot::Attach(world_.engine(), true);
    // The bot is brought to fire first, so that the later check on firing() shows it letting go
    // and not merely never starting.
    FramesUntil([&] { return bot.firing(); }, 120);
    player_->dead = true;
    gyro_->SetEnabled(false);
    Time::SetTimeScale(0);  // the revive offer pauses
    // Five real seconds pass here while game time stands still. That is longer than the wait which
    // ends the round below, so time spent dead must not count during the pause.
    RunSeconds(5);
    EXPECT_FALSE(bot.finished());
    EXPECT_FALSE(bot.firing());
    Time::SetTimeScale(1);
    // After the pause 2.9 s are not enough, and 0.2 s more, 3.1 s in all, are: the bot gives the
    // round up after about 3 s of running game.
    RunSeconds(2.9f);
    EXPECT_FALSE(bot.finished());
    RunSeconds(0.2f);
    EXPECT_TRUE(bot.finished());
}

}  // namespace
}  // namespace pb
