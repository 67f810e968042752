// The round controller's set-up and wave cycle, on a small arena with the real pool.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "frontend/deathMenu.h"
#include "persist/sm.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "round/LevelTable.h"
#include "round/Player.h"
#include "round/WaveMode.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// Counts itself alive like a chicken's hit target, and notes when and where it appeared.
class FakeChicken : public Behaviour {
  public:
    // The list is static because the pool makes the copies and the tests hold no pointer to them.
    // LoadArena empties it after the pool has filled, so index 0 is the first real spawn of that
    // arena.
    static std::vector<std::pair<double, Vector3>> spawns;
    void OnEnable() override {
        // OnEnable and OnDisable move the shared count in opposite directions, so making a copy
        // inactive, as KillAll does, takes it off the count without destroying it.
        ++Player::aliveCountE1;
        spawns.emplace_back(Time::timeAsDouble(), transform().position());
    }
    void OnDisable() override { --Player::aliveCountE1; }
};
std::vector<std::pair<double, Vector3>> FakeChicken::spawns;

// Keeps the big chickens' count in the same way, but notes no time or place: the limit test only
// reads how many are alive.
class FakeBigChicken : public Behaviour {
  public:
    void OnEnable() override { ++Player::aliveCountE4; }
    void OnDisable() override { --Player::aliveCountE4; }
};

