/*
 * Runs a round from scene set-up to the win. Awake reads the save record into flags, Start finds
 * the scene's objects and resets the cycle, and Update stays idle until that set-up has succeeded
 * and play has started. Each wave record then runs as a SpawnWave sequence, which takes state from
 * SPAWNING to WAITING, after which WaveCompleted counts down to the next record or lets the
 * current WaveMode end the displayed wave. A spawn tick draws its random numbers into fields that
 * the spawn steps, the key hand-out and the big chick's peek share. Timed sequences hold flags
 * that block those steps while a cool-down lasts.
 */
#include "round/WaveSpawner.h"

#include <algorithm>

#include "persist/sm.h"
#include "round/ArenaMachinery.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ReflectedCall.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "round/BossWaves.h"
#include "round/EndlessWaves.h"
#include "round/GameNames.h"
#include "round/KeyCarrier.h"
#include "round/LauncherEvent.h"
#include "round/LevelTable.h"
#include "round/Money.h"
#include "round/NormalWaves.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/SaucerSetUp.h"
#include "round/SpotBarrel.h"
#include "round/TrainLine.h"
#include "round/Weapon.h"

namespace pb {

namespace T = names::tag;

// The number the endless banner shows. It is static, so LoadSceneStart leaves it alone and it
// outlives a single controller.
int WaveSpawner::chickens = 0;

// The strings are the names by which the fields and methods are reached, so renaming a member must
// not change its string: "deathMenu" already stands for deathMenuObj. Needed and Triggers belong
// to the field just before them, so a new field must not be put in between.
void WaveSpawner::Fields(Reflect<WaveSpawner>& r) {
    r.Field("waves", &WaveSpawner::waves)
        .Field("nextWave", &WaveSpawner::nextWave)
        .Field("level", &WaveSpawner::level)
        .Field("state", &WaveSpawner::state)
        .Field("waveCountdown", &WaveSpawner::waveCountdown)
        .Field("timeBetweenMidWaves", &WaveSpawner::timeBetweenMidWaves)
        .Field("rateIncrementer", &WaveSpawner::rateIncrementer)
        .Field("Increment", &WaveSpawner::Increment)
        .Field("runSpeed", &WaveSpawner::runSpeed)
        .Field("chungSpeed", &WaveSpawner::chungSpeed)
        .Field("rand", &WaveSpawner::rand)
        .Field("randZone", &WaveSpawner::randZone)
        .Field("ufosAllowed", &WaveSpawner::ufosAllowed)
        .Field("chungsAllowed", &WaveSpawner::chungsAllowed)
        .Field("e4Chance", &WaveSpawner::e4Chance)
        .Field("lvlChungBaseChance", &WaveSpawner::lvlChungBaseChance)
        .Field("infinitMode", &WaveSpawner::infinitMode)
        .Field("bossMode", &WaveSpawner::bossMode)
        .Field("ufoMode", &WaveSpawner::ufoMode)
        .Field("ufoTypeLvl4", &WaveSpawner::ufoTypeLvl4)
        .Field("ufoTypeLvl5", &WaveSpawner::ufoTypeLvl5)
        .Field("ufoTypeLvl6", &WaveSpawner::ufoTypeLvl6)
        .Field("holdLvl6Lights", &WaveSpawner::holdLvl6Lights)
        .Field("warnLights", &WaveSpawner::warnLights)
        .Field("playtime", &WaveSpawner::playtime)
        .Field("levelFinish", &WaveSpawner::levelFinish)
        .Field("waveBreaker", &WaveSpawner::waveBreaker)
        .Field("bossDead", &WaveSpawner::bossDead)
        .Field("mgTut", &WaveSpawner::mgTut)
        .Field("delayFinalHealth", &WaveSpawner::delayFinalHealth)
        .Field("E1Cancel", &WaveSpawner::E1Cancel)
        .Field("E2Cancel", &WaveSpawner::E2Cancel)
        .Field("E4Cancel", &WaveSpawner::E4Cancel)
        .Field("ufoCancel", &WaveSpawner::ufoCancel)
        .Field("bigCancel", &WaveSpawner::bigCancel)
        .Field("chungLowerChanceMode", &WaveSpawner::chungLowerChanceMode)
        .Field("e4Iced", &WaveSpawner::e4Iced)
        .Field("e1SpawnNum", &WaveSpawner::e1SpawnNum)
        .Field("spawnPoints", &WaveSpawner::spawnPoints)
        .Field("jumpSpawnPoints", &WaveSpawner::jumpSpawnPoints)
        .Field("chungSpawnPoints", &WaveSpawner::chungSpawnPoints)
        .Field("barrelPoints", &WaveSpawner::barrelPoints)
        .Field("spawnPointsR", &WaveSpawner::spawnPointsR)
        .Field("spawnPointsL", &WaveSpawner::spawnPointsL)
        .Field("jumpPointsG1", &WaveSpawner::jumpPointsG1)
        .Field("jumpPointsG2", &WaveSpawner::jumpPointsG2)
        .Field("jumpPointsG3", &WaveSpawner::jumpPointsG3)
        .Field("ufoPoints", &WaveSpawner::ufoPoints)
        .Field("barrelPointsTnt", &WaveSpawner::barrelPointsTnt)
        .Field("levelText", &WaveSpawner::levelText)
        .Needed()
        .Field("mapLevelText", &WaveSpawner::mapLevelText)
        .Needed()
        .Field("keyText", &WaveSpawner::keyText)
        .Needed()
        .Field("bannerText", &WaveSpawner::bannerText)
        .Needed()
        .Field("keyParentObj", &WaveSpawner::keyParentObj)
        .Needed()
        .Field("keySoundTracker", &WaveSpawner::keySoundTracker)
        .Field("keyTracker", &WaveSpawner::keyTracker)
        .Field("keyAllowed", &WaveSpawner::keyAllowed)
        .Field("keyRand", &WaveSpawner::keyRand)
        .Field("doKeyOn", &WaveSpawner::doKeyOn)
        .Field("blackkImgTut", &WaveSpawner::blackkImgTut)
        .Field("lvlObj", &WaveSpawner::lvlObj)
        .Field("levelTextObj", &WaveSpawner::levelTextObj)
        .Needed()
        .Field("tntInfinite", &WaveSpawner::tntInfinite)
        .Field("barrelInfiniteSpawn", &WaveSpawner::barrelInfiniteSpawn)
        .Field("randoNumberForTnt", &WaveSpawner::randoNumberForTnt)
        .Field("tnt1Wait", &WaveSpawner::tnt1Wait)
        .Field("tnt2Wait", &WaveSpawner::tnt2Wait)
        .Field("tnt3Wait", &WaveSpawner::tnt3Wait)
        .Method("tntBarrelDelay", &WaveSpawner::tntBarrelDelay)
        .Field("ring", &WaveSpawner::ring)
        .Field("confetti", &WaveSpawner::confetti)
        .Needed()
        .Field("crosshair", &WaveSpawner::crosshair)
        .Needed()
        .Field("crosshairHit", &WaveSpawner::crosshairHit)
        .Field("pauseButton", &WaveSpawner::pauseButton)
        .Field("deathMenu", &WaveSpawner::deathMenuObj)
        .Needed()
        .Field("shootButton", &WaveSpawner::shootButton)
        .Needed()
        .Field("BarrelChicken", &WaveSpawner::BarrelChicken)
        .Field("barrelChickenFrom", &WaveSpawner::barrelChickenFrom)
        .Field("coinSysObj", &WaveSpawner::coinSysObj)
        .Field("Enemy3", &WaveSpawner::Enemy3)
        .Field("keyAnimator", &WaveSpawner::keyAnimator)
        .Needed()
        .Triggers({kKeyPumpTrigger})
        .Field("lvlAnimator", &WaveSpawner::lvlAnimator)
        .Needed()
        .Triggers({kWavePumpTrigger})
        .Field("LevelTextParent", &WaveSpawner::LevelTextParent)
        .Needed()
        .Triggers({kLevelTextParentTrigger})
        .Field("LevelText", &WaveSpawner::LevelText)
        .Needed()
        .Triggers({kLevelTextTrigger})
        .Field("bigChik", &WaveSpawner::bigChik)
        .Field("bigChikChild", &WaveSpawner::bigChikChild)
        .Field("source1", &WaveSpawner::source1)
        .Needed()
        .Field("source2", &WaveSpawner::source2)
        .Field("sourceMusic", &WaveSpawner::sourceMusic)
        .Field("sourceBig", &WaveSpawner::sourceBig)
        .Field("applause", &WaveSpawner::applause)
        .Needed()
        .Field("horn", &WaveSpawner::horn)
        .Needed()
        .Field("cluckReverb", &WaveSpawner::cluckReverb)
        .Needed()
        .Field("keyGotSound", &WaveSpawner::keyGotSound)
        .Needed()
        .Field("applause_LesShout", &WaveSpawner::applause_LesShout)
        .Field("footstepRumble", &WaveSpawner::footstepRumble)
        .Field("dm", &WaveSpawner::dm)
        .Needed()
        // Working state, read by tests and the console.
        .Field("searchCountdown", &WaveSpawner::searchCountdown)
        .Field("e2Rand", &WaveSpawner::e2Rand)
        .Field("e4Rand", &WaveSpawner::e4Rand)
        .Field("chungLvl789", &WaveSpawner::chungLvl789)
        .Field("noPlayChick2", &WaveSpawner::noPlayChick2)
        .Field("noPlayChick3", &WaveSpawner::noPlayChick3)
        .Field("noPlayChick4", &WaveSpawner::noPlayChick4)
        .Field("sideAtaTime", &WaveSpawner::sideAtaTime)
        .Field("rightTime", &WaveSpawner::rightTime)
        .Field("lvlSpaceBothSides", &WaveSpawner::lvlSpaceBothSides)
        .Field("sideAtaTimeRightCount", &WaveSpawner::sideAtaTimeRightCount)
        .Field("sideAtaTimeLeftCount", &WaveSpawner::sideAtaTimeLeftCount)
        .Field("oddEvenThing", &WaveSpawner::oddEvenThing)
        .Field("cue1", &WaveSpawner::cue1)
        .Field("cue2", &WaveSpawner::cue2)
        .Field("cue3", &WaveSpawner::cue3)
        .Field("chungCue", &WaveSpawner::chungCue)
        .Field("nextE4LongDelay", &WaveSpawner::nextE4LongDelay)
        .Field("chungMidQuiet", &WaveSpawner::chungMidQuiet)
        .Field("letE4Spawn", &WaveSpawner::letE4Spawn)
        .Field("e1countUntile4", &WaveSpawner::e1countUntile4)
        .Field("notAllowedUp", &WaveSpawner::notAllowedUp)
        .Field("ufo1", &WaveSpawner::ufo1)
        .Field("ufo2", &WaveSpawner::ufo2)
        .Field("ufo3", &WaveSpawner::ufo3)
        .Field("ufo1Cancel", &WaveSpawner::ufo1Cancel)
        .Field("ufo2Cancel", &WaveSpawner::ufo2Cancel)
        .Field("ufo3Cancel", &WaveSpawner::ufo3Cancel)
        .Field("bossAttack3", &WaveSpawner::bossAttack3)
        .Field("spawnedThisRecord", &WaveSpawner::spawnedThisRecord)
        .Field("sceneNumber", &WaveSpawner::sceneNumber)
        .Method("DisableSpawner", &WaveSpawner::DisableSpawner)
        .Method("CheckWhatStateOnQuit", &WaveSpawner::CheckWhatStateOnQuit)
        .Method("StartE3Cooldown", &WaveSpawner::StartE3Cooldown)
        .Method("StartRumble", &WaveSpawner::StartRumble)
        .Method("StopRumbleFull", &WaveSpawner::StopRumbleFull)
        .Method("StopRumble", &WaveSpawner::StopRumble)
        .Method("DeadShake", &WaveSpawner::DeadShake)
        .Method("BossHealthLevel", &WaveSpawner::BossHealthLevel)
        .Method("BossAttack3", &WaveSpawner::BossAttack3)
        .Method("UnpauseResetPump", &WaveSpawner::UnpauseResetPump)
        .Method("CheckLvlTextType", &WaveSpawner::CheckLvlTextType)
        .Method("ChangeThingsToInfinitMode", &WaveSpawner::ChangeThingsToInfinitMode)
        .Method("WaveCompleted", &WaveSpawner::WaveCompleted)
        .Method("keyTrackerRemove", &WaveSpawner::keyTrackerRemove)
        .Method("runWavesComplete", &WaveSpawner::runWavesComplete)
        .Method("RegisterKey", &WaveSpawner::RegisterKey)
        .Method("CalculateKeyLevelAvailable", &WaveSpawner::CalculateKeyLevelAvailable);
}

// Numbers above 3 move down by one, so 3 and 4 both show as 3, 5 shows as 4 and 10 as 9.
int WaveSpawner::ShownLevelNumber(int select) {
    return select > 3 ? select - 1 : select;
}

// "SampleScene" is 11 characters long, so in "SampleScene7" the character at index 11 is the digit
// and the result is 7. The plain name is scene 1, which is why only 2 to 9 are accepted as a
// suffix; other names give 0.
int WaveSpawner::LevelSceneOf(const std::string& name) {
    if (name == "SampleScene") return 1;
    if (name == "SampleSceneBoss") return 10;
    if (name.size() == 12 && name.rfind("SampleScene", 0) == 0 && name[11] >= '2' && name[11] <= '9')
        return name[11] - '0';
    return 0;
}

// Adds a line for each thing found wanting instead of stopping at the first, so one run lists them
// together. What it asks for has to follow AssignElements and the spawn steps: a tag that becomes
// required there belongs here too.
void WaveSpawner::CheckScene(const SceneCheckContext& scene, std::vector<std::string>& problems) const {
    const int n = LevelSceneOf(scene.sceneName());
    if (n == 0) return;  // not a level scene: nothing is asked of it
    const bool boss = n == 10;
    auto need = [&](const char* tag) {
        if (scene.Tagged(tag).empty())
            problems.push_back("scene \"" + scene.sceneName() + "\" has no object tagged \"" + tag + "\"");
    };
    // Looks at the children of the first tagged object only, since ChildrenOfTagged also takes its
    // points from a single group object.
    auto needChildren = [&](const char* tag, std::size_t atLeast) {
        auto tagged = scene.Tagged(tag);
        if (tagged.empty()) {
            problems.push_back("scene \"" + scene.sceneName() + "\" has no object tagged \"" + tag + "\"");
        } else if (static_cast<std::size_t>(tagged.front()->transform().childCount()) < atLeast) {
            problems.push_back("scene \"" + scene.sceneName() + "\": \"" + tag + "\" needs at least " +
                               std::to_string(atLeast) + " child points");
        }
    };
    auto needCount = [&](const char* tag, std::size_t atLeast) {
        if (scene.Tagged(tag).size() < atLeast)
            problems.push_back("scene \"" + scene.sceneName() + "\" needs at least " +
                               std::to_string(atLeast) + " objects tagged \"" + tag + "\"");
    };
    // Two at least, because InstantiatePooledEnemy1 avoids using the same point twice running.
    needCount(T::kSpawnPoints, 2);
    if (!boss) {
        for (const char* tag : {T::kBigChick, T::kBigChickChild, T::kMagicHat, T::kSantaHat, T::kPumpkinHat,
                                T::kBigHitbox, T::kEnemyB})
            need(tag);
        needChildren(T::kTntBarrelSpawn, 3);
        needCount(T::kBarrelSpawn, 1);
    }
    // Level scenes 4 and 8 have no first jump group; AssignElements does not look for it there and
    // SpawnEnemy2 passes it over.
    if (n != 4 && n != 8) needChildren(T::kJumpPointsG1, 1);
    needChildren(T::kJumpPointsG2, 1);
    needChildren(T::kJumpPointsG3, 1);
    if (n == 6) {
        needChildren(T::kRightSide, 2);
        needChildren(T::kLeftSide, 2);
    }
    // One point for each of the three saucer slots; a slot without its point stays empty.
    if (boss || n == 4 || n == 5 || n == 6) needChildren(T::kUfoPoints, 3);
    if (n >= 7 && n <= 9) needCount(T::kChungPoints, 1);
    // ChooseSide and EnterEndlessCycle write to records 0 and 1 and leave the records alone when
    // there are fewer.
    if (waves.size() < 2) problems.push_back("WaveSpawner needs at least two wave records");
}

// A result of 0 means that no target is known; callers then leave the "Wave: x/y" text unwritten.
int WaveSpawner::TargetWaves() const {
    return dm ? dm->TargetFor(lvlnum) : 0;
}

// --- 1. On creation ----------------------------------------------------------------------------

void WaveSpawner::Awake() {
    RoundContext::Join(*this);
    ListenToTheRound();
    const Entries e = sm::Load();
    selectLevel = e.SelectLevel;
    lvlnum = e.lvlnum;
    sceneUfo = e.SceneUfoActive == 1;
    scene6 = e.Scene6Active == 1;
    scene7 = e.Scene7Active == 1;
    scene9 = e.Scene9Active == 1;
    const int flags[] = {e.Scene1Active, e.Scene2Active, e.Scene3Active, e.Scene4Active, e.Scene5Active,
                         e.Scene6Active, e.Scene7Active, e.Scene8Active, e.Scene9Active};
    // With several flags set the highest scene wins, and with none the number stays 0.
    sceneNumber = 0;
    for (int i = 0; i < 9; ++i)
        if (flags[i] == 1) sceneNumber = i + 1;

    // bossMode must be set before the next line, because Mode() chooses by it and OnAwake would
    // otherwise go to the wrong form.
    if (e.BossMode == 1) bossMode = true;
    Mode().OnAwake(*this);
    if (e.Scene4Active == 1) ufoMode = ufoTypeLvl4 = true;
    if (e.Scene5Active == 1) ufoMode = ufoTypeLvl5 = true;
    if (e.Scene6Active == 1) ufoMode = ufoTypeLvl6 = true;
    // A chance of 0 lets no big chicken through, since SpawnEnemy4 turns away every draw that is
    // not below it. InstantiatePooledEnemy1 raises it to 70 at the seventh draw of a spawn point.
    if (e.Scene7Active == 1) {
        e4Chance = 0;
        chungLvl789 = 7;
        chungsAllowed = 3;
    }
    if (e.Scene8Active == 1) {
        chungLvl789 = 8;
        chungsAllowed = 3;
    }
    if (e.Scene9Active == 1) {
        chungLvl789 = 9;
        chungsAllowed = 2;
    }
}

void WaveSpawner::ListenToTheRound() {
    // Without the round's events nothing here sets playtime, and Update does no work until it is
    // set.
    RoundEvents* events = RoundContext::events();
    if (!events) return;
    events->playStarted.Listen(*this, [this](bool fireTutorial) {
        playtime = true;
        if (fireTutorial) mgTut = true;
    });
    // Ends the hold of HoldForFireTutorial by replacing its 1000 s countdown with 3 s.
    events->fireTutorialDone.Listen(*this, [this] {
        mgTut = false;
        waveCountdown = 3;
    });
    // The win sequence waits while a fallen player may still be revived.
    events->playerDied.Listen(*this, [this](bool reviveUnused) {
        if (reviveUnused) delayFinalHealth = true;
    });
    events->playerRevived.Listen(*this, [this] { delayFinalHealth = false; });
}

const WaveMode& WaveSpawner::Mode() const {
    // The one place the two mode fields choose the form of the cycle. It is looked up at each use,
    // so a switch at run time (ChangeThingsToInfinitMode, the console) takes effect at once.
    static const NormalWaves normal;
    static const EndlessWaves endless;
    static const BossWaves boss;
    // The boss form is tested first, so a boss level that has gone endless, with both flags set,
    // still gets the boss form.
    if (bossMode) return boss;
    if (infinitMode) return endless;
    return normal;
}

void WaveSpawner::ChangeThingsToInfinitMode() {
    if (!bossMode) infinitMode = true;  // the boss level's form sets its own
    // Asked after the flag is set, so outside the boss level it is already the endless form that
    // makes the switch.
    Mode().SwitchToEndless(*this);
}

// --- 2. and 3. First frame -----------------------------------------------------------------------

void WaveSpawner::Start() {
    AssignElements();
    // A broken scene leaves setupDone_ false, which keeps Update from ever starting a wave.
    if (brokenScene_) return;
    LoadSceneStart();
    setupDone_ = true;
}

namespace {
std::vector<Ref<GameObject>> Tagged(const std::string& tag) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag))
        out.emplace_back(g);
    return out;
}
}  // namespace

