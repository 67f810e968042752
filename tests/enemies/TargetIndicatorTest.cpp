// The chickens' indicator icons: set-up, placing (over the chest in view; on the band out of view,
// its margins scaled with the canvas; the mirror for chickens behind the camera; the arrow's turn),
// arrows fanned apart on the band, the warning stages, the pause and the revive, deletion and what
// happens once the icon is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/IndicatorBand.h"
#include "enemies/TargetIndicator.h"
#include "enemies/exclamationMarkScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "round/Player.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// A camera at the origin looking down +z with a 90° view (tan 45° = 1 keeps the numbers plain),
/// the shipped indicator canvas, an inactive player (only its `dead` flag is read) and one chicken
/// whose chest is 10 m straight ahead.
class IndicatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 90;
        auto canvasTemplate = Assets::Get<Template>("IndicatorCanvas");
        ASSERT_TRUE(canvasTemplate);
        GameObject* canvasObject = SceneLoader::Instantiate(*canvasTemplate);
        ASSERT_NE(canvasObject, nullptr);
        canvas = canvasObject->GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        GameObject* playerObject = GameObject::Create("Player");
        playerObject->SetActive(false);
        player = playerObject->AddComponent<Player>();
        chicken = GameObject::Create("Chicken");
        indicator = chicken->AddComponent<TargetIndicator>();
        chicken->transform().SetPosition(Vector3{0, 0, 10} - indicator->chestOffset);
        ASSERT_TRUE(indicator->ExclamationObj.Set("ExclamationMark"));
    }
    void TearDown() override { Screen::SetSize(1280, 720); }

    /// What the chicken's target does 0.1 s after activation.
    void HookUp() {
        indicator->SetEnabled(true);
        indicator->pl = player;
        indicator->gotPlayerScript = true;
        indicator->DummyStart();
    }
    /// Puts the chicken's chest (the point the icon follows) at `position` and runs one frame.
    void MoveTo(const Vector3& position) {
        chicken->transform().SetPosition(position - indicator->chestOffset);
        world.Frames(1);
    }
    /// One more chicken, set up like the first, its chest at `chest`.
    TargetIndicator* AnotherChicken(const std::string& name, const Vector3& chest) {
        GameObject* other = GameObject::Create(name);
        auto* t = other->AddComponent<TargetIndicator>();
        other->transform().SetPosition(chest - t->chestOffset);
        EXPECT_TRUE(t->ExclamationObj.Set("ExclamationMark"));
        t->pl = player;
        t->gotPlayerScript = true;
        t->DummyStart();
        return t;
    }
    RectTransform* Icon() const { return indicator->empty.get(); }
    /// An icon's centre on screen (pixels, y down) after a fresh layout.
    Vector2 OnScreen(const TargetIndicator& t) {
        world.engine().System<UiSystem>().RefreshLayout();
        return t.empty->LocalToScreen({0, 0});
    }
    Vector2 IconOnScreen() { return OnScreen(*indicator); }
    /// The icon's turn about the screen axis, degrees in (-180, 180].
    float IconAngle() const {
        float a = Mathf::DeltaAngle(0, Icon()->gameObject()->transform().localEulerAngles().z);
        return a <= -180 ? a + 360 : a;
    }
    Animator* Mark() const { return indicator->Excla_Anim.get(); }

    test::TestWorld world;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    Player* player = nullptr;
    GameObject* chicken = nullptr;
    TargetIndicator* indicator = nullptr;
};

void ExpectAt(Vector2 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 0.5f);
    EXPECT_NEAR(actual.y, y, 0.5f);
}

