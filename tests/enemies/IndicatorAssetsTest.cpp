// The exclamation mark (upright while the arrow turns, its life timer), the shipped mark, canvas
// and animation files, and the demo scene that shows every indicator state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/TargetIndicator.h"
#include "enemies/exclamationMarkScript.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

float WorldTurn(const Transform& t) {
    return Mathf::DeltaAngle(0, t.rotation().eulerAngles().z);
}

TEST(ExclamationMark, StandsUprightWhileItsArrowTurnsBlendingAtItsSpeed) {
    test::TestWorld world;
    GameObject* arrow = GameObject::Create("Arrow");
    // The part has no turn of its own and so starts at the arrow's 120 degrees; a sixth of the way
    // back to upright takes off 20 and leaves the 100 checked below.
    arrow->transform().SetLocalEulerAngles({0, 0, 120});
    GameObject* part = GameObject::Create("Part", &arrow->transform());
    part->AddComponent<exclamationMarkScript>();
    world.Frames(1);
    // One frame of 1/60 s at speed 10 blends a sixth of the way.
    EXPECT_NEAR(WorldTurn(part->transform()), 100, 1.0f);
    // Each frame keeps five sixths of the turn, so after 60 more frames the 100 degrees have
    // shrunk to about 0.002.
    world.Frames(60);
    EXPECT_NEAR(WorldTurn(part->transform()), 0, 0.5f);

    // To stand upright the part holds a local turn of about -120, so an arrow at 300 carries it to
    // 180, the farthest it can be from upright.
    arrow->transform().SetLocalEulerAngles({0, 0, 300});  // the part now hangs upside down
    world.Frames(90);
    EXPECT_NEAR(WorldTurn(part->transform()), 0, 0.5f);
    // The z angle alone would not reveal a tilt about x; the up vector does.
    const Vector3 up = part->transform().up();
    EXPECT_NEAR(up.y, 1, 1e-3) << "turned about the screen axis, not flipped over";
}

// Three levels are built so that the test can tell which one goes: the mark, as the part's parent,
// and not the icon above it.
TEST(ExclamationMark, ItsTimerRemovesItsParentAfterTwentySeconds) {
    test::TestWorld world;
    GameObject* icon = GameObject::Create("Icon");
    GameObject* mark = GameObject::Create("Mark", &icon->transform());
    GameObject* part = GameObject::Create("Part", &mark->transform());
    part->AddComponent<exclamationMarkScript>();
    // Raw pointers would dangle once the mark is destroyed, while a Ref can be tested afterwards.
    Ref<GameObject> markRef = mark, iconRef = icon;
    world.Frames(1);
    // The two waits bracket the limit: the first stops just under a tenth of a second short of it,
    // the second passes it by about as much.
    world.Seconds(exclamationMarkScript::kLifeSeconds - 0.1f);
    EXPECT_TRUE(markRef);
    world.Seconds(0.2f);
    EXPECT_FALSE(markRef);
    EXPECT_TRUE(iconRef);
}

TEST(IndicatorAssets, TheMarkTemplateHasTwoImagesAndTheControllerItsParameters) {
    test::TestWorld world;
    std::string error;
    auto controller = Assets::Get<AnimatorController>("ExclamationMark", &error);
    ASSERT_TRUE(controller) << error;
    for (const char* file :
         {"templates/ExclamationMark.json", "templates/IndicatorCanvas.json", "scenes/IndicatorDemo.json"}) {
        const std::vector<std::string> problems = SceneLoader::ValidateFile(AssetPaths::File(file));
        EXPECT_TRUE(problems.empty()) << file << ": " << (problems.empty() ? "" : problems[0]);
    }

    auto tpl = Assets::Get<Template>("ExclamationMark");
    ASSERT_TRUE(tpl);
    GameObject* mark = SceneLoader::Instantiate(*tpl);
    ASSERT_NE(mark, nullptr);
    ASSERT_GE(mark->transform().childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Image* image = mark->transform().GetChild(i)->gameObject().GetComponent<Image>();
        ASSERT_NE(image, nullptr) << "child " << i;
        // An image that takes raycasts would catch touches meant for what lies beneath the mark.
        EXPECT_FALSE(image->raycastTarget);
    }
    Animator* anim = mark->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    // Both flags and the trigger are set before a single step, so that one frame has to bring the
    // animator to its Large state.
    anim->SetBool("Trans_To_Flash", true);
    anim->SetBool("ExBoom_Flash", true);
    anim->SetTrigger("Flash_To_Large");
    world.Frames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Large");
    // A log line that names the mark fails the test, which also catches complaints that leave the
    // final state unchanged.
    for (const std::string& line : world.TakeLog())
        EXPECT_EQ(line.find("ExclamationMark"), std::string::npos) << line;
}

TEST(IndicatorAssets, TheDemoSceneShowsIconsInViewArrowsOutOfViewAndBothWarnings) {
    test::TestWorld world;
    // What counts as in view depends on the screen's shape, so the size is fixed before the scene
    // loads.
    Screen::SetSize(1280, 720);
    ASSERT_TRUE(world.LoadScene("IndicatorDemo"));
    world.Frames(60);
    // A missing object gives null, so the assertion in the loop reports the chicken's name instead
    // of the test crashing.
    auto indicatorOf = [](const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<TargetIndicator>() : nullptr;
    };
    struct Case {
        const char* chicken;
        bool outOfView, fullWarning;
    };
    // View and warning are independent: the table holds each of the four combinations at least
    // once.
    const Case cases[] = {{"ChickenAhead", false, false},     {"ChickenField", false, false},
                          {"ChickenNear", false, true},       {"ChickenEast", true, false},
                          {"ChickenWest", true, true},        {"ChickenBehind", true, false},
                          {"ChickenBehindRight", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chicken);
        TargetIndicator* t = indicatorOf(c.chicken);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->empty);
        EXPECT_EQ(t->m_outOfScreen, c.outOfView);
        EXPECT_EQ(t->fullWarning, c.fullWarning);
        EXPECT_EQ(t->empty->transform().parent()->gameObject().name, "Canvas2");
    }
    // These lookups go unchecked because the loop has already asserted that the three names exist;
    // keep them in the table. Out of view gives Flash, or BigFlash with the full warning; in view
    // the full warning gives Large.
    EXPECT_EQ(indicatorOf("ChickenEast")->Excla_Anim->GetCurrentStateName(), "Flash");
    EXPECT_EQ(indicatorOf("ChickenWest")->Excla_Anim->GetCurrentStateName(), "BigFlash");
    EXPECT_EQ(indicatorOf("ChickenNear")->Excla_Anim->GetCurrentStateName(), "Large");

    // Leaving the scene takes every icon with it (the new scene's chickens make theirs later).
    ASSERT_TRUE(world.LoadScene("IndicatorDemo"));
    // Two frames are few enough that the new chickens have no icons yet, so a child found here
    // would be left over from the first load.
    world.Frames(2);
    GameObject* canvas = GameObject::Find("Canvas2");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->transform().childCount(), 0);
}

}  // namespace
}  // namespace pb