// Returns the children of one group object, to be used as spawn points. A missing required group
// marks the scene broken but still returns an empty list, so AssignElements carries on and logs
// the other missing objects as well.
std::vector<Ref<GameObject>> WaveSpawner::ChildrenOfTagged(const std::string& tag, bool required) {
    std::vector<Ref<GameObject>> out;
    GameObject* group = GameObject::FindWithTag(tag);
    if (!group) {
        if (required) {
            Log::Error("scene \"" + Engine::Current()->sceneName() + "\" is broken: no object tagged \"" +
                       tag + "\"; the round cannot start");
            brokenScene_ = true;
        }
        return out;
    }
    for (Transform* c : group->transform().children())
        out.emplace_back(&c->gameObject());
    return out;
}

void WaveSpawner::AssignElements() {
    // Finds one required object. On failure it returns null and marks the scene broken, so the
    // code below has to test the pointer before using it.
    auto single = [&](const char* tag) -> GameObject* {
        GameObject* g = GameObject::FindWithTag(tag);
        if (!g) {
            Log::Error("scene \"" + Engine::Current()->sceneName() + "\" is broken: no object tagged \"" +
                       std::string(tag) + "\"; the round cannot start");
            brokenScene_ = true;
        }
        return g;
    };
    const bool story = Mode().StoryArena();
    if (story) {
        if (GameObject* g = single(T::kBigChick)) bigChik = g->GetComponent<Animator>();
        if (GameObject* g = single(T::kBigChickChild)) {
            bigChikChild = g->GetComponent<Animator>();
            sourceBig = g->GetComponent<AudioSource>();
        }
        BigHat = single(T::kMagicHat);
        SantaHat = single(T::kSantaHat);
        PumpkinHat = single(T::kPumpkinHat);
        BigChickHitbox = single(T::kBigHitbox);
        // The hat and its hit box show only while the big chick peeks.
        if (BigHat) BigHat->SetActive(false);
        if (BigChickHitbox) BigChickHitbox->SetActive(false);
        barrelPoints = Tagged(T::kBarrelSpawn);
    }
    BarrelChicken = GameObject::FindWithTag(T::kEnemyB);
    // The barrel chicken is looked up in every mode but required in the story arena only. The
    // second lookup is there for its side effects: it logs the error and marks the scene broken.
    if (story && !BarrelChicken) single(T::kEnemyB);
    // Level scene 6 opens one side at a time. A draw of 2 starts on the right with light 2, a draw
    // of 1 on the left with light 1. The chosen side's count starts at 1, so ChooseSide counts the
    // first wave towards its limit of two in a row.
    if (scene6) {
        sideAtaTime = true;
        oddEvenThing = Random::Range(1, 2);
        Log::Info(std::to_string(oddEvenThing));
        if (oddEvenThing == 2) {
            rightTime = true;
            ++sideAtaTimeRightCount;
            holdLvl6Lights = 2;
        } else {
            ++sideAtaTimeLeftCount;
            holdLvl6Lights = 1;
        }
        spawnPointsR = ChildrenOfTagged(T::kRightSide, true);
        spawnPointsL = ChildrenOfTagged(T::kLeftSide, true);
    }
    spawnPoints = Tagged(T::kSpawnPoints);
    jumpSpawnPoints = Tagged(T::kJumpSpawnPoints);
    if (story) barrelPointsTnt = ChildrenOfTagged(T::kTntBarrelSpawn, true);
    // Outside the story arena a missing jump group is no error: the list stays empty and
    // InstantiatePooledEnemy2 sends nothing from it.
    if (sceneNumber != 4 && sceneNumber != 8) jumpPointsG1 = ChildrenOfTagged(T::kJumpPointsG1, story);
    jumpPointsG2 = ChildrenOfTagged(T::kJumpPointsG2, story);
    jumpPointsG3 = ChildrenOfTagged(T::kJumpPointsG3, story);
    if (sceneUfo) ufoPoints = ChildrenOfTagged(T::kUfoPoints, true);
    chungSpawnPoints = Tagged(T::kChungPoints);
    sm::Save(sm::Load());
}

