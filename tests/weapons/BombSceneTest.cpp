// The two bombs in a real level scene, driven through the automation console as a tester would:
// the stock from the save record on the buttons' counters, the chicken bomb's key drops the barrel
// and its blast kills the running chickens, the freeze bomb's button freezes the next ones, and the
// record keeps what is left.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

using nlohmann::json;

// Both tests drive the game by text: a command line goes into the console, its JSON reply is
// parsed, and the expectations read fields out of that reply. The fixture first writes a save
// record with two bombs of each kind and then loads the level, so counters, bomb effects and
// record can be checked against known numbers. Steps have to stay in sequence, because each wait
// or frame command advances the one game world that later queries look at.
constexpr const char* kChiButton = "/WeaponHud/BombControls/ChickenBombButton";
constexpr const char* kFreButton = "/WeaponHud/BombControls/FreezeBombButton";

class BombSceneTest : public ::testing::Test {
  protected:
    // The record is saved before the level loads, so the scene starts from this stock: the two
    // levels of 2 become the "2/3" and "2/4" the tests expect on the counters.
    void SetUp() override {
        Entries e = sm::Load();
        e.update3 = 4;
        e.screenTut = 1;
        e.Joy = 1;
        e.chiLvl = 2;
        e.freLvl = 2;
        sm::Save(e);
        GameSetup::AddConsoleCommands(console);
        ASSERT_EQ(Run("load SampleScene").value("scene", ""), "SampleScene");
        Run("frames 2");
    }
    void Play() { ASSERT_TRUE(Run("click /StartMenu/PlayButton").value("ok", false)); }
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    // A reply without a "value" field yields a JSON null, which equals neither true nor false, so
    // a failed lookup can't pass as either state.
    json Get(const std::string& path, const std::string& field) {
        return Run("get \"" + path + "\" " + field)["value"];
    }
    /// The paths of the running chickens on the field, once at least `n` are (at most 30 s).
    std::vector<std::string> Runners(std::size_t n) {
        // The list is rebuilt on every poll, so a runner that died since the last one drops out.
        // After 60 polls it may still be shorter than `n`, which is why callers check its size.
        std::vector<std::string> paths;
        for (int i = 0; i < 60 && paths.size() < n; ++i) {
            Run("wait 0.5");
            paths.clear();
            // The reply needs a name of its own: looping straight over a member of the temporary
            // would leave the range dangling.
            const json found = Run("find Enemy");
            for (const json& o : found["objects"])
                if (Get(o["path"], "Target.alive") == true) paths.push_back(o["path"]);
        }
        return paths;
    }
    json Record() { return Run("record")["record"]; }

    // Declared before the console, which is built from this world's engine and must be destroyed
    // first.
    test::TestWorld world{5};
    AutomationConsole console{world.engine()};
};

TEST_F(BombSceneTest, TheChickenBombKillsTheRunnersAndTheFreezeBombFreezesTheNextOnes) {
    Play();
    EXPECT_EQ(Get(std::string(kChiButton) + "/Count", "Text.text"), "2/3");
    EXPECT_EQ(Get(std::string(kFreButton) + "/Count", "Text.text"), "2/4");
    EXPECT_EQ(Get(kChiButton, "GameObject.activeInHierarchy"), true) << "shown in the round";

    // These paths are kept so that the same runners can be checked for death after the blast.
    const std::vector<std::string> first = Runners(2);
    ASSERT_GE(first.size(), 2u);
    EXPECT_TRUE(Run("action ChickenBomb down").value("ok", false));
    Run("frames 1");
    Run("action ChickenBomb up");
    EXPECT_EQ(Get("/ChickenBomb/Barrel", "Transform.position")[1] > 0, true) << "the barrel falls";
    Run("wait 0.4");
    EXPECT_EQ(Get("/ChickenBomb/Blast", "GameObject.active"), true);
    for (const std::string& runner : first)
        EXPECT_EQ(Get(runner, "Target.alive"), false) << runner;
    // One bomb is spent from the record, 2 to 1, while the counter's limit of 3 stays.
    EXPECT_EQ(Record()["chiLvl"], 1);
    EXPECT_EQ(Get(std::string(kChiButton) + "/Count", "Text.text"), "1/3");

    // Runners killed by the blast can't appear here, since only live targets are collected.
    const std::vector<std::string> next = Runners(1);
    ASSERT_GE(next.size(), 1u);
    ASSERT_TRUE(Run(std::string("click ") + kFreButton).value("ok", false));
    Run("wait 0.9");
    for (const std::string& runner : next) {
        if (Get(runner, "Target.alive") != true) continue;  // reached the player meanwhile
        EXPECT_EQ(Get(runner, "EnemyController.iceCubeOnOff"), true) << runner;
    }
    EXPECT_EQ(Record()["freLvl"], 1);
    EXPECT_EQ(Get(std::string(kFreButton) + "/Count", "Text.text"), "1/4");
    EXPECT_FALSE(Run("find component:frostBombPartParentScript")["objects"].empty())
        << "the wave is in the scene";
}

// Both stocks start at 2 and one purchase of each makes 3, which the record must show before the
// round and the counters once it runs. The coins are added first so that the purchases can be paid
// for.
TEST_F(BombSceneTest, BombsBoughtInTheShopBeforePlayShowOnTheCounters) {
    ASSERT_TRUE(Run("call /CoinCounter Money.AddMoneyPurchase 9000").value("ok", false));
    ASSERT_TRUE(Run("click /StartMenu/ShopButton").value("ok", false));
    Run("frames 5");
    ASSERT_TRUE(Run("click /Shop/Page0/Window/Supplies/ChickenBomb/Buy").value("ok", false));
    ASSERT_TRUE(Run("click /Shop/Page0/Window/Supplies/FreezeBomb/Buy").value("ok", false));
    ASSERT_EQ(Record()["chiLvl"], 3);
    // The round is started from the shop's own play button here, not from the start menu.
    ASSERT_TRUE(Run("click /Shop/Page0/Window/PlayButton").value("ok", false));
    Run("wait 1.5");
    ASSERT_EQ(Get("/WaveController", "WaveSpawner.playtime"), true) << "the round started";
    EXPECT_EQ(Get(std::string(kChiButton) + "/Count", "Text.text"), "3/3");
    EXPECT_EQ(Get(std::string(kFreButton) + "/Count", "Text.text"), "3/4");
}

}  // namespace
}  // namespace pb
