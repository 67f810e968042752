// A level scene loaded through the console for the blast and hat-box tests, with the round's own
// chickens held back so a test places its own, and a way to shoot as the player does.
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "enemies/EnemyExplodeScript.h"
#include "enemies/ExploMark.h"
#include "enemies/Target.h"
#include "enemies/tntScript.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "round/HitReceiver.h"
#include "round/ObjectPooler.h"
#include "round/WaveSpawner.h"
#include "weapons/FirstPersonController.h"
#include "support/TestWorld.h"

namespace pb::test {

/// Stands in for a kind whose hit target is built elsewhere: it records what reaches it.
class RecordingReceiver : public HitReceiver {
  public:
    void TakeHit(float amount, HitZone, const std::optional<HitPlace>&) override { hits.push_back(amount); }
    void QuickDie(bool) override {}
    std::vector<float> hits;
};

/// A level scene loaded through the console, chickens taken from its pool by hand.
class BlastLevelTest : public ::testing::Test {
  protected:
    using json = nlohmann::json;

    void Load(const std::string& scene, int level, bool endless) {
        Entries e;
        e.SelectLevel = level;
        e.HighFireRateTut = 1;
        e.infinitMode = endless ? 1 : 0;
        sm::Save(e);
        GameSetup::AddConsoleCommands(console);
        ASSERT_EQ(run("load " + scene)["scene"], scene);
        run("frames 2");
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
        ASSERT_NE(ws, nullptr);
    }
    /// PLAY, with the round's own chickens held back so the test places its own.
    void Play() {
        ASSERT_FALSE(run("click /StartMenu/PlayButton").contains("error"));
        ws->E1Cancel = ws->E2Cancel = ws->E4Cancel = ws->ufoCancel = true;
    }
    json run(const std::string& line) {
        json answer = json::parse(console.Execute(line));
        EXPECT_FALSE(answer.contains("error")) << line << ": " << answer.dump();
        return answer;
    }

    Target* Chicken(const Vector3& at) {
        GameObject* go = ObjectPooler::SharedInstance->GetPooledObject("Enemy");
        EXPECT_NE(go, nullptr) << "the pool has a free chicken";
        if (!go) return nullptr;
        go->transform().SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
        go->SetActive(true);
        auto* t = go->GetComponent<Target>();
        t->exploChickChance = -1;  // a plain runner, so only the blast under test goes off
        return t;
    }
    RecordingReceiver* StandIn(const char* tag, const Vector3& at) {
        GameObject* go = GameObject::Create(std::string("StandIn") + tag);
        go->tag = tag;
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<RecordingReceiver>();
    }
    GameObject* Pooled(const char* key) {
        GameObject* go = ObjectPooler::SharedInstance->GetPooledObject(key);
        EXPECT_NE(go, nullptr) << "the pool holds a free " << key;
        return go;
    }
    /// A pooled blast set off at `at`, as an exploding runner does.
    GameObject* SmallBlast(const Vector3& at) {
        GameObject* blast = Pooled("EnExplo");
        if (!blast) return nullptr;
        blast->transform().SetPosition(at);
        blast->SetActive(true);
        return blast;
    }
    std::vector<ExploMark*> LiveMarks() {
        std::vector<ExploMark*> out;
        for (auto& ref : ObjectPooler::SharedInstance->pooledObjects)
            if (ref && ref->activeSelf())
                if (auto* mark = ref->GetComponent<ExploMark>()) out.push_back(mark);
        return out;
    }
    tntScript* Barrel(const Vector3& at) {
        const auto tpl = Assets::Get<Template>("TntBarrel");
        EXPECT_NE(tpl, nullptr);
        GameObject* go = tpl ? SceneLoader::Instantiate(*tpl, at, Quaternion::identity) : nullptr;
        return go ? go->GetComponent<tntScript>() : nullptr;
    }
    static int LiveLargeBlasts() {
        int n = 0;
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Untagged"))
            if (auto* e = go->GetComponent<EnemyExplodeScript>(); e && e->infiniteMode && e->barrel) ++n;
        return n;
    }
    /// Turns the player's view onto `point` (touch aiming takes the view from there) and fires.
    void ShootAt(const Vector3& point) {
        GameObject* cam = GameObject::FindWithTag("MainCamera");
        const auto looks =
            GameObject::Find("/PlayerRig")->GetComponentsInChildren<FirstPersonController>(true);
        for (auto* look : looks)
            look->SetEnabled(false);
        cam->transform().LookAt(point);
        run("action Fire down");
        run("wait 0.4");
        run("action Fire up");
        for (auto* look : looks)
            look->SetEnabled(true);
    }

    TestWorld world{3};
    AutomationConsole console{world.engine()};
    WaveSpawner* ws = nullptr;
};

}  // namespace pb::test