std::string WaveSpawner::WaveWords(int target) const {
    return "Wave: " + std::to_string(level) + "/" + std::to_string(target);
}

void WaveSpawner::SetLevelText(const std::string& text) {
    if (levelText) levelText->text = text;
}

void WaveSpawner::LoadSceneStart() {
    // Puts the cycle back to its start. The defaults come first because OnRoundSetUp and then
    // ApplyLevelRow write over them; a reset placed after those calls would undo the level's
    // tuning.
    notAllowedUp = levelFinish = noPlayChick2 = false;
    cue1 = cue2 = cue3 = false;
    redoWaveCountdownNumber = false;
    rateIncrementer = Increment = 0;
    searchCountdown = 1;
    level = 1;
    rand = randZone = 0;
    state = SpawnState::COUNTING;
    nextWave = 0;
    // The first countdown uses the scene's own pause, because Update changes timeBetweenMidWaves
    // to 1 only on the first frame of play. Level scene 6 waits 2 s longer.
    waveCountdown = timeBetweenMidWaves + (scene6 ? 2.0f : 0.0f);
    Mode().OnRoundSetUp(*this);
    // The size is kept so that UnpauseResetPump can put the text back if a pause caught it in the
    // middle of its pump animation.
    if (levelTextObj) {
        levelTextPos_ = levelTextObj->transform().localPosition();
        levelTextScale_ = levelTextObj->transform().localScale();
    }
    if (int target = TargetWaves(); target > 0) SetLevelText(WaveWords(target));
    if (mapLevelText) mapLevelText->text = "Level " + std::to_string(ShownLevelNumber(selectLevel));
    Log::Info("What level is it? " + std::to_string(selectLevel));
    ApplyLevelRow();
}

