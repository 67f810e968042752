// Pointer routing: which element a press reaches (overlaps, canvas order, covers, groups, raycast
// flags, interactable), how handlers up the hierarchy are found, drags, scroll views and multi-touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Cover.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using uitest::MakeBox;

/// A hold-to-fire button and a drag-to-aim area as game code writes them.
class FirePad : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    int held = 0;
    void OnPointerDown(const PointerEventData&) override { ++held; }
    void OnPointerUp(const PointerEventData&) override { --held; }
};
class AimPad : public Behaviour, public IBeginDragHandler, public IDragHandler {
  public:
    Vector2 turned;
    int begins = 0;
    void OnBeginDrag(const PointerEventData&) override { ++begins; }
    void OnDrag(const PointerEventData& e) override { turned += e.delta; }
};

class UiPointerTest : public ::testing::Test {
  protected:
    void SetUp() override { canvas = uitest::MakeCanvas("Canvas"); }

    /// A button at (x, y, w, h) in canvas units (= pixels here, +y up) that counts its clicks in `clicks`.
    Button* MakeButton(const std::string& name, Transform& parent, float x, float y, float w, float h) {
        RectTransform* rt = MakeBox(name, parent, x, y, w, h);
        rt->gameObject()->AddComponent<Image>();
        Button* b = rt->gameObject()->AddComponent<Button>();
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    /// A tap at a canvas point (y up), as the screen sees it (y down).
    void TapAt(float x, float y, int pointer = 1) { uitest::Tap(world.engine(), {x, 720 - y}, pointer); }
    std::vector<std::string> TakeClicks() { return std::exchange(clicks, {}); }

    test::TestWorld world;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiPointerTest, TheTopmostElementTakesThePress) {
    MakeButton("Back", canvas->transform(), 0, 0, 200, 200);
    MakeButton("Front", canvas->transform(), 100, 100, 200, 200);  // later sibling: drawn over Back
    TapAt(150, 150);
    TapAt(50, 50);
    TapAt(250, 250);
    TapAt(600, 600);  // nothing there
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"Front", "Back", "Front"}));

    // A child is over its parent: its label is hit, and the click goes up to the button.
    Button* play = MakeButton("Play", canvas->transform(), 400, 0, 200, 100);
    RectTransform* label = MakeBox("Label", play->transform(), 0, 0, 200, 100);
    label->gameObject()->AddComponent<Text>()->raycastTarget = true;
    TapAt(500, 50);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Play"});
}

TEST_F(UiPointerTest, CanvasesAreTriedBySortingOrderThenHierarchy) {
    Canvas* popup = uitest::MakeCanvas("Popup", {1280, 720}, 10);
    Canvas* late =
        uitest::MakeCanvas("Late", {1280, 720}, 0);  // same order as Canvas, later in the hierarchy
    MakeButton("Hud", canvas->transform(), 0, 0, 300, 300);
    MakeButton("Dialog", popup->transform(), 100, 100, 100, 100);
    MakeButton("Toast", late->transform(), 0, 0, 50, 50);
    TapAt(150, 150);
    TapAt(25, 25);
    TapAt(250, 250);
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"Dialog", "Toast", "Hud"}));
    popup->sortingOrder = -1;
    TapAt(150, 150);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Hud"});

    // A nested canvas with its own sorting order rises above later canvases.
    RectTransform* tipRect = MakeBox("Tip", canvas->transform(), 0, 0, 40, 40);
    Canvas* tip = tipRect->gameObject()->AddComponent<Canvas>();
    MakeButton("TipButton", tipRect->transform(), 0, 0, 40, 40);
    TapAt(20, 20);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Toast"})
        << "without its own order it is part of Canvas";
    tip->overrideSorting = true;
    tip->sortingOrder = 5;
    TapAt(20, 20);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"TipButton"});
}