TEST_F(IndicatorTest, DummyStartMakesTheIconOnCanvas2WithItsMark) {
    GameObject* hud = GameObject::Create("Canvas");
    Canvas* hudCanvas = hud->AddComponent<Canvas>();
    HookUp();
    RectTransform* icon = Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->gameObject()->name, "Chicken: OTI icon");
    EXPECT_EQ(icon->gameObject()->tag, "arrow");
    EXPECT_EQ(icon->transform().parent(), &canvas->transform());
    const Vector3 scale = icon->transform().localScale();
    EXPECT_EQ(scale.x, indicator->m_targetIconScale.x);
    EXPECT_EQ(scale.y, indicator->m_targetIconScale.y);
    Image* image = indicator->m_iconImage.get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->gameObject(), icon->gameObject());
    EXPECT_EQ(image->sprite, indicator->m_targetIconOnScreen);
    EXPECT_EQ(image->color, Color::red);
    EXPECT_FALSE(image->raycastTarget) << "icons never swallow a touch meant for the game";

    GameObject* mark = indicator->ExclaObj.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->transform().parent(), &icon->transform());
    ASSERT_NE(Mark(), nullptr);
    EXPECT_EQ(Mark()->gameObject(), mark);
    EXPECT_FALSE(Mark()->GetBool("Trans_To_Flash"));
    EXPECT_FALSE(Mark()->GetBool("ExBoom_Flash"));
    EXPECT_FALSE(Mark()->GetTrigger("Flash_To_Large"));
    EXPECT_TRUE(indicator->firstStart);
    EXPECT_EQ(indicator->mainCamera.get(), camera);
    EXPECT_EQ(indicator->mainCanvas2.get(), canvas);
    EXPECT_EQ(indicator->mainCanvas3.get(), hudCanvas);
    EXPECT_FALSE(indicator->dontShow);
    ExpectAt(IconOnScreen(), 640, 360);  // placed at once, not a frame late at the corner
}

TEST_F(IndicatorTest, PlacingOverScreenSizes) {
    // The margins are 500 × 200 canvas units at the canvas's reference resolution (700 × 250 for a
    // reference at least 800 high) and scale with it, each at most 40 % of the canvas, so the band
    // never turns inside out. Expected margins in pixels; screen y runs down here.
    struct Case {
        int width, height;
        Vector2 reference;
        float marginX, marginY;
    };
    const Case cases[] = {
        {1280, 720, {1280, 720}, 500, 200},
        {1920, 1080, {1280, 720}, 750, 300},
        {2560, 1080, {1280, 720}, 866.03f, 346.41f},
        {720, 1560, {1280, 720}, 288, 220.79f},  // tall: the side margins give way
        {2560, 400, {1280, 720}, 527.05f, 160},  // a strip: the top and bottom give way
        {1920, 1080, {1920, 1080}, 700, 250},
    };
    HookUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        canvas->referenceResolution = c.reference;
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height), aspect = w / h;
        const Vector2 units = TargetIndicator::BandMargins(canvas->size(), c.reference.y);
        EXPECT_NEAR(units.x * canvas->scale(), c.marginX, 0.05f);
        EXPECT_NEAR(units.y * canvas->scale(), c.marginY, 0.05f);

        // In view: the ring sits right over the chest, near an edge too (no clamping).
        MoveTo({0, 0, 10});
        EXPECT_FALSE(indicator->m_outOfScreen);
        ExpectAt(IconOnScreen(), w / 2, h / 2);
        MoveTo({8 * aspect, 8, 10});  // 90 % across, 10 % from the top
        EXPECT_FALSE(indicator->m_outOfScreen);
        ExpectAt(IconOnScreen(), 0.9f * w, 0.1f * h);
        MoveTo({-8 * aspect, -8, 10});
        ExpectAt(IconOnScreen(), 0.1f * w, 0.9f * h);

        // Out of view: on the band's edge.
        MoveTo({-100, 0, 10});
        EXPECT_TRUE(indicator->m_outOfScreen);
        ExpectAt(IconOnScreen(), c.marginX, h / 2);
        MoveTo({100, 0, 10});
        ExpectAt(IconOnScreen(), w - c.marginX, h / 2);
        MoveTo({0, 100, 10});
        ExpectAt(IconOnScreen(), w / 2, c.marginY);
        MoveTo({0, -100, 10});
        ExpectAt(IconOnScreen(), w / 2, h - c.marginY);
        MoveTo({-100, 100, 10});
        ExpectAt(IconOnScreen(), c.marginX, c.marginY);

        // Behind: mirrored onto the band (straight behind: the top-right corner; behind on the
        // left: the top-left one).
        MoveTo({0, 0, -10});
        EXPECT_TRUE(indicator->m_outOfScreen);
        ExpectAt(IconOnScreen(), w - c.marginX, c.marginY);
        MoveTo({-20, 0, -2});
        ExpectAt(IconOnScreen(), c.marginX, c.marginY);
    }
}

