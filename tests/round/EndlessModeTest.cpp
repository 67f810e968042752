// Endless mode on a small arena: the switch, the wave cycle that never waits for kills, the HUD's
// kill count, the key carriers' odds and the TNT spots with their cool-down.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "frontend/deathMenu.h"
#include "persist/sm.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "round/KeyCarrier.h"
#include "round/LevelTable.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/SpotBarrel.h"
#include "round/WaveMode.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// A running chicken that stands still: counts itself alive, notes when it came and the jumper
/// draw of its spawn tick, and can carry the key.
class StandingChicken : public Behaviour, public KeyCarrier {
  public:
    static std::vector<double> spawns;
    static std::vector<int> jumperDraws;
    static int carriers;
    void OnEnable() override {
        ++Player::aliveCountE1;
        spawns.push_back(Time::timeAsDouble());
        if (const WaveSpawner* ws = RoundContext::controller()) jumperDraws.push_back(ws->e2Rand);
    }
    void OnDisable() override { --Player::aliveCountE1; }
    void TurnKeyOn(bool onOff) override { carriers += onOff ? 1 : 0; }
};
std::vector<double> StandingChicken::spawns;
std::vector<int> StandingChicken::jumperDraws;
int StandingChicken::carriers = 0;

/// A TNT barrel: notes its spot and when it was put there.
class SpotTnt : public Behaviour, public SpotBarrel {
  public:
    static std::vector<std::pair<double, int>> placed;  ///< (time, tntNo)
    void StandOnSpot(int tntNo) override { placed.emplace_back(Time::timeAsDouble(), tntNo); }
};
std::vector<std::pair<double, int>> SpotTnt::placed;

class EndlessModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ComponentRegistry::Override<StandingChicken>("StandingChicken");
        ComponentRegistry::Override<SpotTnt>("SpotTnt");
        StandingChicken::spawns.clear();
        StandingChicken::jumperDraws.clear();
        StandingChicken::carriers = 0;
        SpotTnt::placed.clear();
        root_ = world.dataDir() / "assets";
        for (const char* dir : {"templates", "scenes", "settings"})
            std::filesystem::create_directories(root_ / dir);
        std::filesystem::copy_file(AssetPaths::File(LevelTable::kFile), root_ / LevelTable::kFile);
        Write("templates/Runner.json",
              R"({"name": "Runner", "tag": "Enemy", "components": [{"type": "StandingChicken"}]})");
        Write("templates/Jumper.json", R"({"name": "Jumper", "tag": "Enemy2"})");
        Write("templates/Tnt.json", R"({"name": "Tnt", "tag": "tnt", "components": [{"type": "SpotTnt"}]})");
        AssetPaths::SetRoot(root_);
        Assets::Forget<Template>();
        LevelTable::Forget();
        WaveSpawner::chickens = 0;
    }
    void TearDown() override {
        AssetPaths::SetRoot({});
        Assets::Forget<Template>();
        LevelTable::Forget();
        WaveSpawner::chickens = 0;
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    /// Map level `select` in level scene `scene` with the record's endless switch on, up to PLAY:
    /// what the start menu does then is done by the test (playtime, the switch).
    void LoadArena(int select, int scene, int keys = 0) {
        Entries e;
        e.SelectLevel = select;
        e.lvlnum = select - 1;
        e.infinitMode = 1;
        int* flags[] = {&e.Scene1Active, &e.Scene2Active, &e.Scene3Active, &e.Scene4Active, &e.Scene5Active,
                        &e.Scene6Active, &e.Scene7Active, &e.Scene8Active, &e.Scene9Active};
        *flags[scene - 1] = 1;
        int* keyFields[] = {&e.KeyLevel1, &e.KeyLevel2, &e.KeyLevel3, &e.KeyLevel4, &e.KeyLevel5,
                            &e.KeyLevel6, &e.KeyLevel7, &e.KeyLevel8, &e.KeyLevel9, &e.KeyLevel10};
        *keyFields[select - 1] = keys;
        if (scene == 6) e.SceneUfoActive = 1;
        sm::Save(e);
        Write("scenes/Arena.json", R"({"objects": [
          {"name": "WaveController", "tag": "GameController", "components": [{"type": "WaveSpawner",
            "waves": [{"name": "A", "count": 3, "betweenLower": 0.15, "betweenUpper": 0.31},
                      {"name": "B", "count": 7, "betweenLower": 0.3, "betweenUpper": 0.7}],
            "levelText": "/Hud/WaveText:Text", "bannerText": "/Hud/Banner:Text", "keyText": "/Hud/Keys/Count:Text",
            "keyParentObj": "/Hud/Keys", "dm": "/DeathMenu:deathMenu", "tntInfinite": "Tnt"}]},
          {"name": "DeathMenu", "components": [{"type": "deathMenu", "targets": [3, 3, 3, 3, 3, 3, 7, 5, 3, 3]}]},
          {"name": "Hud", "children": [{"name": "WaveText", "components": [{"type": "Text"}]},
            {"name": "Banner", "components": [{"type": "Text"}]},
            {"name": "Keys", "active": false, "children": [{"name": "Count", "components": [{"type": "Text"}]}]}]},
          {"name": "Pool", "components": [{"type": "ObjectPooler", "itemsToPool": [
            {"objectToPool": "Runner", "amountToPool": 40}, {"objectToPool": "Jumper", "amountToPool": 3}]}]},
          {"name": "S0", "tag": "spawnPoints"}, {"name": "S1", "tag": "spawnPoints"}, {"name": "S2", "tag": "spawnPoints"},
          {"name": "BigChick", "tag": "BigChick"}, {"name": "bigChikChild", "tag": "bigChikChild"},
          {"name": "MagicHat", "tag": "MagicHat"}, {"name": "SantaHat", "tag": "SantaHat"},
          {"name": "PumpkinHat", "tag": "PumpkinHat"}, {"name": "BigHitbox", "tag": "BigHitbox"},
          {"name": "Barrel", "tag": "EnemyB", "transform": {"p": [50, 0, 50]}}, {"name": "B1", "tag": "BarrelSpawn"},
          {"name": "tnt", "tag": "tntBarrelSpawn", "children": [{"name": "t1", "transform": {"p": [-6, 0, 12]}},
            {"name": "t2", "transform": {"p": [0, 0, 14]}}, {"name": "t3", "transform": {"p": [6, 0, 12]}}]},
          {"name": "G1", "tag": "jumpPointsG1", "children": [{"name": "a"}]},
          {"name": "G2", "tag": "jumpPointsG2", "children": [{"name": "b"}]},
          {"name": "G3", "tag": "jumpPointsG3", "children": [{"name": "c"}]},
          {"name": "R", "tag": "RSide", "children": [{"name": "r1"}, {"name": "r2"}]},
          {"name": "L", "tag": "LSide", "children": [{"name": "l1"}, {"name": "l2"}]},
          {"name": "U", "tag": "ufoPoints", "children": [{"name": "u1"}, {"name": "u2"}, {"name": "u3"}]}
        ]})");
        ASSERT_TRUE(world.LoadScene("Arena"));
        world.Frames(1);  // the controller and the pool set themselves up
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        ASSERT_NE(ws, nullptr);
        StandingChicken::spawns.clear();  // the pool's copies woke once while it filled itself
        StandingChicken::jumperDraws.clear();
    }
    /// PLAY with the endless switch on.
    void Play() {
        ws->playtime = true;
        ws->ChangeThingsToInfinitMode();
    }
    double Now() { return world.engine().clock().time; }
    std::string Shown(const char* path) { return GameObject::Find(path)->GetComponent<Text>()->text; }
    /// Steps frames until `pred` holds or `seconds` have passed; false when it never held.
    bool Until(const std::function<bool()>& pred, double seconds) {
        const double end = Now() + seconds;
        while (!pred()) {
            if (Now() > end) return false;
            world.Frames(1);
        }
        return true;
    }
    /// Destroys `g` at the end of the frame (once).
    void Destroy(GameObject* g) {
        if (!g->IsDestroying()) world.engine().Destroy(g);
    }
    void ClearArena() {
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
            g->SetActive(false);
    }

    test::TestWorld world{11};
    std::filesystem::path root_;
    WaveSpawner* ws = nullptr;
};