TEST_F(UiPointerTest, CoversGroupsAndRaycastFlagsDecideWhatIsHit) {
    Button* shop = MakeButton("Shop", canvas->transform(), 0, 0, 200, 200);
    RectTransform* dimmer = MakeBox("Dimmer", canvas->transform(), 0, 0, 1280, 720);
    Cover* cover = dimmer->gameObject()->AddComponent<Cover>();
    TapAt(100, 100);
    EXPECT_TRUE(TakeClicks().empty()) << "a cover stops pointers";
    cover->raycastTarget = false;
    TapAt(100, 100);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Shop"})
        << "a cover that does not block lets them through";

    // A decoration over the button: blocks while it is a raycast target, not once the flag is off.
    RectTransform* badge = MakeBox("Badge", canvas->transform(), 50, 50, 100, 100);
    Image* badgeImage = badge->gameObject()->AddComponent<Image>();
    TapAt(100, 100);
    EXPECT_TRUE(TakeClicks().empty());
    badgeImage->raycastTarget = false;
    TapAt(100, 100);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Shop"});
    badgeImage->raycastTarget = true;
    badgeImage->SetEnabled(false);
    TapAt(100, 100);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Shop"}) << "a disabled image is not hit";

    // A group that lets pointers through: the button under the panel is reached.
    RectTransform* panel = MakeBox("Panel", canvas->transform(), 0, 0, 300, 300);
    MakeButton("Inner", panel->transform(), 0, 0, 300, 300);
    CanvasGroup* group = panel->gameObject()->AddComponent<CanvasGroup>();
    TapAt(100, 100);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Inner"});
    group->blocksRaycasts = false;
    TapAt(100, 100);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Shop"});
    group->blocksRaycasts = true;
    group->interactable = false;
    TapAt(100, 100);
    EXPECT_TRUE(TakeClicks().empty()) << "a non-interactable group disables its buttons but still blocks";
    (void)shop;
}

TEST_F(UiPointerTest, NonInteractableButtonsDoNothingAndStillBlock) {
    MakeButton("Under", canvas->transform(), 0, 0, 200, 200);
    Button* locked = MakeButton("Locked", canvas->transform(), 0, 0, 200, 200);
    int downs = 0;
    locked->AddPointerDownListener([&] { ++downs; });
    locked->interactable = false;
    TapAt(100, 100);
    EXPECT_TRUE(TakeClicks().empty());
    EXPECT_EQ(downs, 0);
    locked->Click();
    EXPECT_TRUE(TakeClicks().empty()) << "Click() honours interactable too";

    // The disabled look is applied to its image by the next frame.
    world.Frames(1);
    EXPECT_EQ(locked->GetComponent<Image>()->tint(), locked->disabledColor);
    locked->interactable = true;
    TapAt(100, 100);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Locked"});
}

TEST_F(UiPointerTest, AClickNeedsTheLiftOnTheSameButton) {
    Button* a = MakeButton("A", canvas->transform(), 0, 0, 100, 100);
    MakeButton("B", canvas->transform(), 200, 0, 100, 100);
    int ups = 0;
    a->AddPointerUpListener([&] { ++ups; });
    EventSystem::PointerDown(3, {50, 670});
    world.Frames(1);
    EXPECT_TRUE(a->isPressed());
    EventSystem::PointerUp(3, {250, 670});
    world.Frames(1);
    EXPECT_TRUE(TakeClicks().empty()) << "lifted over B";
    EXPECT_EQ(ups, 1) << "but the press of A still ended";
    EXPECT_FALSE(a->isPressed());
}

TEST_F(UiPointerTest, FireAndAimTakeTwoFingersAtOnce) {
    RectTransform* aimArea = MakeBox("Aim", canvas->transform(), 0, 0, 1280, 720);
    aimArea->gameObject()->AddComponent<Image>()->color = Color::clear;  // invisible, still hit
    AimPad* aim = aimArea->gameObject()->AddComponent<AimPad>();
    RectTransform* fireRect = MakeBox("Fire", canvas->transform(), 1100, 50, 120, 120);
    fireRect->gameObject()->AddComponent<Image>();
    FirePad* fire = fireRect->gameObject()->AddComponent<FirePad>();

    EventSystem::PointerDown(0, {1160, 610});  // thumb on the fire button
    EventSystem::PointerDown(1, {400, 400});   // other thumb on the open screen
    world.Frames(1);
    EXPECT_EQ(fire->held, 1);
    EXPECT_TRUE(EventSystem::IsPointerOverUi({1160, 610}));
    EventSystem::PointerMove(1, {404, 400});  // inside the drag threshold
    world.Frames(1);
    EXPECT_EQ(aim->begins, 0);
    EventSystem::PointerMove(1, {430, 390});
    world.Frames(1);
    EventSystem::PointerMove(1, {440, 380});
    world.Frames(1);
    EXPECT_EQ(aim->begins, 1);
    EXPECT_NEAR(aim->turned.x, 36, 1e-3f) << "movement since the last event, once the drag has begun";
    EXPECT_NEAR(aim->turned.y, -20, 1e-3f);
    EXPECT_EQ(fire->held, 1) << "the fire finger is untouched by the aim finger";
    EventSystem::PointerUp(0, {1160, 610});
    EventSystem::PointerUp(1, {440, 380});
    world.Frames(1);
    EXPECT_EQ(fire->held, 0);
    EXPECT_FALSE(EventSystem::IsPointerPressingUi(0));
}