// Lays the level table's tuning over the scene's values. A level without a row runs on the scene's
// values alone.
void WaveSpawner::ApplyLevelRow() {
    const LevelRow* row = LevelTable::Game().Find(selectLevel);
    if (!row) return;
    // A row with too many records is refused as a whole, before anything is written, so a level
    // does not run on a mixture of both sources.
    if (row->waves.size() > waves.size()) {
        Log::Error(std::string(LevelTable::kFile) + ": map level " + std::to_string(selectLevel) + " tunes " +
                   std::to_string(row->waves.size()) + " wave records but the scene has " +
                   std::to_string(waves.size()) + "; the level runs on its scene's own values");
        return;
    }
    // Writes only the values the row gives; the others keep what the scene set.
    auto set = [](float& field, float value) {
        if (LevelRow::Given(value)) field = value;
    };
    for (std::size_t i = 0; i < row->waves.size(); ++i) {
        set(waves[i].count, row->waves[i].count);
        set(waves[i].betweenLower, row->waves[i].betweenLower);
        set(waves[i].betweenUpper, row->waves[i].betweenUpper);
    }
    set(runSpeed, row->runSpeed);
    set(chungSpeed, row->chungSpeed);
    // A negative chance means that none is given, so 0 is a real value that keeps big chickens
    // away.
    if (row->e4Chance >= 0) e4Chance = row->e4Chance;
    // These two switches have no "not given" state: a row always decides them, whatever
    // OnRoundSetUp chose before.
    noPlayChick2 = !row->jumpers;
    noPlayChick4 = !row->bigChickens;
}

// Lays out the level text for endless or story play by the save record, not by Mode(). It needs
// lvlObj's children in their order: the first is made flatter for endless, the second hidden and
// the third moved up from -11 to -2.
void WaveSpawner::CheckLvlTextType() {
    const Entries e = sm::Load();
    if (lvlObj) {
        Transform& t = lvlObj->transform();
        Transform* c0 = t.GetChild(0);
        Transform* c1 = t.GetChild(1);
        Transform* c2 = t.GetChild(2);
        const bool endless = e.infinitMode == 1;
        if (c1) c1->gameObject().SetActive(!endless);
        if (c2) {
            Vector3 p = c2->localPosition();
            p.y = endless ? -2.0f : -11.0f;
            c2->SetLocalPosition(p);
        }
        if (c0) {
            Vector3 s = c0->localScale();
            s.y = endless ? 0.36f : 0.53f;
            c0->SetLocalScale(s);
        }
    }
    // PeekLoop has no end of its own and each call here starts one, so this is meant to be called
    // once a round.
    if (e.infinitMode != 1) StartSequence(PeekLoop());
    if (dm) dm->AllowShare();
    // Replaces the size taken in LoadSceneStart, so a later UnpauseResetPump restores the text as
    // it is now.
    if (levelTextObj) {
        levelTextPos_ = levelTextObj->transform().localPosition();
        levelTextScale_ = levelTextObj->transform().localScale();
    }
}

// --- The per-frame step ------------------------------------------------------------------------

bool WaveSpawner::EnemiesAreAlive() {
    // Looks at the counts once a second and answers true in between, so a cleared arena is noticed
    // up to a second late. Running, jumping and big chickens count; saucers do not hold up the
    // wave.
    searchCountdown -= Time::deltaTime();
    if (searchCountdown > 0) return true;
    searchCountdown = 1;
    if (Player::aliveCountE1 > 0 || Player::aliveCountE2 > 0 || Player::aliveCountE4 > 0) return true;
    // All three counts are zero or less here, so this only lifts a negative count back to 0, which
    // would otherwise hide the next enemy.
    Player::aliveCountE1 = Player::aliveCountE2 = Player::aliveCountE4 = 0;
    return false;
}

void WaveSpawner::Update() {
    if (!playtime || !setupDone_) return;
    const float dt = Time::deltaTime();
    // Fades out the boss's third attack. Each bound falls by 0.03 a second until it is just below
    // the value BossAttack3 kept: from 0.5 to 0.2 takes about 10 s. The bounds may arrive at
    // different times, and the runners' old speed returns only when both have.
    if (bossAttack3 && !waves.empty()) {
        Wave& w = waves[0];
        if (w.betweenLower >= bossRateLower)
            w.betweenLower -= 0.03f * dt;
        else
            lowDone = true;
        if (w.betweenUpper >= bossRateUpper)
            w.betweenUpper -= 0.03f * dt;
        else
            upDone = true;
        if (lowDone && upDone) {
            bossAttack3 = false;
            runSpeed = bossSpeedKeep;
        }
    }
    Mode().OnFrame(*this);
    // Runs on the first frame of play only. By then LoadSceneStart has used the scene's pause for
    // the first countdown; from here on the pause between records is 1 s, except in level scene 6,
    // which keeps its own.
    if (!extraDelayOnStart) {
        extraDelayOnStart = true;
        if (!scene6) timeBetweenMidWaves = 1;
    }
    // WaveCompleted sets the flag after a displayed wave. The pause between records then gives way
    // to 2.8 s, or 4.8 s in level scene 6 up to wave 4.
    if (redoWaveCountdownNumber) {
        waveCountdown = 2.8f + (scene6 && level <= 4 ? 2.0f : 0.0f);
        redoWaveCountdownNumber = false;
    }
    if (state == SpawnState::WAITING) {
        // Returning here also holds the countdown, so the pause before the next record begins only
        // once the arena is clear. Modes that do not wait go straight on.
        if (Mode().WaitsForClearArena() && EnemiesAreAlive()) return;
        WaveCompleted();
    }
    if (waveCountdown > 0) {
        waveCountdown -= dt;
    } else if (state != SpawnState::SPAWNING && !levelFinish) {  // the level is won: no more waves
        if (nextWave < 0 || nextWave >= static_cast<int>(waves.size())) return;
        // This countdown may run out while the record is still spawning without any effect,
        // because the SPAWNING state bars a second start. WaveCompleted sets the one that counts.
        waveCountdown = 3;
        StartSequence(SpawnWave(nextWave));
    }
}

// --- 3. Wave-record completion --------------------------------------------------------------------

void WaveSpawner::HoldForFireTutorial() {
    RoundEvents* events = RoundContext::events();
    if (events) events->fireTutorialScreen.Raise(true);
    waveCountdown = 1000;  // the tutorial screen sets it back to go on
    if (blackkImgTut) {
        blackkImgTut->SetActive(true);
        return;
    }
    // A scene without the tutorial screen finishes the tutorial's hold at once, as the screen's own
    // last step does, so the round goes on (the player may be hit again, the next wave in 2 s).
    Log::Info("round: no machine-gun tutorial screen in this scene; the round goes on");
    if (events) events->fireTutorialScreen.Raise(false);
    mgTut = false;
    waveCountdown = 2;
}