TEST_F(EndlessModeTest, TheSwitchMakesEachWaveOneQuickRecordAndCountsKillsOnTheHud) {
    struct Case {
        const char* name;
        int select, scene;
        float pauseAfterFirstFrame;  // timeBetweenMidWaves once play has run a frame
    };
    const Case cases[] = {{"map level 1", 1, 1, 1}, {"level scene 6 keeps no pause", 7, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadArena(c.select, c.scene);
        EXPECT_EQ(ws->sideAtaTime, c.scene == 6) << "level scene 6 starts one side at a time";
        Play();
        EXPECT_TRUE(ws->infinitMode);
        EXPECT_STREQ(ws->Mode().Name(), "endless");
        EXPECT_FLOAT_EQ(ws->waves[0].count, 5);
        EXPECT_FLOAT_EQ(ws->waves[0].betweenLower, 0.4f);
        EXPECT_FLOAT_EQ(ws->waves[0].betweenUpper, 0.8f);
        EXPECT_FLOAT_EQ(ws->waves[0].rate, 0);
        EXPECT_FLOAT_EQ(ws->waves[1].count, 0) << "each displayed wave is record 0 alone";
        EXPECT_FALSE(ws->noPlayChick2) << "jumping chickens allowed";
        EXPECT_TRUE(ws->noPlayChick3);
        EXPECT_TRUE(ws->noPlayChick4);
        EXPECT_FLOAT_EQ(ws->runSpeed, 2.1f);
        EXPECT_FALSE(ws->sideAtaTime) << "both sides at once";
        EXPECT_TRUE(GameObject::Find("/DeathMenu")->GetComponent<deathMenu>()->canOpenShare);
        EXPECT_EQ(Shown("/Hud/WaveText"), "Chickens: 0");
        world.Frames(1);
        EXPECT_FLOAT_EQ(ws->timeBetweenMidWaves, c.pauseAfterFirstFrame);

        // Kills: the HUD shows the count at once; its working copy catches up one a frame.
        WaveSpawner::chickens += 3;
        world.Frames(1);
        EXPECT_EQ(Shown("/Hud/WaveText"), "Chickens: 3");
        EXPECT_EQ(ws->oldChickCount, 1);
        world.Frames(2);
        EXPECT_EQ(ws->oldChickCount, 3);
        Text* hud = GameObject::Find("/Hud/WaveText")->GetComponent<Text>();
        hud->text = "";
        world.Frames(1);
        EXPECT_EQ(hud->text, "") << "nothing new to show";
        WaveSpawner::chickens += 1;
        world.Frames(1);
        EXPECT_EQ(Shown("/Hud/WaveText"), "Chickens: 4");
        WaveSpawner::chickens = 0;
    }
}

// Wave 1: five chickens 1.25 to 2.5 s apart; the record ends one interval after the last, and the
// next wave begins 1 s + 2.8 s later although every chicken still stands.
TEST_F(EndlessModeTest, WaveOneSpawnsFiveAtItsRateAndTheNextComesWithoutKills) {
    LoadArena(1, 1);
    Play();
    ASSERT_TRUE(Until([] { return StandingChicken::spawns.size() == 5; }, 30));
    const auto& t = StandingChicken::spawns;
    EXPECT_NEAR(t[0], 3.0, 3.5 / 60) << "the scene's first countdown, within a few frames";
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_GE(t[i] - t[i - 1], 1 / 0.8 - 0.02) << i;
        EXPECT_LE(t[i] - t[i - 1], 1 / 0.4 + 0.02) << i;
    }
    ASSERT_TRUE(Until([&] { return ws->state == SpawnState::WAITING; }, 5));
    const double ended = Now();
    EXPECT_GE(ended - t[4], 1 / 0.8 - 0.02);
    EXPECT_LE(ended - t[4], 1 / 0.4 + 0.02);
    ASSERT_TRUE(Until([] { return StandingChicken::spawns.size() == 6; }, 10));
    EXPECT_NEAR(StandingChicken::spawns[5] - ended, 3.8, 6.5 / 60) << "about 3.8 s, give or take frames";
    EXPECT_EQ(Player::aliveCountE1, 6) << "nobody was killed";
    EXPECT_EQ(ws->level, 2);
    EXPECT_EQ(Shown("/Hud/Banner"), "") << "no wave banner";
}