// Gives the tests a private asset root inside the world's data directory. SetUp fills it and
// points the asset system at it, LoadArena writes a scene there and loads it, and TearDown hands
// the asset system back. A test can therefore replace a file under root_ without touching the
// game's own.
class WaveSpawnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runner.json and Big.json name their components by these strings, so both types are
        // registered before a template is read.
        ComponentRegistry::Add<FakeChicken>("FakeChicken");
        ComponentRegistry::Add<FakeBigChicken>("FakeBigChicken");
        FakeChicken::spawns.clear();
        root_ = world.dataDir() / "assets";
        std::filesystem::create_directories(root_ / "templates");
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "settings");
        // The copies are made while AssetPaths::File still resolves to the game's assets. After
        // SetRoot below, source and target would be the same file.
        std::filesystem::copy_file(AssetPaths::File(LevelTable::kFile),
                                   root_ / LevelTable::kFile);  // the game's table
        // The game's own wave banner: its controller, clip and sound.
        for (const char* file : {"anim/controllers/WaveBanner.json", "anim/clips/WaveBannerPump.json",
                                 "audio/cluckReverb.json"}) {
            std::filesystem::create_directories((root_ / file).parent_path());
            std::filesystem::copy_file(AssetPaths::File(file), root_ / file);
        }
        // Only Runner and Big carry a counting component. Jumpers and saucers leave
        // FakeChicken::spawns alone, so its size counts runners only. The tag "Enemy" is the one
        // KillAll looks for.
        Write("templates/Runner.json",
              R"({"name": "Runner", "tag": "Enemy", "components": [{"type": "FakeChicken"}]})");
        Write("templates/Jumper.json", R"({"name": "Jumper", "tag": "Enemy2"})");
        Write("templates/Big.json",
              R"({"name": "Big", "tag": "Enemy4", "components": [{"type": "FakeBigChicken"}]})");
        Write("templates/Saucer.json", R"({"name": "Saucer", "tag": "Enemy3"})");
        // The root changes first and the caches are dropped afterwards, so that the next read of a
        // template or of the level table comes from root_ and not from what an earlier test left
        // in memory.
        AssetPaths::SetRoot(root_);
        Assets::Forget<Template>();
        LevelTable::Forget();
    }
    void TearDown() override {
        // Undoes SetUp's switch. Without it the next SetUp would look for the game's files in this
        // test's directory, and cached templates would carry over. The time scale is global too
        // and goes back to 1.
        AssetPaths::SetRoot({});
        Assets::Forget<Template>();
        LevelTable::Forget();
        Time::SetTimeScale(1);
    }
    // Opening the stream truncates an existing file, so a second Write to the same path replaces
    // it. The directory must exist already; a failed open isn't reported here.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    /// An arena with six spawn points, three jump groups, saucer points and big-chicken points.
    void LoadArena(int selectLevel, int sceneFlag, bool boss = false) {
        // The record has to be saved before the scene loads, because the controller sets itself up
        // in the scene's first frame.
        Entries e;
        e.SelectLevel = selectLevel;
        e.lvlnum = selectLevel - 1;
        // Turns a scene number into its field: 4 sets flags[3], which is Scene4Active. With 0, as
        // the boss level passes, no scene flag is set.
        int* flags[] = {&e.Scene1Active, &e.Scene2Active, &e.Scene3Active, &e.Scene4Active, &e.Scene5Active,
                        &e.Scene6Active, &e.Scene7Active, &e.Scene8Active, &e.Scene9Active};
        if (sceneFlag >= 1 && sceneFlag <= 9) *flags[sceneFlag - 1] = 1;
        if (boss) e.BossMode = e.SceneUfoActive = 1;
        if (sceneFlag >= 4 && sceneFlag <= 6) e.SceneUfoActive = 1;
        sm::Save(e);
        // The x positions are i * 3 - 7, so -7, -4, -1, 2, 5 and 8. They all differ, which lets a
        // test tell two points apart by position alone. Each entry ends in a comma because more
        // objects follow it in the scene.
        std::string points;
        for (int i = 0; i < 6; ++i)
            points += R"({"name": "S)" + std::to_string(i) +
                      R"(", "tag": "spawnPoints", "transform": {"p": [)" + std::to_string(i * 3 - 7) +
                      R"(, 0, 20]}},)";
        // The two wave records, with counts 3 and 7, are the scene's own values, which the tests
        // expect wherever no row of the level table applies. The banner starts inactive, and
        // Saucer is named on the controller instead of being listed in the pool.
        Write("scenes/Arena.json", R"({"objects": [
          {"name": "WaveController", "tag": "GameController", "components": [{"type": "WaveSpawner",
            "waves": [{"name": "A", "count": 3, "betweenLower": 0.15, "betweenUpper": 0.31},
                      {"name": "B", "count": 7, "betweenLower": 0.3, "betweenUpper": 0.7}],
            "lvlChungBaseChance": [40], "levelText": "/Hud/WaveText:Text", "mapLevelText": "/Hud/Level:Text",
            "levelTextObj": "/Hud/WaveText", "lvlAnimator": "/Hud:Animator",
            "bannerText": "/Hud/WaveBanner/Label:Text", "source1": ".:AudioSource", "cluckReverb": "cluckReverb",
            "dm": "/DeathMenu:deathMenu", "Enemy3": "Saucer"}, {"type": "AudioSource", "playOnAwake": false}]},
          {"name": "DeathMenu", "components": [{"type": "deathMenu", "targets": [3, 3, 3, 3, 3, 3, 7, 5, 3, 3]}]},
          {"name": "Hud", "components": [{"type": "Animator", "controller": "WaveBanner"}], "children": [
            {"name": "WaveText", "components": [{"type": "Text"}]}, {"name": "Level", "components": [{"type": "Text"}]},
            {"name": "WaveBanner", "active": false, "components": [{"type": "CanvasGroup"}],
             "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]},
          {"name": "Pool", "components": [{"type": "ObjectPooler", "itemsToPool": [
            {"objectToPool": "Runner", "amountToPool": 10}, {"objectToPool": "Jumper", "amountToPool": 3},
            {"objectToPool": "Big", "amountToPool": 3}]}]},
          )" + points + R"(
          {"name": "BigChick", "tag": "BigChick"}, {"name": "bigChikChild", "tag": "bigChikChild"},
          {"name": "MagicHat", "tag": "MagicHat"}, {"name": "SantaHat", "tag": "SantaHat"},
          {"name": "PumpkinHat", "tag": "PumpkinHat"}, {"name": "BigHitbox", "tag": "BigHitbox"},
          {"name": "Barrel", "tag": "EnemyB", "active": true}, {"name": "B1", "tag": "BarrelSpawn"},
          {"name": "tnt", "tag": "tntBarrelSpawn", "children": [{"name": "t1"}, {"name": "t2"}, {"name": "t3"}]},
          {"name": "G1", "tag": "jumpPointsG1", "children": [{"name": "a", "transform": {"p": [-5, 0, 15]}}]},
          {"name": "G2", "tag": "jumpPointsG2", "children": [{"name": "b", "transform": {"p": [0, 0, 15]}}, {"name": "b2"}]},
          {"name": "G3", "tag": "jumpPointsG3", "children": [{"name": "c", "transform": {"p": [5, 0, 15]}}]},
          {"name": "R", "tag": "RSide", "children": [{"name": "r1"}, {"name": "r2"}]},
          {"name": "L", "tag": "LSide", "children": [{"name": "l1"}, {"name": "l2"}]},
          {"name": "U", "tag": "ufoPoints", "children": [{"name": "u1"}, {"name": "u2"}, {"name": "u3"}]},
          {"name": "C1", "tag": "chungPoints"}
        ]})");
        // ASSERT_TRUE returns from the function without a value, so LoadArena has to stay void and
        // hands the controller over through ws.
        ASSERT_TRUE(world.LoadScene("Arena"));
        world.Frames(1);  // the controller and the pool set themselves up in their first frame
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        ASSERT_NE(ws, nullptr);
        FakeChicken::spawns.clear();  // the pool's copies woke once while it filled itself
    }
    // Clears the arena by switching the runners off, which runs OnDisable and lowers the live
    // count. Big chickens and jumpers have other tags and are left as they are.
    void KillAll() {
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy"))
            g->SetActive(false);
    }
    /// Steps frames until `pred` holds (at most `seconds`); returns the game time it took.
    double Until(const std::function<bool()>& pred, double seconds) {
        // The predicate is tested before the first step, so a condition that already holds gives
        // 0. Time passes in whole frames, which is why callers allow a frame or two of slack.
        // Running out of time isn't a failure here: the caller has to check the condition itself
        // afterwards.
        double start = world.engine().clock().time;
        while (!pred() && world.engine().clock().time - start < seconds)
            world.Frames(1);
        return world.engine().clock().time - start;
    }
    std::string LevelText() { return GameObject::Find("/Hud/WaveText")->GetComponent<Text>()->text; }

    test::TestWorld world{42};
    std::filesystem::path root_;
    // Belongs to the loaded scene. Each LoadArena sets it anew, so a pointer kept from before a
    // reload must not be used.
    WaveSpawner* ws = nullptr;
};

