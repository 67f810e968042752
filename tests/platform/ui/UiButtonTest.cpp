// Buttons: scene-file bindings call reflected methods by name, in order, with their arguments; broken
// bindings are reported and skipped; C++ listeners run after the bindings; press and lift bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Methods and listeners all append here, so the order of entries is the order of calls. Being
// global it outlives a test, and SetUp has to clear it.
std::vector<std::string> g_calls;

/// A game component with methods buttons call.
class MenuProbe : public Behaviour {
  public:
    std::string name = "menu";
    void Play() { g_calls.push_back(name + ".Play"); }
    void Level(int n) { g_calls.push_back(name + ".Level " + std::to_string(n)); }
    // std::to_string writes six decimals, so 0.25 is recorded as 0.250000.
    void Volume(float v) { g_calls.push_back(name + ".Volume " + std::to_string(v)); }
    void Open(const std::string& panel) { g_calls.push_back(name + ".Open " + panel); }
    void Mute(bool on) { g_calls.push_back(name + ".Mute " + (on ? "on" : "off")); }
    void Buy(const std::string& item, int count) {
        g_calls.push_back(name + ".Buy " + item + " x" + std::to_string(count));
    }
    void Follow(GameObject* go) { g_calls.push_back(name + ".Follow " + (go ? go->name : "null")); }
    // The exception must stop at the button: its text is expected in the log, and the next binding
    // still runs.
    void Fail() { throw std::runtime_error("out of coins"); }
    // Bindings find methods by the strings given here, so renaming a C++ method is harmless while
    // its string stays.
    static void Fields(Reflect<MenuProbe>& r) {
        r.Field("name", &MenuProbe::name)
            .Method("Play", &MenuProbe::Play)
            .Method("Level", &MenuProbe::Level)
            .Method("Volume", &MenuProbe::Volume)
            .Method("Open", &MenuProbe::Open)
            .Method("Mute", &MenuProbe::Mute)
            .Method("Buy", &MenuProbe::Buy)
            .Method("Follow", &MenuProbe::Follow)
            .Method("Fail", &MenuProbe::Fail);
    }
};

class UiButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name registered here is the one the bindings write before the dot.
        ComponentRegistry::Add<MenuProbe>("MenuProbe");
        g_calls.clear();
        game = GameObject::Create("Game");
        game->AddComponent<MenuProbe>();
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        RectTransform* rt = uitest::MakeBox("Play", canvas->transform(), 0, 0, 200, 100);
        rt->gameObject()->AddComponent<Image>();
        button = rt->gameObject()->AddComponent<Button>();
        // Discards lines logged during setup, so that each test counts only its own.
        world.TakeLog();
    }
    // Targets the Game object; tests that need another target, or none, change the result
    // afterwards.
    UiBinding Bind(const std::string& method, const std::string& argument = "") {
        UiBinding b;
        b.target = game;
        b.method = method;
        b.argument = argument;
        return b;
    }
    // The point has to lie on the 200 by 100 box made in SetUp; move one and the other must
    // follow.
    void Tap() { uitest::Tap(world.engine(), {100, 670}); }

    test::TestWorld world;
    GameObject* game = nullptr;
    Button* button = nullptr;
};

TEST_F(UiButtonTest, BindingsRunInOrderWithTheirArguments) {
    GameObject* panel = GameObject::Create("ShopPanel");
    // Starts inactive so that the SetActive binding has a visible effect.
    panel->SetActive(false);
    UiBinding follow = Bind("MenuProbe.Follow");
    // An object is passed through this field, while the other arguments are text.
    follow.objectArgument = panel;
    // Text is converted to the parameter's type: "3" becomes an int, and a string may come bare or
    // in JSON quotes, which are removed. Several arguments need a JSON array. "Play" names no
    // component, so it is looked up among those on the target.
    button->onClick = {Bind("MenuProbe.Level", "3"),          Bind("MenuProbe.Volume", "0.25"),
                       Bind("MenuProbe.Open", "Shop"),        Bind("MenuProbe.Open", "\"two words\""),
                       Bind("MenuProbe.Mute", "true"),        Bind("Play"),
                       Bind("MenuProbe.Buy", "[\"egg\", 2]"), follow};
    UiBinding show;
    show.target = panel;
    // The GameObject prefix calls the target object itself instead of one of its components.
    show.method = "GameObject.SetActive";
    show.argument = "true";
    button->onClick.push_back(show);
    button->AddListener([] { g_calls.push_back("listener"); });
    Tap();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"menu.Level 3", "menu.Volume 0.250000", "menu.Open Shop",
                                                 "menu.Open two words", "menu.Mute on", "menu.Play",
                                                 "menu.Buy egg x2", "menu.Follow ShopPanel", "listener"}));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(button->clickCount(), 1);
    EXPECT_TRUE(world.TakeLog().empty());
}