TEST_F(IndicatorTest, AChickenRightInFrontIsInViewByItsChestNotItsFeet) {
    HookUp();
    // Half a metre ahead, its feet 0.6 m below the eye: the feet are under the view, the chest is
    // not.
    chicken->transform().SetPosition({0, -0.6f, 0.5f});
    world.Frames(1);
    EXPECT_FALSE(indicator->m_outOfScreen);
    EXPECT_EQ(indicator->m_iconImage->sprite, indicator->m_targetIconOnScreen);
    EXPECT_FALSE(Mark()->GetBool("Trans_To_Flash")) << "no flashing arrow for a chicken in plain sight";
    const float chestY = -0.6f + indicator->chestOffset.y;
    ExpectAt(IconOnScreen(), 640, 360 * (1 - chestY / 0.5f));

    chicken->transform().SetLocalScale({2.5f, 2.5f, 2.5f});  // a big chicken's chest sits higher
    chicken->transform().SetPosition({0, -1, 10});
    world.Frames(1);
    ExpectAt(IconOnScreen(), 640, 360 * (1 - (-1 + 2.5f * indicator->chestOffset.y) / 10));
}

TEST_F(IndicatorTest, Vector3MaxamizeDividesByTheLargestComponentAndNeverByZero) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {{{2, 4, 1}, {0.5f, 1, 0.25f}}, {{-1, 0.5f, 0}, {-2, 1, 0}},
                          {{0, 0, 3}, {0, 0, 1}},        {{-1, -2, 0}, {-1, -2, 0}},
                          {{0, 0, 0}, {0, 0, 0}},        {{-3, -1, -2}, {-3, -1, -2}}};
    for (const Case& c : cases) {
        const Vector3 got = TargetIndicator::Vector3Maxamize(c.in);
        EXPECT_FLOAT_EQ(got.x, c.out.x);
        EXPECT_FLOAT_EQ(got.y, c.out.y);
        EXPECT_FLOAT_EQ(got.z, c.out.z);
    }
}

TEST_F(IndicatorTest, AChickenBehindThePlayerGetsAMirroredArrowTurnedTowardIt) {
    struct Case {
        const char* where;
        Vector3 position;
        float x, y;   // expected icon centre, screen pixels, y down
        float angle;  // expected turn, degrees
    };
    // Viewport x of a point behind is mirrored by the projection; 1 - v.x puts it back, and the
    // larger of the two mirrored coordinates is pushed to the edge (then clamped into the band).
    const Case cases[] = {
        {"behind right", {8, 0, -2}, 780, 720 - 221.54f, 180},
        {"behind left", {-8, 0, -2}, 500, 200, 0},
        {"behind, up and right", {4, 3, -2}, 780, 200, -143.13f},
        {"behind, low and left (nothing to divide by)", {-10, -10, -1}, 500, 520, 45},
        {"right behind", {0, 0, -10}, 780, 200, -90},
    };
    HookUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        MoveTo(c.position);
        EXPECT_TRUE(indicator->m_outOfScreen);
        EXPECT_EQ(indicator->m_iconImage->sprite, indicator->m_targetIconOffScreen);
        const Vector2 at = IconOnScreen();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        ExpectAt(at, c.x, c.y);
        EXPECT_NEAR(Mathf::DeltaAngle(IconAngle(), c.angle), 0, 0.05f);
    }
}