// Follows one displayed wave, made of two records, from the start of play to the first spawn of
// the next. Spawn times from FakeChicken::spawns are compared with the clock at the moment that
// should have triggered them.
TEST_F(WaveSpawnerTest, MapLevelOneRunsItsFirstWaveOnTheDocumentedClock) {
    LoadArena(1, 1);
    EXPECT_EQ(LevelText(), "Wave: 1/3");
    EXPECT_EQ(GameObject::Find("/Hud/Level")->GetComponent<Text>()->text, "Level 1");
    ws->playtime = true;
    const double t0 = world.engine().clock().time;

    // Record 0: three chickens, the first 3 s after play starts, then 1/rate apart (0.15..0.31 per s).
    Until([] { return FakeChicken::spawns.size() >= 3; }, 60);
    ASSERT_EQ(FakeChicken::spawns.size(), 3u);
    EXPECT_NEAR(FakeChicken::spawns[0].first - t0, 3.0, 3.0 / 60)
        << "the countdown ends within a frame or two";
    // The rate is drawn per spawn, so the gap lies between 1/0.31, about 3.2 s, and 1/0.15, about
    // 6.7 s. Spawns fall on frame boundaries, hence one frame of slack at both ends.
    for (int i = 1; i < 3; ++i) {
        double gap = FakeChicken::spawns[i].first - FakeChicken::spawns[i - 1].first;
        EXPECT_GE(gap, 1 / 0.31 - 1.0 / 60);
        EXPECT_LE(gap, 1 / 0.15 + 1.0 / 60);
    }
    Until([&] { return ws->state == SpawnState::WAITING; }, 10);
    // Five seconds cover several of the once-a-second looks at the arena, so a record that started
    // without waiting for the kills would show up as extra spawns.
    world.Seconds(5);
    EXPECT_EQ(FakeChicken::spawns.size(), 3u) << "record 1 waits for the arena to be clear";

    // Clear: looked at once a second, then a 1 s pause before record 1's seven.
    KillAll();
    const double cleared = world.engine().clock().time;
    Until([] { return FakeChicken::spawns.size() >= 4; }, 10);
    const double wait = FakeChicken::spawns[3].first - cleared;
    // The lower bound is the pause alone, when the look comes right after the kill. The upper
    // bound adds a full second of waiting for that look, plus two frames.
    EXPECT_GE(wait, 1.0);
    EXPECT_LE(wait, 2.0 + 2.0 / 60);
    Until([&] { return ws->state == SpawnState::WAITING; }, 60);
    // 3 from record 0 and 7 from record 1 make 10. The level is still 1, since both records belong
    // to the same displayed wave.
    EXPECT_EQ(FakeChicken::spawns.size(), 10u);
    EXPECT_EQ(ws->level, 1);

    // The displayed wave is over once the arena is clear: banner 1 s later, record 0 2.8 s later.
    KillAll();
    Until([&] { return ws->level == 2; }, 3);
    const double completed = world.engine().clock().time;
    // The level number goes up at once, but the text still shows the old wave until the banner
    // comes a second later.
    EXPECT_EQ(LevelText(), "Wave: 1/3");
    world.Seconds(1.0f + 1.0f / 60);
    EXPECT_EQ(LevelText(), "Wave: 2/3");
    Until([] { return FakeChicken::spawns.size() >= 11; }, 10);
    // The 2.8 s run from the completion, not from the banner. The allowance of 2.5 frames is about
    // 0.04 s.
    EXPECT_NEAR(FakeChicken::spawns[10].first - completed, 2.8, 2.5 / 60);
}