// Ends one record, not always a displayed wave. The event carries the number of the wave the
// record belonged to, since the level goes up only further down.
void WaveSpawner::WaveCompleted() {
    if (RoundEvents* events = RoundContext::events()) events->waveCompleted.Raise(level);
    state = SpawnState::COUNTING;
    waveCountdown = timeBetweenMidWaves;
    // Ends level scene 7's quiet after the first record of wave 5. A chance of 100 lets 100 of the
    // 110 possible draws through. This has to stay above OnDisplayedWaveEnd, where the quiet
    // begins, or the flag would be cleared in the same call.
    if (chungMidQuiet) {
        chungsAllowed = 3;
        e4Chance = 100;
        chungMidQuiet = false;
    }
    // Must follow the line that sets the pause, because the hold puts its own long countdown in
    // the same field.
    if (mgTut) HoldForFireTutorial();
    // With two records, finishing record 0 moves on to record 1; finishing record 1 ends the
    // displayed wave and goes back to 0.
    if (nextWave + 1 < static_cast<int>(waves.size())) {
        ++nextWave;
        return;
    }
    Mode().OnDisplayedWaveEnd(*this);
    redoWaveCountdownNumber = true;
    nextWave = 0;
}

void WaveSpawner::ChooseSide() {
    oddEvenThing = Random::Range(1, 2);
    // The drawn side is taken unless it has already come twice in a row. After two waves on the
    // right a draw of 2 gives the left; the right count then drops to 0 and the left count becomes
    // 1.
    bool right = oddEvenThing == 2 ? sideAtaTimeRightCount != 2 : sideAtaTimeLeftCount == 2;
    rightTime = right;
    if (right) {
        sideAtaTimeLeftCount = 0;
        ++sideAtaTimeRightCount;
    } else {
        sideAtaTimeRightCount = 0;
        ++sideAtaTimeLeftCount;
    }
    ArenaMachinery::ShowSide(*this, right);
    // From wave 5 both sides are open. The ramp starts again from 0 on gentler spawn rates, and
    // lvlSpaceBothSides moves RampUp to its other table of steps.
    if (level == 5) {
        if (waves.size() >= 2) {
            waves[0].betweenLower = 0.3f;
            waves[0].betweenUpper = 0.4f;
            waves[1].count = 8;
            waves[1].betweenLower = 0.4f;
            waves[1].betweenUpper = 0.8f;
        }
        rateIncrementer = Increment = 0;
        lvlSpaceBothSides = true;
        timeBetweenMidWaves -= 2;
        ArenaMachinery::BothSidesFast(*this);
        // Cleared last: NextWaveNumber calls ChooseSide only while this is set, so no side is
        // chosen again, and runners go back to using all of spawnPoints.
        sideAtaTime = false;
    }
}

void WaveSpawner::StartWaveBanner() {
    StartSequence(WaveBanner());
}

// The words are put together after the wait, so they show the wave number or chicken count of that
// moment. With no target the old text stays, though the pump and the cluck have already played.
Sequence WaveSpawner::WaveBanner() {
    co_await Wait(1.0f);
    if (lvlAnimator) lvlAnimator->SetTrigger(kWavePumpTrigger);
    if (source1 && cluckReverb) source1->PlayOneShot(cluckReverb);
    std::string words;
    if (sm::Load().infinitMode == 1)
        words = "Chickens: " + std::to_string(chickens);
    else if (int target = TargetWaves(); target > 0)
        words = WaveWords(target);
    if (words.empty()) co_return;
    SetLevelText(words);
    if (bannerText) bannerText->text = words;
}

// --- 4. Spawning one wave record ------------------------------------------------------------------

Sequence WaveSpawner::SpawnWave(int record) {
    state = SpawnState::SPAWNING;
    spawnedThisRecord = 0;
    // The growth is stored in the record itself, so it compounds from wave to wave: 10 becomes
    // 10.5 and then 11.025. As the loop runs while i is below count, those spawn 10, 11 and 12
    // times.
    if (level > 1) waves[static_cast<std::size_t>(record)].count *= 1.05f;
    for (int i = 0; static_cast<float>(i) < waves[static_cast<std::size_t>(record)].count; ++i) {
        // Leaves without setting WAITING. The state stays SPAWNING, so Update neither completes
        // this record nor starts another.
        if (waveBreaker) {
            waveBreaker = false;
            co_return;
        }
        // One set of draws serves the whole tick: rand decides about the key and the peek,
        // randZone picks the jump group, and the other two are held against the chances of the big
        // and the jumping chicken.
        rand = Random::Range(0, 99);
        randZone = Random::Range(0, 99);
        e4Rand = Random::Range(0, 109);
        e2Rand = Random::Range(0, Mode().JumperDrawMax());
        // After the boss's death the ticks go on empty, so the record still reaches its end.
        if (!bossDead) {
            InstantiatePooledEnemy1();
            SpawnEnemy2();
            SpawnEnemy4();
            if (Mode().SpawnsSaucers(*this)) InstantiatePooledEnemy3(true);
        }
        ++spawnedThisRecord;
        // The record is looked up again on each pass, so bounds changed during the wait, as by
        // BossHealthLevel, count from the next tick.
        Wave& w = waves[static_cast<std::size_t>(record)];
        // The rate is in enemies per second and the wait is its inverse. Bounds of 0.4 to 0.6 with
        // a ramp of 0.1 give a rate between 0.5 and 0.7, so the next tick comes after about 1.4 to
        // 2 s.
        w.rate = Random::Range(w.betweenLower + rateIncrementer, w.betweenUpper + rateIncrementer);
        // A record whose bounds allow no positive rate would wait forever: treat it as very slow.
        co_await Wait(1.0f / std::max(w.rate, 0.01f));
    }
    // Hands the record over to Update, which calls WaveCompleted when the mode allows it.
    state = SpawnState::WAITING;
}

// --- 5. Running chicken ----------------------------------------------------------------------------

void WaveSpawner::InstantiatePooledEnemy1() {
    if (E1Cancel) return;
    const std::vector<Ref<GameObject>>* list = &spawnPoints;
    const bool sides = scene6 && sideAtaTime;
    if (sides) list = rightTime ? &spawnPointsR : &spawnPointsL;
    if (list->empty()) return;
    int index = 0;
    // Draws again while the point is the one used last. The limit on tries keeps the loop finite
    // even if the list holds the same object several times.
    for (int tries = 0; tries < 1000; ++tries) {
        index = Random::Index(static_cast<int>(list->size()));
        // Counts draws, repeated ones included, so the seventh may come before the seventh
        // chicken. The test for equality makes the rise to 70 happen once.
        if (!sides && scene7 && ++e1countUntile4 == 7) e4Chance = 70;
        // With one point only there is nothing else to choose; the scene check asks for two.
        if (list->size() < 2 || (*list)[static_cast<std::size_t>(index)] != spawnSave) break;
    }
    e1SpawnNum = index;
    spawn = (*list)[static_cast<std::size_t>(index)];
    spawnSave = spawn;
    ObjectPooler* pool = RoundContext::pool();
    GameObject* enemy = pool ? pool->GetPooledObject(names::pool::kEnemy) : nullptr;
    if (!enemy || !spawn) return;
    if (scene9) ArenaMachinery::HandLiftNumber(*spawn, *enemy);
    // Placed before it is switched on, so whatever runs on activation already sees the spawn
    // point.
    enemy->transform().SetPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
    enemy->SetActive(true);
    MaybeHandKey(*enemy);
}

// --- 6. Jumping chicken -------------------------------------------------------------------------------

Sequence WaveSpawner::JumpCooldown(int group, float seconds) {
    // A set cue keeps SpawnEnemy2 from choosing this group until the wait is over.
    bool& cue = group == 1 ? cue1 : group == 2 ? cue2 : cue3;
    cue = true;
    co_await Wait(seconds);
    cue = false;
}

