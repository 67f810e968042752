// The object pool: free means inactive, oldest first, expansion rules, the bullet lists.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "round/ObjectPooler.h"
#include "support/TestWorld.h"
#include "weapons/pelletScript.h"

namespace pb {
namespace {

// Exercises the pool on templates and a scene written to the test's own data folder. SetUp points
// the asset root there, loads the scene and runs one frame so that the pool fills itself; TearDown
// puts the root back. The tests then ask for copies by tag or bullets by weapon and switch them on
// and off, because a copy's active state is all that marks it as taken.
class ObjectPoolerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto root = world.dataDir() / "assets";
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "templates" / "Runner.json") << R"({"name": "Runner", "tag": "Enemy"})";
        std::ofstream(root / "templates" / "RunnerB.json") << R"({"name": "RunnerB", "tag": "Enemy"})";
        std::ofstream(root / "templates" / "Coin.json") << R"({"name": "Coin", "tag": "coinS"})";
        std::ofstream(root / "templates" / "Impact.json")
            << R"({"name": "Impact", "components": [{"type": "pelletScript"}]})";
        // Runner and RunnerB share a tag but only RunnerB may expand, so a request for "Enemy" has
        // to look across entries. Coin covers a tag that cannot grow at all.
        std::ofstream(root / "scenes" / "Pool.json") << R"({"objects": [{"name": "Pool", "components": [
          {"type": "ObjectPooler",
           "itemsToPool": [{"objectToPool": "Runner", "amountToPool": 2, "shouldExpand": false},
                           {"objectToPool": "RunnerB", "amountToPool": 1, "shouldExpand": true},
                           {"objectToPool": "Coin", "amountToPool": 1, "shouldExpand": false}],
           "bulletsToPool": [{"objectToPool": "Impact", "amountToPool": 0}]}]}]})";
        AssetPaths::SetRoot(root);
        // Drops templates already loaded, so the names resolve to the files just written; TearDown
        // does the same to keep these away from later tests.
        Assets::Forget<Template>();
        ASSERT_TRUE(world.LoadScene("Pool"));
        world.Frames(1);  // the pool fills itself in its first frame
        pool = ObjectPooler::SharedInstance.get();
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        AssetPaths::SetRoot({});
        Assets::Forget<Template>();
    }
    test::TestWorld world;
    ObjectPooler* pool = nullptr;
};

TEST_F(ObjectPoolerTest, HandsOutFreeCopiesOldestFirstAndExpandsOnlyWhereAllowed) {
    // 2 Runner + 1 RunnerB + 1 Coin; the Impact entry belongs to the separate bullet list.
    ASSERT_EQ(pool->pooledObjects.size(), 4u);
    for (auto& ref : pool->pooledObjects)
        EXPECT_FALSE(ref->activeInHierarchy()) << "copies start inactive";

    GameObject* first = pool->GetPooledObject("Enemy");
    EXPECT_EQ(first, pool->pooledObjects[0].get());
    // Asking reserves nothing: a caller must activate the copy before asking again, or it gets the
    // same one twice.
    EXPECT_EQ(pool->GetPooledObject("Enemy"), first) << "a copy is free until someone activates it";
    first->SetActive(true);
    GameObject* second = pool->GetPooledObject("Enemy");
    EXPECT_EQ(second, pool->pooledObjects[1].get());
    second->SetActive(true);
    GameObject* third = pool->GetPooledObject("Enemy");
    EXPECT_EQ(third->name, "RunnerB") << "copies of both entries with the tag are found in creation order";
    third->SetActive(true);

    // All three copies are active now. The Runner entry may not expand, so the search goes on to
    // RunnerB, and the list grows from 4 to 5.
    GameObject* grown = pool->GetPooledObject("Enemy");
    ASSERT_NE(grown, nullptr) << "the first expandable entry makes a new copy";
    EXPECT_EQ(grown->name, "RunnerB");
    EXPECT_FALSE(grown->activeInHierarchy());
    EXPECT_EQ(pool->pooledObjects.size(), 5u);

    pool->GetPooledObject("coinS")->SetActive(true);
    EXPECT_EQ(pool->GetPooledObject("coinS"), nullptr) << "no free copy and no expansion";
    EXPECT_EQ(pool->GetPooledObject("nothing"), nullptr);

    first->SetActive(false);
    // The grown copy is inactive too, but it sits at the end of the list, so the older one wins.
    EXPECT_EQ(pool->GetPooledObject("Enemy"), first) << "a copy that switched itself off is free again";
}

TEST_F(ObjectPoolerTest, WeaponBulletsFillsTheListForTheWeapon) {
    struct Case {
        bool upgraded;
        int wep;
        std::size_t count;
        bool mg, sn, sg;
    };
    // The last two weapon numbers match no weapon and must leave the list empty, although the case
    // before them filled it with 24: each call replaces the list.
    const Case cases[] = {{false, 0, 8, true, false, false},  {true, 0, 12, true, false, false},
                          {false, 1, 4, false, true, false},  {true, 2, 24, false, false, true},
                          {false, 3, 0, false, false, false}, {false, -1, 0, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wep);
        pool->WeaponBullets(c.upgraded, c.wep);
        ASSERT_EQ(pool->pooledBullets.size(), c.count);
        // An empty list has no back() to inspect.
        if (c.count == 0) continue;
        // The chosen count is also written into the pool entry, which the scene set to 0.
        EXPECT_EQ(pool->bulletsToPool[0].amountToPool, static_cast<int>(c.count));
        auto* p = pool->pooledBullets.back()->GetComponent<pelletScript>();
        EXPECT_EQ(p->isMG, c.mg);
        EXPECT_EQ(p->isSN, c.sn);
        EXPECT_EQ(p->isSG, c.sg);
        EXPECT_EQ(p->upgraded, c.upgraded);
    }
    pool->WeaponBullets(false, 1);
    // Each bullet is activated at once, so the four calls use up four different ones and the fifth
    // finds none free.
    for (int i = 0; i < 4; ++i)
        pool->GetPooledBullets()->SetActive(true);
    EXPECT_EQ(pool->GetPooledBullets(), nullptr) << "the bullet list never grows";
}

}  // namespace
}  // namespace pb