// Ends two displayed waves by hand and samples the banner before, during and after it shows. The
// second pass proves that the banner, the pulse and the sound start again after having finished
// once.
TEST_F(WaveSpawnerTest, EveryNewWaveShowsTheBannerWithItsPulseAndCluck) {
    LoadArena(1, 1);
    ws->playtime = true;
    GameObject* hud = GameObject::Find("/Hud");
    GameObject* banner = &hud->transform().Find("WaveBanner")->gameObject();  // inactive until shown
    Animator* pulse = hud->GetComponent<Animator>();
    AudioSource* voice = ws->GetComponent<AudioSource>();
    ASSERT_TRUE(pulse && voice);
    for (int wave = 2; wave <= 3; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        // Puts the cycle on its last record, index 1 of two, so that WaveCompleted ends the
        // displayed wave instead of moving on to the next record. Nothing has to spawn for this.
        ws->nextWave = static_cast<int>(ws->waves.size()) - 1;
        ws->WaveCompleted();  // the last record of the displayed wave is cleared
        ASSERT_EQ(ws->level, wave);
        world.Seconds(0.9f);
        EXPECT_FALSE(banner->activeSelf()) << "the banner waits a second";
        EXPECT_FALSE(voice->isPlaying());
        // The samples fall at 0.9 s, before the banner's second is up, then at 1.1 s while it
        // shows, and after the last step at 2.7 s, past its end at about 2.5 s.
        world.Seconds(0.2f);
        EXPECT_EQ(pulse->GetCurrentStateName(), "Pump") << "the pulse trigger was set and played";
        EXPECT_TRUE(banner->activeSelf());
        EXPECT_EQ(banner->transform().Find("Label")->gameObject().GetComponent<Text>()->text,
                  "Wave: " + std::to_string(wave) + "/3");
        EXPECT_EQ(LevelText(), "Wave: " + std::to_string(wave) + "/3");
        EXPECT_TRUE(voice->isPlaying());
        EXPECT_TRUE(world.engine().System<AudioSystem>().IsPlaying("cluckReverb"));
        world.Seconds(1.6f);
        EXPECT_FALSE(banner->activeSelf()) << "gone after about 1.5 s";
        EXPECT_EQ(pulse->GetCurrentStateName(), "Idle");
    }
}

// Plays a whole map level with the arena cleared in every frame, then checks how many runners came
// in each wave and where they stood.
TEST_F(WaveSpawnerTest, CountsCompoundFromTheSecondWaveAndPointsNeverRepeat) {
    LoadArena(1, 1);
    ws->playtime = true;
    std::map<int, std::size_t> spawnsAtLevel;
    // Map level 1 has three displayed waves; the last one ends the round (levelFinish).
    int seenLevel = 1;
    // The frame limit only stops a round that never finishes from hanging the run. The assertion
    // on levelFinish below tells the two endings apart.
    for (int guard = 0; guard < 200000 && !ws->levelFinish; ++guard) {
        world.Frames(1);
        KillAll();
        // Stores the running total under the wave just left, then moves seenLevel on. The next
        // wave's first spawn comes seconds after the level changes, so the total holds nothing of
        // it yet.
        if (ws->level != seenLevel) spawnsAtLevel[seenLevel++] = FakeChicken::spawns.size();
    }
    // The last wave ends the round without raising the level, so the loop doesn't store its total.
    spawnsAtLevel[3] = FakeChicken::spawns.size();
    ASSERT_TRUE(ws->levelFinish);
    EXPECT_EQ(spawnsAtLevel[1], 10u);
    // Counts grow by 5 percent per displayed wave: 3 becomes 3.15 and 7 becomes 7.35. A fraction
    // costs a whole chicken, so 4 and 8 spawn, 12 together.
    EXPECT_EQ(spawnsAtLevel[2] - spawnsAtLevel[1], 12u) << "3.15 and 7.35 spawn 4 and 8";
    EXPECT_EQ(spawnsAtLevel[3] - spawnsAtLevel[2], 12u) << "about 3.31 and 7.72: again 4 and 8";
    // Two growth steps in a three-wave round: 3 * 1.05 * 1.05 is about 3.3075. Finishing the last
    // wave adds no third step.
    EXPECT_NEAR(ws->waves[0].count, 3 * 1.05f * 1.05f, 1e-4);
    EXPECT_EQ(ws->level, 3);
    // Compares neighbours only, across record and wave borders as well. A point may come back once
    // another has been used in between.
    for (std::size_t i = 1; i < FakeChicken::spawns.size(); ++i)
        EXPECT_FALSE((FakeChicken::spawns[i].second == FakeChicken::spawns[i - 1].second)) << "spawn " << i;
}

