// The ten shipped level scenes: each loads with the save record the map would write, its round
// controller sets itself up, every spawn point has a path to the chickens' target, and the links
// between the player rig, the HUD pieces and the round controller are all made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/elevatorTargetZoneScript.h"
#include "persist/sm.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldJson.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/ui/Text.h"
#include "round/ObjectPooler.h"
#include "round/WaveSpawner.h"
#include "round/elevatorSpawn.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

struct LevelCase {
    const char* scene;
    int selectLevel;
    int lvlnum;
    int sceneFlag;  ///< 1..9: SceneNActive; 0: none (the boss arena)
    bool boss;
    bool ufo;
    int targetWaves;  ///< the end-of-round table's entry for lvlnum
};

const LevelCase kLevels[] = {
    {"SampleScene", 1, 0, 1, false, false, 3},  {"SampleScene2", 2, 1, 2, false, false, 3},
    {"SampleScene3", 3, 2, 3, false, false, 4}, {"SampleSceneBoss", 4, 3, 0, true, true, 1},
    {"SampleScene4", 5, 4, 4, false, true, 4},  {"SampleScene5", 6, 5, 5, false, true, 4},
    {"SampleScene6", 7, 6, 6, false, true, 7},  {"SampleScene7", 8, 7, 7, false, false, 5},
    {"SampleScene8", 9, 8, 8, false, false, 5}, {"SampleScene9", 10, 9, 9, false, false, 5},
};

class LevelScenesTest : public ::testing::TestWithParam<LevelCase> {
  protected:
    void SaveFlags(const LevelCase& c) {
        Entries e;
        e.SelectLevel = c.selectLevel;
        e.lvlnum = c.lvlnum;
        int* flags[] = {&e.Scene1Active, &e.Scene2Active, &e.Scene3Active, &e.Scene4Active, &e.Scene5Active,
                        &e.Scene6Active, &e.Scene7Active, &e.Scene8Active, &e.Scene9Active};
        if (c.sceneFlag >= 1 && c.sceneFlag <= 9) *flags[c.sceneFlag - 1] = 1;
        e.BossMode = c.boss ? 1 : 0;
        e.SceneUfoActive = c.ufo ? 1 : 0;
        sm::Save(e);
    }

    test::TestWorld world{7};
};

TEST_P(LevelScenesTest, LoadsSetsUpTheRoundAndEverySpawnPointReachesTheTarget) {
    const LevelCase& c = GetParam();
    SaveFlags(c);
    ASSERT_TRUE(world.LoadScene(c.scene));
    world.Frames(1);

    for (const std::string& line : world.TakeLog())
        EXPECT_EQ(line.find("broken"), std::string::npos) << line;

    GameObject* controller = GameObject::FindWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    auto* ws = controller->GetComponent<WaveSpawner>();
    ASSERT_NE(ws, nullptr);
    // Set-up ran to the end: the HUD shows the level's wave count and map number.
    ASSERT_TRUE(ws->levelText);
    EXPECT_EQ(ws->levelText->text, "Wave: 1/" + std::to_string(c.targetWaves));
    ASSERT_TRUE(ws->mapLevelText);
    EXPECT_EQ(ws->mapLevelText->text,
              "Level " + std::to_string(WaveSpawner::ShownLevelNumber(c.selectLevel)));
    EXPECT_EQ(ws->bossMode, c.boss);
    EXPECT_EQ(ws->sceneNumber, c.sceneFlag);
    ASSERT_TRUE(ObjectPooler::SharedInstance);
    EXPECT_FALSE(ObjectPooler::SharedInstance->pooledObjects.empty());

    // The point groups this level's set-up reads.
    EXPECT_GE(ws->spawnPoints.size(), 2u);
    if (c.ufo) {
        EXPECT_EQ(ws->ufoPoints.size(), 3u);
    }
    if (c.sceneFlag == 6) {
        EXPECT_GE(ws->spawnPointsR.size(), 2u);
        EXPECT_GE(ws->spawnPointsL.size(), 2u);
    }
    if (c.sceneFlag >= 7) {
        EXPECT_FALSE(ws->chungSpawnPoints.empty());
    }
    if (!c.boss) {
        EXPECT_EQ(ws->barrelPointsTnt.size(), 3u);
        EXPECT_FALSE(ws->barrelPoints.empty());
        EXPECT_FALSE(ws->jumpPointsG2.empty());
        EXPECT_FALSE(ws->jumpPointsG3.empty());
        if (c.sceneFlag != 4 && c.sceneFlag != 8) {
            EXPECT_FALSE(ws->jumpPointsG1.empty());
        }
    }

    ASSERT_TRUE(NavMesh::Build());
    GameObject* target = GameObject::Find("/PlayerRig/ChickTarget");
    ASSERT_NE(target, nullptr);
    const Vector3 goal = target->transform().position();
    for (GameObject* point : GameObject::FindGameObjectsWithTag("spawnPoints")) {
        std::vector<Vector3> corners;
        // A lift spawn point's chickens run to their lift, and the lift lets them off where the
        // way to the player starts; a chicken the lift's failsafe sends on has a way on foot too.
        if (const elevatorSpawn* lift = point->GetComponent<elevatorSpawn>(); lift && lift->eleNum > 0) {
            GameObject* zone = GameObject::FindWithTag("elev" + std::to_string(lift->eleNum));
            ASSERT_NE(zone, nullptr) << point->Path();
            EXPECT_TRUE(
                NavMesh::CalculatePath(point->transform().position(), zone->transform().position(), corners))
                << point->Path() << " to its lift";
            auto* z = zone->GetComponent<elevatorTargetZoneScript>();
            ASSERT_TRUE(z && z->platTop) << zone->Path();
            EXPECT_TRUE(NavMesh::CalculatePath(z->platTop->transform().position(), goal, corners))
                << zone->Path();
        }
        EXPECT_TRUE(NavMesh::CalculatePath(point->transform().position(), goal, corners)) << point->Path();
        ASSERT_FALSE(corners.empty()) << point->Path();
        EXPECT_LT(Vector3::Distance(corners.back(), goal), 0.5f) << point->Path();
    }
}