TEST_F(IndicatorTest, InViewTheIconSitsOverTheChickenAndOutOfViewItTurnsIntoAnArrow) {
    HookUp();
    MoveTo({2, 0, 10});
    EXPECT_FALSE(indicator->m_outOfScreen);
    EXPECT_EQ(indicator->m_iconImage->sprite, indicator->m_targetIconOnScreen);
    ExpectAt(IconOnScreen(), 640 + 640 * 2 / (10 * 1280.0f / 720.0f), 360);
    EXPECT_FALSE(Mark()->GetBool("Trans_To_Flash"));

    MoveTo({30, 0, 10});  // right of the view
    EXPECT_TRUE(indicator->m_outOfScreen);
    EXPECT_EQ(indicator->m_iconImage->sprite, indicator->m_targetIconOffScreen);
    ExpectAt(IconOnScreen(), 780, 360);
    EXPECT_NEAR(std::fabs(IconAngle()), 180, 0.05f) << "the arrow (pointing left unturned) points right";
    EXPECT_TRUE(Mark()->GetBool("Trans_To_Flash"));
    world.Frames(1);
    EXPECT_EQ(Mark()->GetCurrentStateName(), "Flash");

    MoveTo({0, 30, 10});  // above the view
    EXPECT_NEAR(IconAngle(), -90, 0.05f);
    ExpectAt(IconOnScreen(), 640, 200);

    indicator->PointTarget = false;
    MoveTo({-30, 0, 10});
    EXPECT_NEAR(IconAngle(), -90, 0.05f) << "without PointTarget the arrow keeps its turn";

    MoveTo({0, 0, 10});
    EXPECT_FALSE(indicator->m_outOfScreen);
    EXPECT_EQ(indicator->m_iconImage->sprite, indicator->m_targetIconOnScreen);
    EXPECT_NEAR(IconAngle(), 0, 1e-3);
    EXPECT_FALSE(Mark()->GetBool("Trans_To_Flash"));
    world.Frames(1);
    EXPECT_EQ(Mark()->GetCurrentStateName(), "Hidden");
}

TEST_F(IndicatorTest, EachChickenHasItsOwnIconAndCrowdedArrowsFanOutAlongTheBand) {
    HookUp();
    MoveTo({30, 0, 10});  // right of the view, and two more chickens in much the same direction
    TargetIndicator* b = AnotherChicken("B", {30, 0.2f, 10});
    TargetIndicator* c = AnotherChicken("C", {40, 0, 10});
    TargetIndicator* inView = AnotherChicken("D", {-3, 1, 10});
    TargetIndicator* alsoInView = AnotherChicken("E", {-3.5f, 1, 10});
    world.Frames(1);
    EXPECT_EQ(canvas->transform().childCount(), 5) << "one icon per chicken";

    std::vector<float> ys;
    for (TargetIndicator* t : {indicator, b, c}) {
        EXPECT_TRUE(t->m_outOfScreen);
        const Vector2 at = OnScreen(*t);
        EXPECT_NEAR(at.x, 780, 0.5f) << "on the band's right edge";
        EXPECT_TRUE(at.y >= 200 && at.y <= 520) << at.y;
        ys.push_back(at.y);
    }
    std::sort(ys.begin(), ys.end());
    const float spacing = TargetIndicator::kIconSize * indicator->m_targetIconScale.x;
    EXPECT_GE(ys[1] - ys[0], spacing - 0.01f);
    EXPECT_GE(ys[2] - ys[1], spacing - 0.01f);
    const float wanted = (360 + (360 - 360 * 0.2f / 10) + 360) / 3;
    EXPECT_NEAR((ys[0] + ys[1] + ys[2]) / 3, wanted, 0.5f) << "the crowd stays centred where it points";

    // Rings over chickens in view are never moved apart: each sits over its own chicken.
    const float unitsPerMetre = 640 / (10 * 1280.0f / 720.0f);
    ExpectAt(OnScreen(*inView), 640 - 3 * unitsPerMetre, 360 - 36);
    ExpectAt(OnScreen(*alsoInView), 640 - 3.5f * unitsPerMetre, 360 - 36);

    // The crowd breaks up: the arrow left alone goes back to its own spot.
    b->transform().SetPosition(Vector3{-30, 0, 10} - b->chestOffset);
    c->transform().SetPosition(Vector3{0, 30, 10} - c->chestOffset);
    world.Frames(1);
    ExpectAt(IconOnScreen(), 780, 360);
    ExpectAt(OnScreen(*b), 500, 360);
    ExpectAt(OnScreen(*c), 640, 200);
}