void WaveSpawner::LaunchJump(int group) {
    // Group 2 rests only 3 s while one side is open, because it is the only group that serves the
    // right side. The rest begins even if no chicken can be sent out.
    StartSequence(JumpCooldown(group, group == 2 && sideAtaTime ? 3.0f : 7.0f));
    InstantiatePooledEnemy2(group);
}

void WaveSpawner::InstantiatePooledEnemy2(int group) {
    if (E2Cancel) return;
    const auto& points = group == 1 ? jumpPointsG1 : group == 2 ? jumpPointsG2 : jumpPointsG3;
    // Only the first point of a group is used.
    if (points.empty() || !points[0]) return;
    ObjectPooler* pool = RoundContext::pool();
    GameObject* enemy = pool ? pool->GetPooledObject(names::pool::kEnemy2) : nullptr;
    if (!enemy) return;
    enemy->transform().SetPositionAndRotation(points[0]->transform().position(),
                                              points[0]->transform().rotation());
    enemy->SetActive(true);
}

void WaveSpawner::SpawnEnemy2() {
    // With one side open the jumpers follow the runners' side and ignore noPlayChick2 and the wave
    // number.
    if (scene6 && sideAtaTime) {
        if (rightTime) {
            // With jumper draws of 0 to 109 this passes for 51 of 100 zones and 50 of 110 draws,
            // so on about 23 ticks in 100 when the group is rested.
            if (randZone <= 50 && e2Rand < 50 && !cue2) {
                Log::Info("e2Right");
                LaunchJump(2);
            }
            return;
        }
        // On the left, zones up to 50 go to group 1 and the others to group 3. Group 3 also takes
        // over while group 1 is resting.
        bool toGroup3 = false;
        if (randZone <= 50 && e2Rand < 30) {
            Log::Info("e2Left");
            if (!cue1)
                LaunchJump(1);
            else
                toGroup3 = true;
        } else if (randZone > 50 && e2Rand < 30 && randZone < 100) {
            toGroup3 = true;
        }
        if (toGroup3 && !cue3) {
            Log::Info("e2Left2");
            LaunchJump(3);
        }
        return;
    }
    if (noPlayChick2 || !(level >= 2 || Mode().JumpersFromFirstWave()) || e2Rand >= 30) return;
    const bool noGroup1 = sceneNumber == 4 || sceneNumber == 8;
    // Zones are cut into thirds, and a resting group passes its turn upwards: zone 20 tries group
    // 1, then 2, then 3, while zone 80 can only use group 3. Nothing is passed downwards.
    if (randZone < 34 && !cue1 && !noGroup1) {
        LaunchJump(1);
        return;
    }
    if (randZone <= 66) {
        if (!cue2)
            LaunchJump(2);
        else if (!cue3)
            LaunchJump(3);
        return;
    }
    if (!cue3) LaunchJump(3);
}

// --- 7. Big chicken ----------------------------------------------------------------------------------

Sequence WaveSpawner::ChungCooldown(float seconds) {
    // Remembered before the wait, so that only a cool-down begun with the long delay clears the
    // flag.
    const bool longDelay = nextE4LongDelay;
    chungCue = true;
    co_await Wait(seconds);
    chungCue = false;
    if (longDelay) nextE4LongDelay = false;
}

// Despite its name, letE4Spawn set to true holds big chickens back: InstantiatePooledEnemy4
// returns while it is set.
Sequence WaveSpawner::HoldBigChickens() {
    letE4Spawn = true;
    co_await Wait(6.0f);
    letE4Spawn = false;
}

void WaveSpawner::SpawnEnemy4() {
    if (noPlayChick4) return;
    // When the scene gives a base chance, it is put back on every tick outside waves 1 and 5.
    // Other changes to e4Chance last only in those two waves or once chungLowerChanceMode is on.
    if (!chungLowerChanceMode && level != 1 && level != 5 && !lvlChungBaseChance.empty())
        e4Chance = lvlChungBaseChance[0];
    // The draw runs from 0 to 109, so the chance is out of 110: a value of 55 passes half of the
    // ticks.
    if (e4Rand >= e4Chance || chungCue || chungMidQuiet) return;
    if (Player::aliveCountE4 >= chungsAllowed) return;
    // The chicken about to come takes the last free place, for instance the third when two of
    // three are alive, so the cool-down after it is the long one.
    if (Player::aliveCountE4 == chungsAllowed - 1) nextE4LongDelay = true;
    // In wave 1 the chance falls back to 0 once a big chicken gets this far. In waves 2 to 4, one
    // that comes while none is alive lowers the limit to 2 and the chance to 10, and the flag
    // stops the base chance from replacing it.
    if (scene7) {
        if (level == 1) {
            e4Chance = 0;
        } else if (level >= 2 && level <= 4 && Player::aliveCountE4 == 0) {
            chungLowerChanceMode = true;
            chungsAllowed = 2;
            e4Chance = 10;
        }
    }
    float wait = 4.0f;
    // The normal wait is 4 s and the long one 18 s, shortened to 6 s in level scene 7 when the
    // wave number equals the target count.
    if (nextE4LongDelay) {
        const int tableSize = dm ? dm->TargetCount() : 0;
        wait = scene7 && level == tableSize ? 6.0f : 18.0f;
    }
    StartSequence(ChungCooldown(wait));
    InstantiatePooledEnemy4();
}

void WaveSpawner::InstantiatePooledEnemy4() {
    if (E4Cancel || letE4Spawn || chungSpawnPoints.empty()) return;
    GameObject* point =
        chungSpawnPoints[static_cast<std::size_t>(Random::Index(static_cast<int>(chungSpawnPoints.size())))];
    ObjectPooler* pool = RoundContext::pool();
    GameObject* enemy = pool ? pool->GetPooledObject(names::pool::kEnemy4) : nullptr;
    if (!enemy || !point) return;
    enemy->transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
    enemy->SetActive(true);
    // Cleared before StartRumble, since RumbleCycle ends at once while e4Iced is set.
    e4Iced = false;
    StartRumble();
    // Started after this chicken is out, so the 6 s hold applies to the ones that follow.
    if (scene9) StartSequence(HoldBigChickens());
}

// --- 8. Flying saucers ------------------------------------------------------------------------------

void WaveSpawner::InstantiatePooledEnemy3(bool checkAllowance) {
    if (ufoCancel || !Enemy3) return;
    Ref<GameObject>* slots[] = {&ufo1, &ufo2, &ufo3};
    const bool cooling[] = {ufo1Cancel, ufo2Cancel, ufo3Cancel};
    for (int n = 1; n <= 3; ++n) {
        Ref<GameObject>& slot = *slots[n - 1];
        // A slot is passed over while it holds a saucer, while it cools down, or when it lies
        // above the allowance: ufosAllowed at 2 opens slots 1 and 2. BossHealthLevel passes false
        // to fill the free slots whatever the allowance.
        if (slot || cooling[n - 1] || (checkAllowance && ufosAllowed < n)) continue;
        if (n - 1 >= static_cast<int>(ufoPoints.size()) || !ufoPoints[static_cast<std::size_t>(n - 1)])
            continue;
        // The slot is a reference to ufo1, ufo2 or ufo3, so storing the saucer here is what keeps
        // later ticks from filling the slot again.
        slot = SceneLoader::Instantiate(*Enemy3.get(),
                                        ufoPoints[static_cast<std::size_t>(n - 1)]->transform().position(),
                                        Quaternion::identity);
        SaucerSetUp* saucer = slot ? slot->GetComponent<SaucerSetUp>() : nullptr;
        if (!saucer) {
            Log::Error("WaveSpawner: the flying-saucer template \"" + Enemy3.name +
                       "\" has no saucer behaviour; it will not heal or be counted");
            continue;
        }
        if (bossMode) {
            // The boss level's saucer greeting is given once, by the first saucer of slot 2.
            const bool sayHi = n == 2 && !ufoHiOnce;
            if (sayHi) ufoHiOnce = true;
            saucer->SetUpBossSaucer(n, sayHi);
        } else {
            saucer->SetUpLevelSaucer(n);
        }
    }
}

Sequence WaveSpawner::UfoCooldown(int slot, int seconds) {
    // The flag shuts this slot alone; the other two can still be filled.
    bool& cancel = slot == 1 ? ufo1Cancel : slot == 2 ? ufo2Cancel : ufo3Cancel;
    cancel = true;
    co_await Wait(static_cast<float>(seconds));
    cancel = false;
}

