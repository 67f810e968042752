// Winning a level (the win sequence, its timings and rewards) and the keys of endless mode (the
// carrier's odds and spacing, the key display, the flying key), on a small arena.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "persist/sm.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "round/Confetti.h"
#include "round/KeyCarrier.h"
#include "round/Money.h"
#include "round/RoundContext.h"
#include "round/RoundEndScreen.h"
#include "round/ScriptPART.h"
#include "round/SpinKey.h"
#include "round/TrainLine.h"
#include "round/WaveSpawner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// The end-of-round screen: notes when it opened and what the win sequence told it.
class FakeEndScreen : public RoundEndScreen {
  public:
    // Empty until the screen is first enabled, so has_value() doubles as the test for an opened
    // screen. The value is game time, comparable with Now().
    std::optional<double> openedAt;
    bool winWhenOpened = true;  // must read false: the win comes after the screen's own steps
    bool win = false, boss = false, bombsHidden = false;
    // The same target for every index: a story level is won at wave 3, which is why the win test
    // sets the level to 3 by hand.
    int TargetFor(int) const override { return 3; }
    int TargetCount() const override { return 10; }
    void SetBossMode() override { boss = true; }
    void AllowShare() override {}
    void SetWin() override { win = true; }
    void HideBombButtons() override { bombsHidden = true; }
    // Runs when the win sequence activates the End object, which the arena keeps inactive. Copying
    // win at this moment records whether SetWin came before or after the opening, which the final
    // value of win could not tell.
    void OnEnable() override {
        openedAt = Engine::Current()->clock().time;
        winWhenOpened = win;
    }
};

/// A running chicken that can carry the key.
class FakeCarrier : public Behaviour, public KeyCarrier {
  public:
    int keyOnCalls = 0;
    // Counts only the switching on. Calls that turn the key off leave the count alone, so a
    // carrier reads 1 and a plain chicken 0.
    void TurnKeyOn(bool onOff) override { keyOnCalls += onOff ? 1 : 0; }
};

/// The trains of level scene 8 as the win sequence reaches them (their `TrainLine`).
class FakeTrains : public TrainLine {
  public:
    bool permanentOff = false;
    void SwitchOffStops() override { permanentOff = true; }
    void SetMenuMode(bool) override {}
    static void Fields(Reflect<FakeTrains>& r) { r.Field("permanentOff", &FakeTrains::permanentOff); }
};

class LevelCompletionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fakes are registered before any scene is loaded, because the arena and the Runner
        // template name their components by these strings.
        ComponentRegistry::Override<FakeEndScreen>("FakeEndScreen");
        ComponentRegistry::Override<FakeCarrier>("FakeCarrier");
        ComponentRegistry::Override<FakeTrains>("trainController");
        root_ = world.dataDir() / "assets";
        for (const char* dir : {"templates", "scenes", "audio"})
            std::filesystem::create_directories(root_ / dir);
        // The sounds are copied while AssetPaths still resolves to the regular assets. After
        // SetRoot below, the same call would look in the new folder, where they do not exist yet.
        for (const char* file : {"audio/horn.json", "audio/applause.json", "audio/keyGot.json"})
            std::filesystem::copy_file(AssetPaths::File(file), root_ / file);
        Write("templates/Runner.json",
              R"({"name": "Runner", "tag": "Enemy", "components": [{"type": "FakeCarrier"}]})");
        Write("templates/Key.json",
              R"({"name": "Key", "components": [{"type": "SpinKey", "moveSpeed": 7}]})");
        Write("scenes/Other.json", R"({"objects": []})");
        AssetPaths::SetRoot(root_);
        // Templates are cached by name, so a Runner or Key loaded earlier from another root would
        // otherwise be used in place of the ones just written.
        Assets::Forget<Template>();
        // A static total outlives a test, so it starts from zero here.
        Money::roundMoney = 0;
    }
    void TearDown() override {
        // Puts the default root back and drops the cached templates, so later tests in the same
        // process do not get this fixture's Runner and Key.
        AssetPaths::SetRoot({});
        Assets::Forget<Template>();
    }
    // Replaces any earlier file of that name. The temporary stream closes at the end of the
    // statement, so the text is on disk before a scene load reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

    /// An arena for map level `select` (its scene flag `scene`; the boss level with `boss`).
    void LoadArena(Entries e, int scene, bool boss = false) {
        // The pointers lead into e, which is this function's own copy: the flag set through them
        // goes into the save, and the caller's record stays as it was.
        int* flags[] = {&e.Scene1Active, &e.Scene2Active, &e.Scene3Active, &e.Scene4Active, &e.Scene5Active,
                        &e.Scene6Active, &e.Scene7Active, &e.Scene8Active, &e.Scene9Active};
        // Scene 0 sets no flag at all; the boss cases pass it and rely on BossMode instead.
        if (scene >= 1 && scene <= 9) *flags[scene - 1] = 1;
        // Zero-based level number held at 0 or above: level 4 gives 3, while level 1 and "no
        // level" (0) both give 0.
        e.lvlnum = std::max(e.SelectLevel - 1, 0);
        if (boss) e.BossMode = 1;
        // Saved before the scene is loaded, so that the arena's components start with this
        // progress.
        sm::Save(e);
        // End, Confetti and Keys start inactive, so finding them active later proves that the code
        // under test switched them on. The deathMenu and dm fields lead to the same End object,
        // once as an object and once as its component. Two waves are listed, so index 1 is the
        // last, and the pool holds three Runners for spawning.
        Write("scenes/Arena.json", R"({"objects": [
          {"name": "WaveController", "tag": "GameController", "components": [{"type": "WaveSpawner",
            "waves": [{"name": "A", "count": 3, "betweenLower": 0.15, "betweenUpper": 0.31},
                      {"name": "B", "count": 7, "betweenLower": 0.3, "betweenUpper": 0.7}],
            "levelText": "/Hud/WaveText:Text", "keyText": "/Hud/Keys/Count:Text", "keyParentObj": "/Hud/Keys",
            "source1": ".:AudioSource", "source2": "Source2:AudioSource", "horn": "horn", "applause": "applause",
            "keyGotSound": "keyGot", "keySoundTracker": "Tracker", "confetti": "/Confetti",
            "crosshair": "/Hud/Cross", "shootButton": "/Hud/Fire", "deathMenu": "/End", "dm": "/End:FakeEndScreen"},
            {"type": "AudioSource", "playOnAwake": false}],
           "children": [{"name": "Source2", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                        {"name": "Tracker", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
          {"name": "End", "active": false, "components": [{"type": "FakeEndScreen"}]},
          {"name": "Money", "components": [{"type": "Money"}]},
          {"name": "Confetti", "active": false},
          {"name": "Hud", "children": [{"name": "WaveText", "components": [{"type": "Text"}]},
            {"name": "Keys", "active": false, "children": [{"name": "Count", "components": [{"type": "Text"}]}]},
            {"name": "Cross"}, {"name": "Fire"}]},
          {"name": "Pool", "components": [{"type": "ObjectPooler", "itemsToPool": [
            {"objectToPool": "Runner", "amountToPool": 3}]}]},
          {"name": "S0", "tag": "spawnPoints", "transform": {"p": [-3, 0, 20]}},
          {"name": "S1", "tag": "spawnPoints", "transform": {"p": [3, 0, 20]}},
          {"name": "Trains", "tag": "trainControl", "components": [{"type": "trainController"}]},
          {"name": "BigChick", "tag": "BigChick"}, {"name": "bigChikChild", "tag": "bigChikChild"},
          {"name": "MagicHat", "tag": "MagicHat"}, {"name": "SantaHat", "tag": "SantaHat"},
          {"name": "PumpkinHat", "tag": "PumpkinHat"}, {"name": "BigHitbox", "tag": "BigHitbox"},
          {"name": "Barrel", "tag": "EnemyB"},
          {"name": "tnt", "tag": "tntBarrelSpawn", "children": [{"name": "t1"}, {"name": "t2"}, {"name": "t3"}]}
        ]})");
        ASSERT_TRUE(world.LoadScene("Arena"));
        // One frame lets the components start before a test changes their fields.
        world.Frames(1);
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        end = GameObject::AtPath("/End")->GetComponent<FakeEndScreen>();
        ASSERT_NE(ws, nullptr);
        ASSERT_NE(end, nullptr);
    }
    // Shortcut for ordinary levels. Levels 1 to 3 use their own scene flag and all others use flag
    // 1, so level 5 is played with Scene1Active. Keys are stored only for levels 1 to 10, as level
    // 0 has no key field.
    void LoadLevel(int select, int targetLvl = 0, int keys = 0) {
        Entries e;
        e.SelectLevel = select;
        e.targetLvl = targetLvl;
        if (select >= 1 && select <= 10) *KeyField(e, select) = keys;
        LoadArena(e, select >= 1 && select <= 3 ? select : 1);
    }
    // Returns a pointer into the caller's record, valid as long as that record lives. The index is
    // not checked, so select must be 1 to 10.
    static int* KeyField(Entries& e, int select) {
        int* keys[] = {&e.KeyLevel1, &e.KeyLevel2, &e.KeyLevel3, &e.KeyLevel4, &e.KeyLevel5,
                       &e.KeyLevel6, &e.KeyLevel7, &e.KeyLevel8, &e.KeyLevel9, &e.KeyLevel10};
        return keys[select - 1];
    }
    double Now() { return world.engine().clock().time; }
    /// Steps frames until `pred` holds (at most `seconds`); the game time it took, or nullopt.
    std::optional<double> Until(const std::function<bool()>& pred, double seconds) {
        // The condition is tested before the first frame, so one that already holds returns 0 s.
        // That still counts as success in ASSERT_TRUE, which asks whether the optional has a
        // value, not whether the time is non-zero. The time is accurate to one frame.
        const double start = Now();
        while (!pred()) {
            if (Now() - start > seconds) return std::nullopt;
            world.Frames(1);
        }
        return Now() - start;
    }
    bool HornPlayed() {
        // The horn is recognised by the raised pitch of the second source, not by its clip or by
        // whether it is still playing.
        return GameObject::AtPath("/WaveController/Source2")->GetComponent<AudioSource>()->pitch > 1.2f;
    }
    std::string KeyText() { return GameObject::AtPath("/Hud/Keys/Count")->GetComponent<Text>()->text; }

    test::TestWorld world{7};
    std::filesystem::path root_;
    WaveSpawner* ws = nullptr;
    FakeEndScreen* end = nullptr;
};

// --- The win sequence ----------------------------------------------------------------------------

TEST_F(LevelCompletionTest, TheLastWaveOpensTheScreenAsAWinOnTheDocumentedClock) {
    struct Case {
        const char* name;
        bool boss;
        double horn, screen;  // seconds from the start of the sequence
    };
    // The story sounds the horn at once and opens the screen at 2.5 s. The boss level waits 3.8 s
    // for the horn and another 4.3 s for the screen, 8.1 s in all.
    const Case cases[] = {{"story level", false, 0, 2.5}, {"boss level", true, 3.8, 3.8 + 4.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries e;
        e.SelectLevel = c.boss ? 4 : 1;
        LoadArena(e, c.boss ? 0 : 1, c.boss);
        ws->playtime = true;
        const double t0 = Now();
        if (c.boss) {
            ws->runWavesComplete();  // the boss's death
        } else {
            // The last record of the last displayed wave is done.
            ws->level = 3;
            // Index 1 is wave B, the last of the two, and level 3 equals the target of
            // FakeEndScreen. With both set, WaveCompleted must finish the level and start the win
            // sequence by itself.
            ws->nextWave = 1;
            ws->WaveCompleted();
            EXPECT_TRUE(ws->levelFinish);
            EXPECT_EQ(ws->level, 3) << "the wave number does not go past the target";
        }
        ws->runWavesComplete();  // a second start changes nothing
        // The checks follow the order of the sequence: horn, confetti, screen. Each time is
        // measured from t0 and not from the previous step, so delays cannot add up unnoticed.
        ASSERT_TRUE(Until([&] { return HornPlayed(); }, 10));
        EXPECT_NEAR(Now() - t0, c.horn, 0.05);
        EXPECT_TRUE(end->bombsHidden);
        EXPECT_EQ(end->boss, c.boss);
        EXPECT_EQ(GameObject::AtPath("/Hud/Fire")->activeSelf(), c.boss) << "the story hides the fire button";
        EXPECT_EQ(GameObject::AtPath("/Hud/Cross")->activeSelf(), c.boss);
        ASSERT_TRUE(Until([] { return GameObject::AtPath("/Confetti")->activeSelf(); }, 10));
        // Confetti comes half a second after the horn, at 0.5 s in the story and 4.3 s in the boss
        // level.
        EXPECT_NEAR(Now() - t0, c.horn + 0.5, 0.05);
        ASSERT_TRUE(Until([&] { return end->openedAt.has_value(); }, 10));
        EXPECT_NEAR(*end->openedAt - t0, c.screen, 0.05);
        EXPECT_FALSE(end->winWhenOpened) << "the win is set after the screen opened";
        EXPECT_TRUE(end->win);
        if (!c.boss) {  // (the boss's death stops its own spawning)
            // Six idle seconds give a further wave time to show itself, either as a changed state
            // or as a Runner taken from the pool.
            world.Seconds(6);
            EXPECT_EQ(ws->state, SpawnState::COUNTING) << "no further wave starts after the win";
            EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
        }
    }
}

TEST_F(LevelCompletionTest, AFallenPlayerWinsOnlyIfRevivedWithinTheSecond) {
    struct Case {
        const char* name;
        std::optional<double> reviveAfter;
        bool wins;
    };
    // The two revivals lie on either side of the one-second limit, and an empty value means that
    // the player stays down.
    const Case cases[] = {
        {"revived at 0.5 s", 0.5, true}, {"revived at 1.5 s", 1.5, false}, {"not revived", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel(1);
        // Raised after the load, so the new arena's listeners hear it, and before the sequence
        // starts, so it begins with a fallen player.
        RoundContext::events()->playerDied.Raise(true);
        ws->runWavesComplete();
        if (c.reviveAfter) {
            world.Seconds(static_cast<float>(*c.reviveAfter));
            RoundContext::events()->playerRevived.Raise();
        }
        // Measured from the revival, or from the start when there is none. Six seconds leave ample
        // room for the 2.5 s sequence, so an empty result means that the screen does not open.
        const auto opened = Until([&] { return end->openedAt.has_value(); }, 6);
        EXPECT_EQ(opened.has_value(), c.wins);
        EXPECT_EQ(end->win, c.wins);
        // The second case expects 0 straight after the first earned 10000, and this loop does not
        // clear the static total. Loading a new arena therefore has to begin a new count.
        EXPECT_EQ(Money::roundMoney, c.wins ? 10000 : 0) << "no reward without a win";
        if (c.wins) {
            // Adding the time before the revival gives the time from the start: 0.5 s plus about
            // 3.0 s makes 3.5 s. An early revival does not shorten the one-second wait; the normal
            // 2.5 s follow it.
            EXPECT_NEAR(*opened + *c.reviveAfter, 1.0 + 2.5, 0.05);
        }
    }
}

TEST_F(LevelCompletionTest, TheLevelRewardFollowsTheNewestLevelRule) {
    struct Case {
        const char* name;
        int select, targetLvl, stopLevels, bossKilled;
        bool boss;
        int reward;
    };
    // The full rewards fit 5000 times the level plus one: 35000 for level 6 and 55000 for level
    // 10. A first win has targetLvl one below the level. A repeat pays a third, cut to whole
    // units: 35000 / 3 gives 11666. At level 10 targetLvl is still 9, so stopLevels is what marks
    // the repeat, and 55000 / 3 gives 18333. The boss pays 100000 once and a quarter of that
    // afterwards.
    const Case cases[] = {
        {"map level 6, first win", 6, 5, 0, 0, false, 35000},
        {"map level 6 again", 6, 7, 0, 0, false, 11666},
        {"map level 10 after the last level was won", 10, 9, 1, 0, false, 18333},
        {"no level selected", 0, 0, 0, 0, false, 0},
        {"a level beyond the map", 11, 10, 0, 0, false, 0},
        {"the boss, first kill", 4, 3, 0, 0, true, 100000},
        {"the boss again", 4, 5, 0, 1, true, 25000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries e;
        e.SelectLevel = c.select;
        e.targetLvl = c.targetLvl;
        e.stopLevels = c.stopLevels;
        e.bossKilledNum = c.bossKilled;
        e.MoneyBank = 500;
        Money::roundMoney = 0;
        // All map levels here share scene flag 1, so the reward has to come from the selected
        // level and not from the scene.
        LoadArena(e, c.boss ? 0 : 1, c.boss);
        ws->runWavesComplete();
        ASSERT_TRUE(Until([&] { return end->win; }, 10));
        EXPECT_EQ(Money::roundMoney, c.reward);
        // The starting 500 shows that the reward is added to the bank and does not replace it: the
        // first case ends at 35500.
        EXPECT_EQ(sm::Load().MoneyBank, 500 + c.reward) << "the round is banked as the screen opens";
    }
}

TEST_F(LevelCompletionTest, TheTrainsStopForGoodOnlyInLevelSceneEight) {
    for (int scene : {8, 2}) {
        SCOPED_TRACE(scene);
        Entries e;
        // The selected level is deliberately one above the scene, 9 for scene 8 and 3 for scene 2,
        // so a check on the level in place of the scene flag would fail.
        e.SelectLevel = scene + 1;
        LoadArena(e, scene);
        ws->runWavesComplete();
        // No frame runs in between, so the trains must be stopped within runWavesComplete itself
        // and not later in the sequence.
        EXPECT_EQ(GameObject::AtPath("/Trains")->GetComponent<FakeTrains>()->permanentOff, scene == 8);
    }
}

// --- Keys --------------------------------------------------------------------------------------------

TEST_F(LevelCompletionTest, TheKeyDisplayShowsTheCountAndSetsTheCarrierOdds) {
    struct Case {
        int select, keys;
        const char* text;
        int keyRand;
    };
    // The threshold is 97 with none or one of the three keys and rises to 99 from the second key
    // on, which makes the last key rarer. Without a selected level the text is empty and the
    // threshold is 99.
    const Case cases[] = {
        {2, 0, ": 0/3", 97}, {2, 1, ": 1/3", 97}, {2, 2, ": 2/3", 99}, {2, 3, ": 3/3", 99}, {0, 0, "", 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.select) + " with " + std::to_string(c.keys));
        LoadLevel(c.select, 0, c.keys);
        ws->ChangeThingsToInfinitMode();
        EXPECT_TRUE(GameObject::AtPath("/Hud/Keys")->activeSelf());
        EXPECT_EQ(KeyText(), c.text);
        EXPECT_EQ(ws->keyRand, c.keyRand);
    }
}

TEST_F(LevelCompletionTest, ACarrierNeedsEndlessModeTheDrawAndAKeyLeft) {
    struct Case {
        const char* name;
        int select, keys, rand;
        bool endless, boss, carries;
    };
    // A draw carries the key when it reaches the threshold, so the first four cases sit directly
    // below and on 97 and 99. The last four all draw 99, which would pass, so only the remaining
    // condition can refuse the key.
    const Case cases[] = {
        {"0 keys, rand 96", 2, 0, 96, true, false, false},
        {"0 keys, rand 97", 2, 0, 97, true, false, true},
        {"2 keys, rand 98", 2, 2, 98, true, false, false},
        {"2 keys, rand 99", 2, 2, 99, true, false, true},
        {"3 keys", 2, 3, 99, true, false, false},
        {"story waves", 2, 0, 99, false, false, false},
        {"the boss level", 4, 0, 99, true, true, false},
        {"no level selected", 0, 0, 99, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries e;
        e.SelectLevel = c.select;
        // Level 0 has no key field, and KeyField would index before its table.
        if (c.select >= 1) *KeyField(e, c.select) = c.keys;
        LoadArena(e, c.boss ? 0 : 1, c.boss);
        if (c.endless) ws->ChangeThingsToInfinitMode();
        ws->RegisterKey(false);
        // Set after the switch to endless mode, because that switch begins a new wait and would
        // close the gate again.
        ws->keyAllowed = true;  // the 40 s wait is over
        // Fixes the draw by hand; the spawn call has to use this value as it stands for the cases
        // to hold.
        ws->rand = c.rand;
        ws->InstantiatePooledEnemy1();
        GameObject* chicken = GameObject::FindWithTag("Enemy");
        ASSERT_NE(chicken, nullptr);
        EXPECT_EQ(chicken->GetComponent<FakeCarrier>()->keyOnCalls, c.carries ? 1 : 0);
        EXPECT_EQ(ws->keyTracker, c.carries);
        EXPECT_EQ(ws->keyAllowed, !c.carries) << "a carrier closes the next 40 s";
        Transform* tracker = ws->keySoundTracker->transform().parent();
        EXPECT_EQ(tracker == &chicken->transform(), c.carries) << "the key's sound follows its carrier";
        if (c.carries) {
            ws->keyTrackerRemove();
            // The tracker must return to the spawner when the key is gone, or it would stay
            // attached to a pooled chicken that is switched off and used again.
            EXPECT_EQ(ws->keySoundTracker->transform().parent(), &ws->transform());
            EXPECT_FALSE(ws->keyTracker);
        }
    }
}

TEST_F(LevelCompletionTest, CarriersComeAtMostOnceEveryFortySeconds) {
    LoadLevel(2);
    ws->ChangeThingsToInfinitMode();
    // Offers one chicken with a winning draw and returns how many keys were switched on. It goes
    // through all active chickens, so those sent out by the running waves are counted too. Each is
    // then deactivated, which frees the small pool, and its counter is cleared because the same
    // object may be spawned again.
    auto offerChicken = [&] {
        ws->rand = 99;
        ws->InstantiatePooledEnemy1();
        int keys = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("Enemy")) {
            keys += g->GetComponent<FakeCarrier>()->keyOnCalls;
            g->SetActive(false);
            g->GetComponent<FakeCarrier>()->keyOnCalls = 0;
        }
        return keys;
    };
    // The offers fall at 39.8 s and 40.2 s. The second one carries and starts a new wait, so the
    // next two come 39.6 s and 40.2 s after that carrier.
    world.Seconds(39.8f);
    EXPECT_EQ(offerChicken(), 0) << "endless mode opens with 40 s without carriers";
    world.Seconds(0.4f);
    EXPECT_EQ(offerChicken(), 1);
    world.Seconds(39.6f);
    EXPECT_EQ(offerChicken(), 0);
    world.Seconds(0.6f);
    EXPECT_EQ(offerChicken(), 1);
}

TEST_F(LevelCompletionTest, TheFlyingKeyLandsOnItsTargetAndCountsOnce) {
    struct Case {
        const char* name;
        bool target;
        Vector3 from;
        double arrival;  // seconds, at 7 m/s
    };
    // At 60 frames a second the key moves about 0.117 m per frame, so 1 m takes some 8.6 steps and
    // the last one would overshoot: the key has to stop on the target, not fly past it. The way
    // from (3, 4, 0) is 5 m long. Without a target the key must vanish at once.
    const Case cases[] = {{"a step that does not divide the way", true, {0, 0, 1.0f}, 1.0 / 7},
                          {"a long way", true, {3, 4, 0}, 5.0 / 7},
                          {"no target in the scene", false, {0, 0, 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fresh scene also drops the PTarget of the case before, which the last case depends
        // on.
        LoadLevel(5, 0, 1);
        ws->ChangeThingsToInfinitMode();
        // The display was set up with one key, and the save now holds two. Reading the whole
        // record first keeps its other fields.
        Entries e = sm::Load();
        e.KeyLevel5 = 2;  // the carrier was shot
        sm::Save(e);
        Ref<GameObject> target;
        if (c.target) {
            target = world.engine().NewGameObject("PTarget");
            target->tag = "PTarget";
        }
        GameObject* key =
            SceneLoader::Instantiate(*Assets::Get<Template>("Key"), c.from, Quaternion::identity);
        // The Ref turns false when the object is destroyed, so it can be polled safely after the
        // key is gone, unlike the raw pointer.
        Ref<GameObject> ref(key);
        const auto gone = Until([&] { return !ref; }, 3);
        ASSERT_TRUE(gone) << "the key never arrived";
        // Allows two frames of error, about 0.033 s.
        EXPECT_NEAR(*gone, c.arrival, 2.0 / 60);
        // The arriving key brings the display up to the saved count. If it also added one of its
        // own, the text would read 3/3.
        EXPECT_EQ(KeyText(), ": 2/3");
    }
}

TEST_F(LevelCompletionTest, SparksHideAfterEachShowAndConfettiHidesOnASceneLoad) {
    LoadLevel(1);
    GameObject* spark = world.engine().NewGameObject("Spark");
    spark->AddComponent<ScriptPART>();
    // Shown twice, because the timer has to restart on each activation and not just on the first.
    // The spark must disappear between 1.1 s and 1.3 s.
    for (int show = 0; show < 2; ++show) {
        spark->SetActive(true);
        world.Seconds(1.1f);
        EXPECT_TRUE(spark->activeSelf());
        world.Seconds(0.2f);
        EXPECT_FALSE(spark->activeSelf());
    }
    // A confetti object kept over a scene load hides itself in the new scene.
    GameObject* confetti = world.engine().NewGameObject("Confetti");
    confetti->AddComponent<Confetti>();
    confetti->DontDestroyOnLoad();
    // A frame in its first scene shows that the confetti does not hide merely by starting; only
    // the load that follows may hide it.
    world.Frames(1);
    EXPECT_TRUE(confetti->activeSelf());
    Ref<GameObject> kept(confetti);
    ASSERT_TRUE(world.LoadScene("Other"));
    world.Frames(1);
    // Checks first that the object survived the load, since a destroyed one could not be asked
    // whether it is active.
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->activeSelf());
}

}  // namespace
}  // namespace pb