TEST(IndicatorBandTest, FanOutSpreadsCrowdsAlongTheEdgeAndAroundItsCorners) {
    struct Case {
        const char* what;
        Rect band;
        std::vector<Vector2> in, out;
    };
    const Rect band = Rect::MinMaxRect(0, 0, 100, 50);  // y up; the edge is 300 long
    const Case cases[] = {
        {"one spot on the right side", band, {{100, 25}, {100, 25}}, {{100, 20}, {100, 30}}},
        {"already apart", band, {{100, 10}, {100, 30}, {40, 50}}, {{100, 10}, {100, 30}, {40, 50}}},
        {"round the top-right corner",
         band,
         {{100, 50}, {100, 50}, {100, 50}},
         {{100, 40}, {100, 50}, {90, 50}}},
        {"across the edge's start", band, {{2, 0}, {0, 2}}, {{5, 0}, {0, 5}}},
        {"a lone arrow keeps its place", band, {{37, 0}}, {{37, 0}}},
        {"too many: they share the edge evenly",
         Rect::MinMaxRect(0, 0, 10, 5),
         {{10, 2.5f}, {10, 2.5f}, {10, 2.5f}, {10, 2.5f}},
         {{1.25f, 0}, {8.75f, 0}, {8.75f, 5}, {1.25f, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vector2> got = IndicatorBand::FanOut(c.band, c.in, 10);
        ASSERT_EQ(got.size(), c.out.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.out[i].x, 1e-3f) << i;
            EXPECT_NEAR(got[i].y, c.out[i].y, 1e-3f) << i;
        }
    }
}

TEST_F(IndicatorTest, AWarningInViewBecomesFullOnTheNextFrame) {
    HookUp();
    world.Frames(1);
    indicator->TargetWarning();
    EXPECT_TRUE(indicator->preFullWarning);
    EXPECT_FALSE(indicator->fullWarning);
    EXPECT_TRUE(Mark()->GetTrigger("Flash_To_Large"));
    world.Frames(1);
    EXPECT_TRUE(indicator->fullWarning);
    EXPECT_FALSE(indicator->preFullWarning);
    EXPECT_EQ(Mark()->GetCurrentStateName(), "Large");
    EXPECT_FALSE(Mark()->GetBool("ExBoom_Flash"));

    MoveTo({30, 0, 10});  // leaving the view after the warning: big flashing
    EXPECT_FALSE(Mark()->GetBool("Trans_To_Flash"));
    EXPECT_TRUE(Mark()->GetBool("ExBoom_Flash"));
    world.Frames(1);
    EXPECT_EQ(Mark()->GetCurrentStateName(), "BigFlash");
    MoveTo({0, 0, 10});
    EXPECT_FALSE(Mark()->GetBool("ExBoom_Flash"));
}

TEST_F(IndicatorTest, AWarningOutOfViewBecomesFullHalfASecondLater) {
    HookUp();
    MoveTo({30, 0, 10});
    indicator->TargetWarning();
    world.Seconds(0.45f);
    EXPECT_FALSE(indicator->fullWarning);
    EXPECT_TRUE(Mark()->GetBool("Trans_To_Flash")) << "flashing until the warning is full";
    world.Seconds(0.1f);
    EXPECT_TRUE(indicator->fullWarning);
    world.Frames(1);
    EXPECT_FALSE(Mark()->GetBool("Trans_To_Flash"));
    EXPECT_TRUE(Mark()->GetBool("ExBoom_Flash"));
    world.Frames(1);
    EXPECT_EQ(Mark()->GetCurrentStateName(), "BigFlash");
}

TEST_F(IndicatorTest, AWarningComingIntoViewEarlyIsFullOnThatFrame) {
    HookUp();
    MoveTo({30, 0, 10});
    indicator->TargetWarning();
    world.Seconds(0.2f);
    EXPECT_FALSE(indicator->fullWarning);
    MoveTo({0, 0, 10});
    EXPECT_TRUE(indicator->fullWarning);
    EXPECT_FALSE(indicator->preFullWarning);
}

TEST_F(IndicatorTest, PauseHidesAtTimeScaleZeroShowsAtOneAndSlowMotionChangesNothing) {
    HookUp();
    world.Frames(1);
    Image* icon = indicator->m_iconImage.get();
    Transform& mark = indicator->ExclaObj->transform();
    Image* badge = mark.GetChild(0)->gameObject().GetComponent<Image>();
    Image* sign = mark.GetChild(1)->gameObject().GetComponent<Image>();
    ASSERT_TRUE(icon && badge && sign);
    auto shown = [&] { return icon->enabled() && badge->enabled() && sign->enabled(); };
    auto hidden = [&] { return !icon->enabled() && !badge->enabled() && !sign->enabled(); };

    Time::SetTimeScale(0.5f);  // slow motion while playing
    world.Frames(2);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(indicator->paused);

    Time::SetTimeScale(0);
    world.Frames(1);
    EXPECT_TRUE(indicator->paused);
    EXPECT_TRUE(hidden());
    Time::SetTimeScale(0.25f);  // slow motion while paused: still paused
    world.Frames(2);
    EXPECT_TRUE(indicator->paused);
    EXPECT_TRUE(hidden());
    Time::SetTimeScale(1);
    world.Frames(1);
    EXPECT_FALSE(indicator->paused);
    EXPECT_TRUE(shown());

    player->dead = true;  // the player's death hides the icons every frame
    world.Frames(1);
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(indicator->paused);
}

TEST_F(IndicatorTest, TheReviveBringsBackTheIconsOfChickensOnTheField) {
    player->gameObject()->SetActive(true);  // the player's own revive runs
    HookUp();
    world.Frames(1);
    player->dead = true;  // the fall
    world.Frames(2);
    EXPECT_FALSE(indicator->m_iconImage->enabled());
    TargetIndicator* late = AnotherChicken("Late", {30, 0, 10});  // set up during the death
    EXPECT_TRUE(late->dontShow);
    world.Frames(1);

    player->PlayerShowGameStuffAgain();
    world.Frames(2);
    ASSERT_FALSE(player->dead);
    for (TargetIndicator* t : {indicator, late}) {
        EXPECT_TRUE(t->m_iconImage->enabled());
        Transform& mark = t->ExclaObj->transform();
        EXPECT_TRUE(mark.GetChild(0)->gameObject().GetComponent<Image>()->enabled());
        EXPECT_TRUE(mark.GetChild(1)->gameObject().GetComponent<Image>()->enabled());
    }
    EXPECT_FALSE(late->dontShow);
    ExpectAt(OnScreen(*late), 780, 360);  // the late chicken's icon follows it again
    ExpectAt(IconOnScreen(), 640, 360);
}

TEST_F(IndicatorTest, DeleteIconDestroysTheIconAndItsMarkAndDisables) {
    HookUp();
    world.Frames(1);
    Ref<GameObject> icon = Icon()->gameObject();
    Ref<GameObject> mark = indicator->ExclaObj;
    indicator->DeleteIcon();
    EXPECT_TRUE(indicator->dead);
    EXPECT_FALSE(indicator->enabled());
    world.Frames(1);
    EXPECT_FALSE(icon);
    EXPECT_FALSE(mark);
}

/// After the icon is gone: placing, warning, pausing and deleting change nothing.
void ExpectNothingHappensWithoutTheIcon(test::TestWorld& world, TargetIndicator& indicator,
                                        GameObject& chicken, Canvas& canvas) {
    const bool deadBefore = indicator.dead;
    chicken.transform().SetPosition({30, 0, 10});
    world.Frames(1);
    EXPECT_FALSE(indicator.m_outOfScreen) << "not placed";
    indicator.TargetWarning();
    EXPECT_FALSE(indicator.preFullWarning);
    world.Seconds(0.6f);
    EXPECT_FALSE(indicator.fullWarning);
    indicator.PauseIndicators(true);
    indicator.DeleteIcon();
    EXPECT_EQ(indicator.dead, deadBefore);
    EXPECT_TRUE(indicator.enabled()) << "nothing to delete, so nothing switched off";
    world.Frames(1);
    EXPECT_EQ(canvas.transform().childCount(), 0) << "no icon made again";
}

TEST_F(IndicatorTest, AfterDeleteIconNothingHappensEvenIfSwitchedBackOn) {
    HookUp();
    world.Frames(1);
    indicator->DeleteIcon();
    world.Frames(1);
    indicator->SetEnabled(true);
    ExpectNothingHappensWithoutTheIcon(world, *indicator, *chicken, *canvas);
}

TEST_F(IndicatorTest, AnIconDestroyedElsewhereLeavesNothingToDo) {
    HookUp();
    world.Frames(1);
    world.engine().Destroy(Icon()->gameObject());
    world.Frames(1);
    ExpectNothingHappensWithoutTheIcon(world, *indicator, *chicken, *canvas);
}

TEST_F(IndicatorTest, WarningIsIgnoredWhenDeadOrNotShown) {
    HookUp();
    indicator->dontShow = true;
    indicator->TargetWarning();
    EXPECT_FALSE(indicator->preFullWarning);
    indicator->dontShow = false;
    indicator->dead = true;
    indicator->TargetWarning();
    EXPECT_FALSE(indicator->preFullWarning);
    EXPECT_FALSE(Mark()->GetTrigger("Flash_To_Large"));
    indicator->EndBig();
    EXPECT_TRUE(indicator->fullWarning);
}

// --- Mends ---------------------------------------------------------------------------------

TEST_F(IndicatorTest, AChickenSetUpWhileThePlayerWasDeadShowsItsIconInItsNextLife) {
    player->dead = true;
    HookUp();
    EXPECT_TRUE(indicator->dontShow);
    const Vector2 parked = IconOnScreen();
    MoveTo({1, 0, 10});
    EXPECT_EQ(IconOnScreen().x, parked.x) << "this life the icon never moves";

    // Death, back to the pool, and a new life after the player revived.
    indicator->DeleteIcon();
    chicken->SetActive(false);
    world.Frames(1);
    player->dead = false;
    chicken->SetActive(true);
    world.Frames(1);
    HookUp();
    EXPECT_FALSE(indicator->dontShow);
    world.Frames(1);
    ExpectAt(IconOnScreen(), 640 + 640 * 1 / (10 * 1280.0f / 720.0f), 360);
}

TEST_F(IndicatorTest, TheMarksTimerRemovesOnlyTheMark) {
    HookUp();
    Ref<GameObject> mark = indicator->ExclaObj;
    Ref<GameObject> icon = Icon()->gameObject();
    world.Frames(1);
    // The timer sits on the mark's own part, whose parent is the mark.
    auto* timer = mark->GetComponentInChildren<exclamationMarkScript>();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->gameObject(), mark.get());
    EXPECT_EQ(timer->transform().parent(), &mark->transform());

    world.Seconds(exclamationMarkScript::kLifeSeconds - 0.2f);
    EXPECT_TRUE(mark);
    world.Seconds(0.3f);
    world.Frames(1);
    EXPECT_FALSE(mark);
    ASSERT_TRUE(icon) << "the living chicken keeps its icon";
    EXPECT_TRUE(indicator->enabled());

    // The icon goes on working without its mark.
    MoveTo({30, 0, 10});
    EXPECT_TRUE(indicator->m_outOfScreen);
    ExpectAt(IconOnScreen(), 780, 360);
    indicator->TargetWarning();
    EXPECT_TRUE(indicator->preFullWarning);
    Time::SetTimeScale(0);
    world.Frames(1);
    EXPECT_FALSE(indicator->m_iconImage->enabled());
    Time::SetTimeScale(1);
    world.Frames(1);
    EXPECT_TRUE(indicator->m_iconImage->enabled());
}

TEST_F(IndicatorTest, SwitchingTheChickenOffTakesItsIconAlong) {
    HookUp();
    world.Frames(1);
    Ref<GameObject> icon = Icon()->gameObject();
    chicken->SetActive(false);  // removed without DeleteIcon (a wipe, the pool)
    world.Frames(1);
    EXPECT_FALSE(icon);
    EXPECT_TRUE(indicator->dead);
}

TEST_F(IndicatorTest, ASecondSetUpInOneLifeLeavesOneIcon) {
    HookUp();
    HookUp();
    world.Frames(1);
    EXPECT_EQ(canvas->transform().childCount(), 1);
}

TEST_F(IndicatorTest, ANewLifeStartsWithoutTheLastLifesWarning) {
    HookUp();
    MoveTo({30, 0, 10});
    indicator->TargetWarning();
    indicator->DeleteIcon();  // killed before the warning was full
    world.Seconds(0.6f);
    EXPECT_FALSE(indicator->fullWarning) << "the pending full warning went with the icon";
    chicken->SetActive(false);
    chicken->SetActive(true);
    HookUp();
    EXPECT_FALSE(indicator->preFullWarning);
    EXPECT_FALSE(indicator->fullWarning);
    MoveTo({0, 0, 10});
    EXPECT_FALSE(indicator->fullWarning) << "no warning carried into this life";
}

// --- Bad scenes ----------------------------------------------------------------------------

TEST_F(IndicatorTest, WithoutCanvas2TheChickenGetsNoIconAndTheLogSaysWhy) {
    canvas->gameObject()->SetActive(false);
    HookUp();
    EXPECT_EQ(Icon(), nullptr);
    world.Frames(2);
    indicator->TargetWarning();
    indicator->DeleteIcon();
    bool logged = false;
    for (const std::string& line : world.TakeLog())
        logged = logged || line.find("Canvas2") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(IndicatorTest, WithoutAMarkTemplateTheIconStillWorks) {
    indicator->ExclamationObj = {};
    HookUp();
    ASSERT_NE(Icon(), nullptr);
    EXPECT_FALSE(indicator->ExclaObj);
    MoveTo({30, 0, 10});
    EXPECT_TRUE(indicator->m_outOfScreen);
    indicator->TargetWarning();
    world.Seconds(0.6f);
    EXPECT_TRUE(indicator->fullWarning);
    Time::SetTimeScale(0);
    world.Frames(1);
    EXPECT_FALSE(indicator->m_iconImage->enabled());
    bool logged = false;
    for (const std::string& line : world.TakeLog())
        logged = logged || line.find("ExclamationObj") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace pb