void WaveSpawner::StartE3Cooldown(int num) {
    // Any number other than 1 or 2 is taken as slot 3.
    const int slot = num == 1 ? 1 : num == 2 ? 2 : 3;
    StartSequence(UfoCooldown(slot, Mode().SaucerCooldownSeconds()));
}

// --- 9. The big chick's peek ------------------------------------------------------------------------

Sequence WaveSpawner::PeekLoop() {
    while (true) {
        co_await Wait(static_cast<float>(Random::Range(4, 5)));
        const Money* money = RoundContext::money();
        const bool hatShot = money && money->finalUp;
        // No draw is made here: rand is the one left by the latest spawn tick, and 97 to 99
        // passes, 3 values in 100. The same draw can be seen twice when ticks are further apart
        // than this loop's 4 to 5 s.
        if (rand >= 97 && !notAllowedUp && !hatShot && Mode().BigChickPeeks() && !bigCancel && level >= 2) {
            if (sourceBig) sourceBig->Play();
            // The loop waits for the whole peek, its rest included, before it looks at rand again.
            co_await Peek();
        }
    }
}

Sequence WaveSpawner::Peek() {
    // Stays set through the rest of 17 to 24 s, so the next peek is at least about 19 s away. The
    // hat and its hit box are out for 1.6 s of that.
    notAllowedUp = true;
    co_await Wait(0.3f);
    if (bigChik) bigChik->SetTrigger("peekTrig");
    if (BigChickHitbox) BigChickHitbox->SetActive(true);
    if (BigHat) BigHat->SetActive(true);
    co_await Wait(1.6f);
    if (BigChickHitbox) BigChickHitbox->SetActive(false);
    if (BigHat) BigHat->SetActive(false);
    co_await Wait(static_cast<float>(Random::Range(17, 24)));
    notAllowedUp = false;
}

// --- 10. Rumble ---------------------------------------------------------------------------------------

Sequence WaveSpawner::Shakes(int count) {
    for (int i = 0; i < count; ++i) {
        if (RoundEvents* events = RoundContext::events()) events->groundShake.Raise();
        co_await Wait(0.1f);
    }
}

Sequence WaveSpawner::RumbleCycle() {
    // The conditions are tested between bursts only. A burst takes 0.5 s and the pause up to 0.8
    // s, so the shaking can go on for about 1.3 s after a stop.
    while (!rumbleStopped_ && Player::aliveCountE4 > 0 && !e4Iced) {
        co_await Shakes(5);
        co_await Wait(Player::aliveCountE4 >= 2 ? Random::Range(0.2f, 0.8f) : 0.8f);
    }
}

void WaveSpawner::StartRumble() {
    // Takes back an earlier stop, without which the new cycle would end at its first test.
    rumbleStopped_ = false;
    StartSequence(RumbleCycle());
}

void WaveSpawner::StopRumbleFull() {
    rumbleStopped_ = true;
}

void WaveSpawner::StopRumble() {
    // Unlike StopRumbleFull, this lets the ground go on shaking while another big chicken is
    // alive.
    if (Player::aliveCountE4 <= 0) rumbleStopped_ = true;
}

void WaveSpawner::DeadShake() {
    StartSequence(Shakes(3));
}

// --- 11. The boss's changes ----------------------------------------------------------------------------

void WaveSpawner::BossHealthLevel(float blvl) {
    // Takes the boss's health steps 2, 1 and 0; any other value changes nothing. Each step sets
    // new spawn-rate bounds on record 0, and the last two bring in another kind of enemy.
    if (waves.empty()) return;
    if (blvl == 2) {
        waves[0].betweenLower = 0.05f;
        waves[0].betweenUpper = 0.18f;
    } else if (blvl == 1) {
        noPlayChick3 = false;
        // Fills the free saucer slots at once, without waiting for a spawn tick or minding
        // ufosAllowed.
        InstantiatePooledEnemy3(false);
        waves[0].betweenLower = 0.08f;
        waves[0].betweenUpper = 0.2f;
    } else if (blvl == 0) {
        Log::Info("LATEST SPIKE registered");
        // Lets SpawnEnemy2 send jumping chickens again.
        noPlayChick2 = false;
        waves[0].betweenLower = 0.08f;
        waves[0].betweenUpper = 0.25f;
    }
}

void WaveSpawner::BossAttack3(float a3Lower, float a3Upper, float a3Speed) {
    if (waves.empty()) return;
    // The current rates and speed must be kept before they are overwritten, as Update brings the
    // round back to them. The attack's rates are expected to lie above the kept ones; a bound that
    // starts below its kept value counts as done straight away.
    bossRateLower = waves[0].betweenLower;
    bossRateUpper = waves[0].betweenUpper;
    bossSpeedKeep = runSpeed;
    waves[0].betweenLower = a3Lower;
    waves[0].betweenUpper = a3Upper;
    runSpeed = a3Speed;
    // Both are still true from an earlier attack, and left so they would end this one on its first
    // frame.
    lowDone = upDone = false;
    bossAttack3 = true;
}

// --- Other operations ----------------------------------------------------------------------------------

void WaveSpawner::DisableSpawner() {
    // Stops new enemies and peeks but not the cycle: ticks, records and countdowns go on, and
    // enemies already out stay.
    bigCancel = E1Cancel = E2Cancel = E4Cancel = ufoCancel = true;
}

void WaveSpawner::CheckWhatStateOnQuit() {
    // Set only while a record is spawning. At any other time the flag would wait and cut off the
    // next record at its first tick.
    if (state == SpawnState::SPAWNING) waveBreaker = true;
}

void WaveSpawner::UnpauseResetPump() {
    if (levelTextObj) levelTextObj->transform().SetLocalScale(levelTextScale_);
    if (ring) ring->SetActive(false);
}

void WaveSpawner::keyTrackerRemove() {
    // The sound object rides on the chicken that carries the key. It is taken back under the
    // controller so that it does not stay attached to a pooled chicken.
    if (keySoundTracker) {
        keySoundTracker->transform().SetParent(&transform(), true);
        if (auto* sound = keySoundTracker->GetComponent<AudioSource>()) sound->Stop();
    }
    keyTracker = false;
}

// --- Level completion -----------------------------------------------------------------------------

namespace {
constexpr float kDyingGrace = 1.0f;  // a falling player may still be revived
constexpr float kBossPauseBeforeHorn = 3.8f;
constexpr float kConfettiAfterHorn = 0.5f;
constexpr float kConfettiShown = 0.5f;
constexpr float kBeforeScreen = 1.5f;
constexpr float kBossExtraBeforeScreen = 1.8f;  // the boss level's wait before the last 1.5 s
constexpr float kSecondSourcePitch = 1.3f;      // the second source sounds higher from the win on
constexpr float kKeyWait = 40.0f;
}  // namespace

void WaveSpawner::runWavesComplete() {
    // The first call alone starts the win, so fanfare and reward come once however often this is
    // called.
    if (winStarted_) return;
    winStarted_ = true;
    StartSequence(WavesCompleted());
}

Sequence WaveSpawner::WavesCompleted() {
    // A player who fell with a revive left gets 1 s. If playerRevived clears the flag in that time
    // the win goes on; otherwise it is dropped before anything is shown or paid.
    if (delayFinalHealth) {
        co_await Wait(kDyingGrace);
        if (delayFinalHealth) {
            Log::Info("round: the player fell as the last wave was cleared; no win");
            co_return;
        }
    }
    Player* player = RoundContext::player();
    if (player) player->FireRelease();
    if (pauseButton) pauseButton->SetActive(false);
    // Copied so that the branches after the waits take the same path as those before. The end
    // screen comes 2.5 s after the start in a normal level and 8.1 s after it on the boss level.
    const bool boss = bossMode;
    if (boss) {
        if (dm) dm->SetBossMode();
        co_await Wait(kBossPauseBeforeHorn);
    } else {
        if (LauncherEvent* event = LauncherEvent::Live()) event->ShowIndicators(false);
        if (shootButton) shootButton->SetActive(false);
        if (player && player->gunMG) player->gunMG->FireRelease();
        if (crosshair) crosshair->SetActive(false);
        if (crosshairHit) crosshairHit->SetActive(false);
        if (LevelTextParent) LevelTextParent->SetTrigger(kLevelTextParentTrigger);
        if (LevelText) LevelText->SetTrigger(kLevelTextTrigger);
    }
    WinFanfare();
    // Paid before the waits, so the reward does not depend on the end screen having opened.
    PayLevelReward();
    co_await Wait(kConfettiAfterHorn);
    if (confetti) confetti->SetActive(true);
    co_await Wait(kConfettiShown);
    if (boss) co_await Wait(kBossExtraBeforeScreen);
    co_await Wait(kBeforeScreen);
    if (deathMenuObj) deathMenuObj->SetActive(true);
    if (Money* money = RoundContext::money()) money->AddMoneyDrop();
    if (dm) dm->SetWin();
}