// The links each level scene makes between its shared pieces (the rig, the HUDs, the round controller)
// through "set" overrides. A scene that drops one still loads, the field just stays empty, so each is
// read back here: object, component, field, and the object (":Component") it must point at.
struct Link {
    const char* object;
    const char* component;
    const char* field;
    const char* target;
};

const Link kLinks[] = {
    {"/PlayerRig/CameraHolder/Main Camera", "Player", "cross", "/WeaponHud/Crosshair:Crosshair"},
    {"/PlayerRig/CameraHolder/Main Camera", "Player", "crosshairImage", "/WeaponHud/Crosshair/Cross:Image"},
    {"/PlayerRig/CameraHolder/Main Camera", "Player", "caliButton", "/AimHud/Safe/CalibrateButton"},
    {"/PlayerRig/CameraHolder/Main Camera", "Player", "touchButon", "/AimHud/TouchArea"},
    {"/PlayerRig/CameraHolder/Main Camera", "touchControl", "tf", "/AimHud/TouchArea:TouchField"},
    {"/PlayerRig/CameraHolder/Main Camera/MachineGun", "Gun", "o", "/WeaponHud/HeatBar:OverheatBar"},
    {"/PlayerRig/CameraHolder/Main Camera/MachineGun", "Gun", "ch", "/WeaponHud/Crosshair:Crosshair"},
    {"/PlayerRig/CameraHolder/Main Camera/MachineGun", "Gun", "wp", "/WaveController:WaveSpawner"},
    {"/WaveController", "WaveSpawner", "levelText", "/LevelHud/Safe/WaveText:Text"},
    {"/WaveController", "WaveSpawner", "mapLevelText", "/LevelHud/Safe/LevelName:Text"},
    {"/WeaponHud/HeatBar", "OverheatBar", "muzRend",
     "/PlayerRig/CameraHolder/Main Camera/MachineGun/Muzzle/UpgradeMuzzle/Star:MeshRenderer"},
    {"/CoinCounter", "Money", "wp", "/WaveController:WaveSpawner"},
    {"/AimHud", "DesktopControls", "fireButton", "/PlayerRig/PlayerHud/Safe/FireButton"},
};

TEST_P(LevelScenesTest, LinksTheRigTheHudsAndTheRoundController) {
    const LevelCase& c = GetParam();
    SaveFlags(c);
    ASSERT_TRUE(world.LoadScene(c.scene));
    for (const Link& link : kLinks) {
        SCOPED_TRACE(std::string(link.object) + ":" + link.component + "." + link.field);
        GameObject* holder = GameObject::AtPath(link.object);  // active or not: some HUD pieces start hidden
        ASSERT_NE(holder, nullptr);
        Component* component = holder->GetComponentByName(link.component);
        const ComponentType* type = ComponentRegistry::Find(link.component);
        ASSERT_TRUE(component && type);
        EXPECT_EQ(FieldJson::WriteObject(*type->info, component).value(link.field, nlohmann::json()),
                  std::string(link.target));
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelScenesTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
}  // namespace pb