// Far past the level's three waves with every chicken standing: no win, no barrel chicken, the
// count compounds, and the jumper draw runs 0..279.
TEST_F(EndlessModeTest, TheWavesNeverEndAndJumpersAreDrawnFromTwoHundredAndEighty) {
    LoadArena(1, 1);
    Play();
    ASSERT_TRUE(Until([&] { return ws->level == 8; }, 200));
    EXPECT_FALSE(ws->levelFinish);
    EXPECT_EQ(GameObject::Find("/Barrel")->transform().position(), Vector3(50, 0, 50))
        << "no barrel chicken between endless waves";
    EXPECT_NEAR(ws->waves[0].count, 5 * std::pow(1.05f, 6), 1e-3) << "compounded at waves 2 to 7";
    for (int i = 0; i < 60 * 600 && StandingChicken::jumperDraws.size() < 300; ++i) {
        ClearArena();  // room in the pool for every spawn
        world.Frames(1);
    }
    ASSERT_GE(StandingChicken::jumperDraws.size(), 300u);
    int above109 = 0, outside = 0;
    for (int d : StandingChicken::jumperDraws) {
        above109 += d > 109 ? 1 : 0;
        outside += d < 0 || d > 279 ? 1 : 0;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(above109, 0.45 * static_cast<double>(StandingChicken::jumperDraws.size()))
        << "170 in 280 draws lie above the story's 0..109";
}

// Once the 40 s wait is over every spawn may carry the key: 3 in 100 with fewer than two keys,
// 1 in 100 with two, never with three.
TEST_F(EndlessModeTest, CarriersComeAtTheOddsOfTheLevelsKeyCount) {
    struct Case {
        int keys;
        const char* text;
        double low, high;  // carriers per spawn
    };
    const Case cases[] = {{1, ": 1/3", 0.018, 0.045}, {2, ": 2/3", 0.003, 0.02}, {3, ": 3/3", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoadArena(2, 2, c.keys);
        Play();
        EXPECT_EQ(Shown("/Hud/Keys/Count"), c.text);
        while (StandingChicken::spawns.size() < 1500 && Now() < 3000) {
            ws->keyAllowed = true;  // as if the 40 s had passed after every carrier
            world.Frames(1);
            ClearArena();
        }
        const double share = StandingChicken::carriers / static_cast<double>(StandingChicken::spawns.size());
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
        StandingChicken::spawns.clear();
        StandingChicken::carriers = 0;
    }
}

// The spot loop draws every 6 to 9 whole seconds and puts a barrel on a free spot 30 times in 100;
// two free spots share the barrels; outside endless mode the draws do nothing.
TEST_F(EndlessModeTest, TheSpotLoopFillsFreeSpotsEvenlyOnWholeSeconds) {
    LoadArena(1, 1);
    Play();
    ws->E1Cancel = true;  // no chickens needed
    const double start = Now();
    // Spot 1 stays taken; a barrel on spot 2 or 3 is cleared at once (no cool-down).
    GameObject* blocker = GameObject::Create("Blocker");
    ws->barrelInfiniteSpawn[0] = blocker;
    for (int i = 0; i < 60 * 3000; ++i) {
        world.Frames(1);
        for (std::size_t s = 1; s < 3; ++s)
            if (GameObject* barrel = ws->barrelInfiniteSpawn[s].get()) Destroy(barrel);
    }
    int onSpot[4] = {0, 0, 0, 0};
    double lastAt = start;
    for (const auto& [at, spot] : SpotTnt::placed) {
        ++onSpot[spot];
        EXPECT_NEAR(std::fmod(at - start + 0.5, 1.0), 0.5, 0.03) << "draws fall on whole seconds";
        EXPECT_GE(at - lastAt, 6 - 0.03);
        lastAt = at;
    }
    // 3000 s of draws 7.5 s apart on average, 3 in 10 successful: about 120 barrels.
    const int barrels = onSpot[2] + onSpot[3];
    EXPECT_GT(barrels, 85);
    EXPECT_LT(barrels, 155);
    EXPECT_EQ(onSpot[1], 0) << "the taken spot";
    EXPECT_GT(onSpot[2], barrels / 3);
    EXPECT_GT(onSpot[3], barrels / 3);

    // The story's waves: the loop goes on drawing, without barrels.
    ws->infinitMode = false;
    ws->barrelInfiniteSpawn[0] = Ref<GameObject>();
    SpotTnt::placed.clear();
    world.Seconds(300);
    EXPECT_TRUE(SpotTnt::placed.empty());
}

// All three spots taken: nothing new until a barrel goes and its spot has cooled for 10 to 19 whole
// seconds. Spot numbers other than 1 to 3 are ignored, and a level with two spots fills only those.
TEST_F(EndlessModeTest, ADestroyedBarrelsSpotCoolsDownBeforeItIsFilledAgain) {
    LoadArena(1, 1);
    Play();
    ws->E1Cancel = true;
    ASSERT_TRUE(Until([&] { return SpotTnt::placed.size() == 3; }, 600));
    SpotTnt::placed.clear();
    world.Seconds(120);
    EXPECT_TRUE(SpotTnt::placed.empty()) << "no spot is free";

    ws->tntBarrelDelay(0);
    ws->tntBarrelDelay(4);
    EXPECT_FALSE(ws->tnt1Wait || ws->tnt2Wait || ws->tnt3Wait);
    Ref<GameObject> second = ws->barrelInfiniteSpawn[1];
    Destroy(second.get());
    world.Frames(1);
    ws->tntBarrelDelay(2);  // as the barrel does when it goes off
    EXPECT_TRUE(ws->tnt2Wait);
    EXPECT_FALSE(ws->barrelInfiniteSpawn[1]) << "the slot empties with its barrel";
    const double gone = Now();
    ASSERT_TRUE(Until([&] { return !ws->tnt2Wait; }, 25));
    const double cooled = Now() - gone;
    EXPECT_GE(cooled, 10 - 0.03);
    EXPECT_LE(cooled, 19 + 0.03);
    EXPECT_NEAR(cooled, std::round(cooled), 0.03) << "whole seconds";
    EXPECT_TRUE(SpotTnt::placed.empty()) << "nothing during the cool-down";
    ASSERT_TRUE(Until([] { return !SpotTnt::placed.empty(); }, 600));
    EXPECT_EQ(SpotTnt::placed[0].second, 2);

    // Two spots only: the third never gets one.
    for (auto& slot : ws->barrelInfiniteSpawn)
        if (GameObject* barrel = slot.get()) Destroy(barrel);
    ws->barrelPointsTnt.resize(2);
    SpotTnt::placed.clear();
    world.Seconds(600);
    ASSERT_FALSE(SpotTnt::placed.empty());
    for (const auto& placed : SpotTnt::placed)
        EXPECT_LE(placed.second, 2);
}

}  // namespace
}  // namespace pb