void WaveSpawner::WinFanfare() {
    if (source2) source2->pitch = kSecondSourcePitch;
    if (source1) {
        if (horn) source1->PlayOneShot(horn, 1);
        if (applause) source1->PlayOneShot(applause, 1);
    }
    if (dm) dm->HideBombButtons();
}

// Returns the reward's index, counted from 0, and whether the level is a replay. With targetLvl at
// 4, winning level 5 gives index 4 as a first win, and winning level 3 gives index 2 as a replay.
// When stopLevels is set every win is a replay.
std::pair<int, bool> WaveSpawner::StoryReward(const Entries& e) {
    const bool newest = e.SelectLevel == e.targetLvl + 1 && e.stopLevels == 0;
    if (newest) return {e.targetLvl, false};
    return {e.SelectLevel - 1, true};
}

void WaveSpawner::PayLevelReward() {
    Entries e = sm::Load();
    if (e.Scene8Active == 1) {
        // The trains stop for good.
        if (TrainLine* trains = TrainLine::Find()) trains->SwitchOffStops();
    }
    Money* money = RoundContext::money();
    if (e.SelectLevel < 1 || e.SelectLevel > 10)
        Log::Warning("round: selected level " + std::to_string(e.SelectLevel) +
                     " is not on the map; the win pays no level reward");
    if (money) {
        if (bossMode) {
            money->RewordPerLevelWin(e.SelectLevel - 1, false, true);
        } else {
            const auto [index, replay] = StoryReward(e);
            money->RewordPerLevelWin(index, replay, false);
        }
    }
    sm::Save(e);
}

// --- Keys ------------------------------------------------------------------------------------------

int WaveSpawner::KeysOfLevel(const Entries& e, int select) {
    const int keys[] = {e.KeyLevel1, e.KeyLevel2, e.KeyLevel3, e.KeyLevel4, e.KeyLevel5,
                        e.KeyLevel6, e.KeyLevel7, e.KeyLevel8, e.KeyLevel9, e.KeyLevel10};
    // A level off the map gives -1, which callers must tell apart from 0 keys.
    if (select < 1 || select > 10) return -1;
    return keys[select - 1];
}

void WaveSpawner::RegisterKey(bool visual) {
    const Entries e = sm::Load();
    const int keys = KeysOfLevel(e, e.SelectLevel);
    if (keys >= 0 && keyText) keyText->text = ": " + std::to_string(keys) + "/3";
    // The visual call plays the sound and the pump for a key just won, and leaves keyRand as it
    // was.
    if (visual) {
        if (source1 && keyGotSound) source1->PlayOneShot(keyGotSound, 1);
        if (keyAnimator) keyAnimator->SetTrigger(kKeyPumpTrigger);
        return;
    }
    if (!keyText) return;
    const std::string& shown = keyText->text;
    // Read from the text written above. With 0 or 1 key a chicken carries one when rand is 97 or
    // more, 3 draws in 100; with more keys it takes a 99, 1 draw in 100.
    const bool fewKeys = shown.find("1/3") != std::string::npos || shown.find("0/3") != std::string::npos;
    keyRand = fewKeys ? 97 : 99;
}

void WaveSpawner::CalculateKeyLevelAvailable() {}

Sequence WaveSpawner::KeyWait() {
    // Closes MaybeHandKey for 40 s, counted from the moment a key is handed out, not from when it
    // is won.
    keyAllowed = false;
    co_await Wait(kKeyWait);
    keyAllowed = true;
}

void WaveSpawner::StartKeyWait() {
    StartSequence(KeyWait());
}

void WaveSpawner::MaybeHandKey(GameObject& chicken) {
    // Uses the rand of the current spawn tick. The cheap tests come first, so the save record is
    // loaded only when a key is really due.
    if (!Mode().HidesKeys() || rand < keyRand || !keyAllowed) return;
    const Entries e = sm::Load();
    const int keys = KeysOfLevel(e, e.SelectLevel);
    // A level holds three keys, so only 0 to 2 leave one to find; the -1 for a level off the map
    // fails the test as well.
    doKeyOn = keys >= 0 && keys <= 2;
    if (!doKeyOn) return;
    if (KeyCarrier* carrier = chicken.GetComponent<KeyCarrier>()) carrier->TurnKeyOn(true);
    if (keySoundTracker) {
        // The sound then moves with the chicken until keyTrackerRemove takes it back.
        keySoundTracker->transform().SetParent(&chicken.transform(), false);
        keySoundTracker->transform().SetLocalPosition(Vector3::zero);
        if (auto* sound = keySoundTracker->GetComponent<AudioSource>()) sound->Play();
    }
    keyTracker = true;
    StartKeyWait();
}

// --- TNT spots (endless mode) -----------------------------------------------------------------------

void WaveSpawner::StartTntSpots() {
    // One loop is enough for the round, and this guard makes later calls harmless.
    if (tntSpotsOn_) return;
    tntSpotsOn_ = true;
    // One entry for each spot, so that the same index serves the barrel, its point and its wait
    // flag.
    if (barrelInfiniteSpawn.size() < 3) barrelInfiniteSpawn.resize(3);
    StartSequence(TntSpotLoop());
}

Sequence WaveSpawner::TntSpotLoop() {
    bool* waits[3] = {&tnt1Wait, &tnt2Wait, &tnt3Wait};
    while (true) {
        co_await Wait(static_cast<float>(Random::Range(6, 9)));
        randoNumberForTnt = Random::Range(0, 99);
        // Draws of 70 to 99 pass, 30 in 100. Endless mode is tested on every turn, so the loop
        // keeps running and takes effect once the mode is on.
        if (randoNumberForTnt < 70 || !infinitMode) continue;
        int free[3];
        int freeCount = 0;
        // A level with fewer than three spots (or slots) has barrels only on those it has.
        const std::size_t spots =
            std::min<std::size_t>({barrelPointsTnt.size(), barrelInfiniteSpawn.size(), 3});
        // A spot is free when no barrel stands on it, its cool-down is over and its point exists.
        // Choosing among the free ones avoids wasting a turn on a taken spot.
        for (std::size_t i = 0; i < spots; ++i)
            if (!barrelInfiniteSpawn[i] && !*waits[i] && barrelPointsTnt[i])
                free[freeCount++] = static_cast<int>(i);
        if (freeCount == 0 || !tntInfinite) continue;
        const int spot = free[Random::Index(freeCount)];
        GameObject* barrel = SceneLoader::Instantiate(
            *tntInfinite.get(), barrelPointsTnt[spot]->transform().position(), Quaternion::identity);
        if (!barrel) continue;
        barrelInfiniteSpawn[spot] = barrel;
        // Spots are numbered from 1 outside this loop, so index 0 is told it is spot 1, the number
        // tntBarrelDelay expects.
        if (SpotBarrel* onSpot = barrel->GetComponent<SpotBarrel>()) onSpot->StandOnSpot(spot + 1);
    }
}

void WaveSpawner::tntBarrelDelay(int tntNo) {
    if (tntNo == 1) StartSequence(TntSpotCooldown(tnt1Wait));
    if (tntNo == 2) StartSequence(TntSpotCooldown(tnt2Wait));
    if (tntNo == 3) StartSequence(TntSpotCooldown(tnt3Wait));
}

// The reference is used again after the wait, so callers must pass a flag that outlives the
// sequence, such as the controller's own fields, and not a local variable.
Sequence WaveSpawner::TntSpotCooldown(bool& wait) {
    wait = true;
    co_await Wait(static_cast<float>(Random::Range(10, 19)));
    wait = false;
}

}  // namespace pb