// Loads the arena once per map level and compares what the controller took from the level table,
// field by field, with the expected row.
TEST_F(WaveSpawnerTest, EachMapLevelConfiguresItsRow) {
    struct Row {
        int select, sceneFlag;
        float lower0, upper0, count0, count1, lower1, upper1, run;
        bool noJumpers, noBigs;
        int e4;
        const char* shown;
    };
    // Selection 4 is the boss level and has its own test. From 5 on the shown number is one less
    // than the selection, so 5 shows "Level 4". Map level 1's wave values equal the scene's own;
    // only its run speed, 2.03 against 2, and its two flags tell that row from the last one here.
    const Row rows[] = {
        {1, 1, 0.15f, 0.31f, 3, 7, 0.3f, 0.7f, 2.03f, true, true, 0, "Level 1"},
        {2, 2, 0.2f, 0.55f, 4, 9, 0.2f, 0.78f, 2.08f, false, true, 0, "Level 2"},
        {3, 3, 0.4f, 0.66f, 3, 7, 0.5f, 0.92f, 2.11f, false, true, 0, "Level 3"},
        {5, 4, 0.3f, 0.5f, 3, 8, 0.5f, 0.9f, 2.1f, true, true, 0, "Level 4"},
        {6, 5, 0.2f, 0.5f, 3, 9, 0.25f, 0.7f, 2.08f, false, true, 0, "Level 5"},
        {7, 6, 0.3f, 0.5f, 3, 7, 0.6f, 0.9f, 2.05f, false, true, 0, "Level 6"},
        {8, 7, 0.15f, 0.31f, 3, 7, 0.3f, 0.7f, 2.03f, true, false, 0, "Level 7"},
        {9, 8, 0.15f, 0.31f, 3, 7, 0.22f, 0.8f, 2.03f, true, false, 2, "Level 8"},
        {10, 9, 0.3f, 0.6f, 4, 8, 0.21f, 0.94f, 2.1f, true, false, 2, "Level 9"},
        {11, 1, 0.15f, 0.31f, 3, 7, 0.3f, 0.7f, 2, false, false, 0,
         "Level 10"},  // outside 1..10: the scene's values
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.select);
        LoadArena(r.select, r.sceneFlag);
        EXPECT_FLOAT_EQ(ws->waves[0].betweenLower, r.lower0);
        EXPECT_FLOAT_EQ(ws->waves[0].betweenUpper, r.upper0);
        EXPECT_FLOAT_EQ(ws->waves[0].count, r.count0);
        EXPECT_FLOAT_EQ(ws->waves[1].count, r.count1);
        EXPECT_FLOAT_EQ(ws->waves[1].betweenLower, r.lower1);
        EXPECT_FLOAT_EQ(ws->waves[1].betweenUpper, r.upper1);
        EXPECT_FLOAT_EQ(ws->runSpeed, r.run);
        EXPECT_EQ(ws->noPlayChick2, r.noJumpers);
        EXPECT_EQ(ws->noPlayChick4, r.noBigs);
        EXPECT_EQ(ws->e4Chance, r.e4);
        EXPECT_EQ(GameObject::Find("/Hud/Level")->GetComponent<Text>()->text, r.shown);
    }
    LoadArena(5, 4);
    EXPECT_TRUE(ws->ufoMode);
    EXPECT_TRUE(ws->ufoTypeLvl4);
    LoadArena(7, 6);
    EXPECT_FLOAT_EQ(ws->waveCountdown, 5) << "level scene 6: the first record starts 5 s after play";
    EXPECT_TRUE(ws->sideAtaTime);
    // Both values are accepted, since the test doesn't fix which of the two set-up picks.
    EXPECT_TRUE(ws->holdLvl6Lights == 1 || ws->holdLvl6Lights == 2);
}