TEST_F(UiPointerTest, ADraggingFingerLightsNothingOnItsWayAndItsMovesNeedNoLayout) {
    RectTransform* aimArea = MakeBox("Aim", canvas->transform(), 0, 0, 1280, 720);
    aimArea->gameObject()->AddComponent<Image>()->color = Color::clear;
    AimPad* aim = aimArea->gameObject()->AddComponent<AimPad>();
    Button* button = MakeButton("Bomb", canvas->transform(), 600, 300, 100, 100);
    UiSystem& ui = world.engine().System<UiSystem>();

    EventSystem::PointerDown(1, {300, 400});
    world.Frames(1);
    EventSystem::PointerMove(1, {340, 400});  // the drag begins
    world.Frames(1);
    const unsigned pass = ui.layoutPass();
    EventSystem::PointerMove(1, {650, 370});  // across the button
    world.Frames(1);
    EXPECT_FALSE(button->isHovered()) << "the drag keeps the finger";
    EXPECT_EQ(ui.layoutPass(), pass) << "a drag's move is not hit-tested";
    EXPECT_NEAR(aim->turned.x, 350, 1e-3f);
    EventSystem::PointerUp(1, {650, 370});
    world.Frames(1);
    EXPECT_TRUE(TakeClicks().empty());

    // A finger held on a plain press target (no drag handler) slides across the button the same way.
    FirePad* pad = aimArea->gameObject()->AddComponent<FirePad>();
    aimArea->gameObject()->GetComponent<AimPad>()->SetEnabled(false);
    EventSystem::PointerDown(2, {300, 400});
    world.Frames(1);
    ASSERT_EQ(pad->held, 1);
    const unsigned held = ui.layoutPass();
    EventSystem::PointerMove(2, {650, 370});
    world.Frames(1);
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(ui.layoutPass(), held);
    EventSystem::PointerUp(2, {650, 370});
    world.Frames(1);
    EXPECT_EQ(pad->held, 0);
}

TEST_F(UiPointerTest, DraggingAScrollListScrollsInsteadOfClicking) {
    // A 300×200 viewport showing a column of ten 100-unit-tall buttons.
    RectTransform* view = MakeBox("View", canvas->transform(), 100, 100, 300, 200);
    view->gameObject()->AddComponent<Image>();
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->movementType = ScrollMovement::Clamped;
    scroll->inertia = false;
    RectTransform* content =
        uitest::MakeRect("Content", view->transform(), {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 1000});
    scroll->content = content;
    for (int i = 0; i < 10; ++i)
        MakeButton("Item" + std::to_string(i), content->transform(), 0, 900 - 100.0f * i, 300, 100);
    world.Frames(1);

    // The first item fills the top half of the view; item 2 is below the view, clipped away.
    TapAt(250, 250);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Item0"});
    TapAt(250, 50);
    EXPECT_TRUE(TakeClicks().empty()) << "outside the viewport nothing of the list is hit";
    EXPECT_FALSE(uitest::Ui().Raycast({250, 720 - 50}));

    // Drag up by 150: the list follows and no item is clicked.
    EventSystem::PointerDown(1, {250, 720 - 120});
    world.Frames(1);
    for (int step = 1; step <= 5; ++step) {
        EventSystem::PointerMove(1, {250, 720 - 120 - 30.0f * step});
        world.Frames(1);
    }
    EventSystem::PointerUp(1, {250, 720 - 270});
    world.Frames(1);
    EXPECT_TRUE(TakeClicks().empty());
    EXPECT_NEAR(content->anchoredPosition.y, 150, 1e-3f);
    TapAt(250, 250);
    EXPECT_EQ(TakeClicks(), std::vector<std::string>{"Item1"});

    // Clamped at the end: a long drag stops with the last item at the bottom.
    EventSystem::PointerDown(1, {250, 720 - 110});
    for (int step = 1; step <= 20; ++step)
        EventSystem::PointerMove(1, {250, 720 - 110 - 100.0f * step});
    EventSystem::PointerUp(1, {250, 720 - 110 - 2000});
    world.Frames(2);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-4f);

    // The wheel scrolls back up, clamped at the top.
    EventSystem::Scroll({250, 720 - 200}, {0, 100});
    world.Frames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace pb