TEST_F(UiButtonTest, ABrokenBindingIsLoggedAndTheRestStillRun) {
    GameObject* plain = GameObject::Create("Plain");
    UiBinding missingTarget = Bind("MenuProbe.Play");
    missingTarget.target.reset();
    UiBinding wrongObject = Bind("MenuProbe.Play");
    wrongObject.target = plain;
    // Eight bindings fail, each in its own way, and the good one comes last. Stopping at any
    // failure would leave g_calls empty.
    button->onClick = {missingTarget,
                       wrongObject,
                       Bind("MenuProbe.Nope"),
                       Bind("Nothing"),
                       Bind("MenuProbe.Level", "many"),
                       Bind("MenuProbe.Level"),
                       Bind("MenuProbe.Buy", "egg"),
                       Bind("MenuProbe.Fail"),
                       Bind("MenuProbe.Play")};
    Tap();
    EXPECT_EQ(g_calls, std::vector<std::string>{"menu.Play"});
    const std::vector<std::string> log = world.TakeLog();
    ASSERT_EQ(log.size(), 8u);
    // These are parts of the log lines, in binding order; the number in brackets is the position
    // in onClick, counted from 0.
    const char* expected[] = {"onClick[0]: the target of MenuProbe.Play is missing",
                              "onClick[1]: /Plain has no component MenuProbe",
                              "onClick[2]: MenuProbe has no callable method Nope",
                              "onClick[3]: no component on /Game has a callable method Nothing",
                              "onClick[4]: argument 1 (\"many\") should be int",
                              "onClick[5]: the method takes 1 argument(s) and the binding gives none",
                              "onClick[6]: the method takes 2 arguments; write them as a JSON array",
                              "onClick[7]: MenuProbe.Fail failed: out of coins"};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_NE(log[i].find("Button /Canvas/Play"), std::string::npos) << log[i];
        EXPECT_NE(log[i].find(expected[i]), std::string::npos) << log[i];
    }
}

TEST_F(UiButtonTest, PressAndLiftBindingsFrameAHold) {
    button->onPointerDown = {Bind("MenuProbe.Mute", "true")};
    button->onPointerUp = {Bind("MenuProbe.Mute", "false")};
    button->onClick = {Bind("MenuProbe.Play")};
    button->AddPointerDownListener([] { g_calls.push_back("down listener"); });
    button->AddPointerUpListener([] { g_calls.push_back("up listener"); });
    // The press and the release below carry the same pointer id, 7, so they belong to one hold.
    EventSystem::PointerDown(7, {100, 670});
    world.Frames(3);
    // Three frames of holding add nothing: the press calls do not repeat, and no click comes
    // before the lift.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"menu.Mute on", "down listener"}));
    EventSystem::PointerUp(7, {100, 670});
    world.Frames(1);
    // On release the lift binding runs first, then the lift listener, and the click last.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"menu.Mute on", "down listener", "menu.Mute off",
                                                 "up listener", "menu.Play"}));
    g_calls.clear();
    // Drops the C++ listeners for press and lift alike but keeps the bindings, so the next tap
    // records three calls instead of five.
    button->RemoveAllListeners();
    Tap();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"menu.Mute on", "menu.Mute off", "menu.Play"}));
}

}  // namespace
}  // namespace pb