// In the boss level a record doesn't wait for its chickens to die. The set-up values are checked
// first, then the cycle runs without a single kill.
TEST_F(WaveSpawnerTest, TheBossLevelRunsTheEndlessFormOfTheCycle) {
    LoadArena(4, 0, true);
    EXPECT_TRUE(ws->bossMode);
    EXPECT_TRUE(ws->infinitMode);
    EXPECT_FLOAT_EQ(ws->waves[0].count, 3);
    EXPECT_FLOAT_EQ(ws->waves[1].count, 0);
    EXPECT_FLOAT_EQ(ws->runSpeed, 2.1f);
    EXPECT_EQ(ws->ufosAllowed, 3);
    EXPECT_TRUE(ws->noPlayChick2) << "jumpers come only when the boss lets them";
    ws->playtime = true;
    Until([] { return FakeChicken::spawns.size() >= 3; }, 60);
    Until([&] { return ws->state == SpawnState::WAITING; }, 20);
    world.Frames(2);
    // Two frames are enough to leave WAITING here, while in the normal form the controller stays
    // there until the arena is clear.
    EXPECT_NE(ws->state, SpawnState::WAITING)
        << "a record ends as soon as its spawning ends, chickens alive or not";
    // Shows that living chickens were really present, so the record can't have ended because the
    // arena happened to be empty.
    EXPECT_GT(Player::aliveCountE1, 0);
}

// Checks that the two flags are read when the mode is asked for, not only at set-up: they change
// after the load, and the name, the end of the round and the wave text follow them.
TEST_F(WaveSpawnerTest, TheModeFieldsChooseTheFormOfTheCycle) {
    LoadArena(4, 0, true);
    EXPECT_STREQ(ws->Mode().Name(), "boss") << "the boss record at set-up";
    struct Case {
        bool infinit, boss;
        const char* mode;
        bool goesOnPastTarget, countsKills;
    };
    // The boss flag wins over the endless one: with both set the mode is "boss", which goes on
    // past the target but doesn't show kills.
    const Case cases[] = {
        {false, false, "normal", false, false},
        {true, false, "endless", true, true},
        {false, true, "boss", true, false},
        {true, true, "boss", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LoadArena(1, 1);  // map level 1: three displayed waves
        ws->infinitMode = c.infinit;
        ws->bossMode = c.boss;
        EXPECT_STREQ(ws->Mode().Name(), c.mode);
        // Wave 3 is the last of this level. Completing it finishes the round in the normal form
        // and leaves the level at 3; the others go on to 4. All of them return to record 0.
        ws->level = 3;
        ws->nextWave = static_cast<int>(ws->waves.size()) - 1;
        ws->WaveCompleted();
        EXPECT_EQ(ws->levelFinish, !c.goesOnPastTarget);
        EXPECT_EQ(ws->level, c.goesOnPastTarget ? 4 : 3);
        EXPECT_EQ(ws->nextWave, 0);
        // The kill count is static, so it is given a known value here. A few frames of play let
        // the controller write its text, which only the endless form turns into "Chickens: 2".
        WaveSpawner::chickens = 2;
        ws->playtime = true;
        world.Frames(3);
        EXPECT_EQ(LevelText() == "Chickens: 2", c.countsKills) << LevelText();
    }
}

// Breaks the table in four ways and expects the same result from them all: one log line naming the
// cause, the scene's values untouched, and a round that still starts.
TEST_F(WaveSpawnerTest, ABrokenLevelTableLeavesEveryLevelOnItsScenesValues) {
    struct Case {
        const char* text;  // nullptr: no file
        const char* says;
    };
    // The third table has a usable row for level 3 ahead of the bad one, and its message counts
    // positions in the list, so levels[1] is the row for map level 2. The last table is well
    // formed and only fails against this scene, which has two records and not three.
    const Case cases[] = {
        {nullptr, "settings/levels.json: cannot be read"},
        {R"({"levels": [{"mapLevel": 2, "runSpeed": "fast"}]})", "runSpeed"},
        {R"({"levels": [{"mapLevel": 3, "waves": [{"count": 1}]}, {"mapLevel": 2, "waves": [{"count": -4}]}]})",
         "levels[1].waves[0].count"},
        {R"({"levels": [{"mapLevel": 2, "waves": [{"count": 1}, {"count": 1}, {"count": 1}]}]})",
         "tunes 3 wave records but the scene has 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // SetUp put the game's table here. It goes first, so that the case without text really
        // runs without a file.
        std::filesystem::remove(root_ / LevelTable::kFile);
        if (c.text) Write(LevelTable::kFile, c.text);
        LevelTable::Forget();
        // Drops what was logged before, so that the count of lines below covers this load alone.
        world.TakeLog();
        // Map level 2's proper row would give counts of 4 and 9 and a run speed of 2.08, all
        // unlike the scene's 3, 7 and 2, so even a partly applied row would be seen.
        LoadArena(2, 2);
        // The scene's own values: no part of map level 2's row is applied.
        EXPECT_FLOAT_EQ(ws->waves[0].count, 3);
        EXPECT_FLOAT_EQ(ws->waves[0].betweenLower, 0.15f);
        EXPECT_FLOAT_EQ(ws->waves[1].count, 7);
        EXPECT_FLOAT_EQ(ws->runSpeed, 2);
        EXPECT_FALSE(ws->noPlayChick2);
        int said = 0;
        for (const std::string& line : world.TakeLog())
            if (line.find("levels.json") != std::string::npos) {
                ++said;
                EXPECT_NE(line.find(c.says), std::string::npos) << line;
                EXPECT_NE(line.find("scene's own values"), std::string::npos) << line;
            }
        EXPECT_EQ(said, 1);
        ws->playtime = true;
        Until([] { return FakeChicken::spawns.size() >= 1; }, 10);
        EXPECT_EQ(FakeChicken::spawns.size(), 1u) << "the round runs on";
    }
}

// Sets the two draws by hand and reads from the cool-down flags which jump group was taken.
TEST_F(WaveSpawnerTest, JumpGroupChoice) {
    LoadArena(5, 4);  // level scene 4: no group 1
    // Level scene 4 allows no jumpers, as its row in the set-up test shows, so the ban is lifted
    // here.
    ws->noPlayChick2 = false;
    ws->level = 2;
    struct Case {
        int randZone, e2Rand;
        bool c1, c2, c3;  // cool-downs after the call
    };
    const Case cases[] = {
        {10, 29, false, true, false},   // group 1 skipped in level scene 4: middle zone → group 2
        {10, 30, false, false, false},  // e2Rand 30: nothing
        {50, 0, false, true, false},    // middle → group 2
        {90, 0, false, false, true},    // upper zone → group 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.randZone);
        // No frame passes inside the loop, so cool-downs from earlier cases can't run out; the
        // flags have to be cleared by hand.
        ws->cue1 = ws->cue2 = ws->cue3 = false;
        ws->randZone = c.randZone;
        ws->e2Rand = c.e2Rand;
        ws->SpawnEnemy2();
        EXPECT_EQ(ws->cue1, c.c1);
        EXPECT_EQ(ws->cue2, c.c2);
        EXPECT_EQ(ws->cue3, c.c3);
    }
    // With group 2 marked as cooling down, the middle zone falls through to group 3, not to
    // nothing.
    ws->cue2 = true;
    ws->cue3 = false;
    ws->randZone = 50;
    ws->e2Rand = 5;
    ws->SpawnEnemy2();
    EXPECT_TRUE(ws->cue3) << "group 2 cooling down: group 3";
    world.Seconds(7.1f);
    EXPECT_FALSE(ws->cue3) << "a group cools down for 7 s";
}

// Spawns big chickens one by one up to the limit, stepping past the cool-down between calls, and
// checks that the third brings on the longer pause.
TEST_F(WaveSpawnerTest, BigChickenLimitAndLongCooldown) {
    LoadArena(9, 8);
    ws->noPlayChick4 = false;
    ws->chungsAllowed = 3;
    ws->level = 3;
    ws->lvlChungBaseChance = {100};
    ws->chungLowerChanceMode = true;  // keep the chance as set here
    // A chance of 100 against a draw of 0 leaves nothing to luck, so only the cool-down and the
    // limit decide what spawns.
    ws->e4Chance = 100;
    ws->e4Rand = 0;
    for (int i = 0; i < 2; ++i) {
        ws->SpawnEnemy4();
        EXPECT_TRUE(ws->chungCue);
        world.Seconds(4.1f);  // the short cool-down
        EXPECT_FALSE(ws->chungCue);
    }
    EXPECT_EQ(Player::aliveCountE4, 2);
    ws->SpawnEnemy4();
    EXPECT_EQ(Player::aliveCountE4, 3) << "two alive of three allowed: the next one spawns";
    EXPECT_TRUE(ws->nextE4LongDelay);
    // The samples at 17.9 s and 18.1 s enclose the 18 s. The short cool-down would have ended long
    // before the first of them.
    world.Seconds(17.9f);
    EXPECT_TRUE(ws->chungCue) << "the following cool-down is 18 s";
    world.Seconds(0.2f);
    EXPECT_FALSE(ws->chungCue);
    EXPECT_FALSE(ws->nextE4LongDelay);
    // The cool-down is over and the chance still certain, so the limit of three is all that holds
    // this call back.
    ws->SpawnEnemy4();
    EXPECT_EQ(Player::aliveCountE4, 3) << "never more than allowed";
}

// Runs one slot's cool-down many times in a normal saucer level and in the boss level, which have
// different ranges, then checks how many slots a spawn may take.
TEST_F(WaveSpawnerTest, SaucerSlotsCoolDownForDrawnWholeSeconds) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        LoadArena(boss ? 4 : 5, boss ? 0 : 4, boss);
        int lo = 1000, hi = 0;
        for (int i = 0; i < 60; ++i) {
            ws->ufo1Cancel = false;
            ws->StartE3Cooldown(1);
            // Until returns how long the flag stayed set. Had StartE3Cooldown not raised it, the
            // result would be 0 and the lower bound below would fail.
            double took = Until([&] { return !ws->ufo1Cancel; }, 60);
            // The measured time is off by up to a frame or so, so it is rounded to the nearest
            // second before it is compared with the whole-second limits.
            lo = std::min(lo, static_cast<int>(std::lround(took)));
            hi = std::max(hi, static_cast<int>(std::lround(took)));
        }
        EXPECT_GE(lo, boss ? 15 : 20);
        EXPECT_LE(hi, boss ? 39 : 49);
        EXPECT_GT(hi - lo, 10) << "the delay is drawn";
        ws->ufosAllowed = 2;
        ws->InstantiatePooledEnemy3(true);
        EXPECT_TRUE(ws->ufo1);
        EXPECT_TRUE(ws->ufo2);
        EXPECT_FALSE(ws->ufo3) << "only as many slots as allowed";
    }
}

// Sides are drawn, so the rule is checked over a long run of 400 choices and not on one result.
TEST_F(WaveSpawnerTest, LevelSceneSixNeverTakesOneSideThreeTimesInARow) {
    LoadArena(7, 6);
    std::vector<bool> sides;
    for (int i = 0; i < 400; ++i) {
        // Keeps the level below 5, where one side at a time still applies; the change to both
        // sides is tested after the loop.
        ws->level = 2;
        ws->ChooseSide();
        sides.push_back(ws->rightTime);
    }
    for (std::size_t i = 2; i < sides.size(); ++i)
        EXPECT_FALSE(sides[i] == sides[i - 1] && sides[i] == sides[i - 2]) << "at " << i;
    ws->level = 5;
    ws->ChooseSide();
    EXPECT_FALSE(ws->sideAtaTime) << "from wave 5 both sides";
    EXPECT_TRUE(ws->lvlSpaceBothSides);
}

// The incrementer is a running sum, so the test stores the difference after each completed wave.
// The first completion reaches wave 2, which puts wave w at steps[w - 2].
TEST_F(WaveSpawnerTest, RateIncrementerStepsOverTheWaves) {
    LoadArena(1, 1);
    ws->infinitMode = true;  // records end without kills, as in endless mode
    std::vector<float> steps;
    float last = 0;
    for (int wave = 2; wave <= 42; ++wave) {
        ws->nextWave = static_cast<int>(ws->waves.size()) - 1;
        ws->WaveCompleted();
        steps.push_back(ws->rateIncrementer - last);
        last = ws->rateIncrementer;
    }
    EXPECT_NEAR(steps[0], 0.05f, 1e-5);   // wave 2
    EXPECT_NEAR(steps[1], 0.085f, 1e-5);  // wave 3
    EXPECT_NEAR(steps[2], 0.085f, 1e-5);  // wave 4
    for (int w = 5; w <= 8; ++w)
        EXPECT_NEAR(steps[w - 2], 0.026f, 1e-5) << w;
    for (int w = 9; w <= 40; ++w)
        EXPECT_NEAR(steps[w - 2], 0.02f, 1e-5) << w;
    EXPECT_NEAR(steps[41 - 2], 0.02f, 1e-5) << "above 40 the step stays what it was";
}

// Writes a scene under the name of a level scene, with a controller but no tagged objects, and
// expects the load itself to fail with a message naming scene and tag.
TEST_F(WaveSpawnerTest, ALevelSceneMissingARequiredTagFailsToLoad) {
    Write("scenes/SampleScene3.json",
          R"({"objects": [{"name": "WaveController", "components": [{"type": "WaveSpawner",
      "waves": [{"count": 1}, {"count": 1}]}]}]})");
    std::vector<std::string> problems;
    EXPECT_FALSE(SceneLoader::LoadNow(world.engine(), "SampleScene3", &problems));
    bool named = false;
    // Looks for one message among the problems, because this scene lacks more than one tag and the
    // others may be reported too.
    for (auto& p : problems)
        named = named || p.find("\"SampleScene3\" has no object tagged \"BigChick\"") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace pb
