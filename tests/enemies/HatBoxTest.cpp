// The giant chick's hat box in a real level: it can be hit only while it shows; shot during a peek
// with the machine gun it wins the hat bonus (the gold hat coin, 200-coin chickens) and the peeks stop.
#include "BlastLevelTest.h"

#include "enemies/Target.h"
#include "enemies/TargetHat.h"
#include "platform/core/GameObject.h"
#include "round/Money.h"
#include "round/WaveSpawner.h"

namespace pb::test {
namespace {

class HatBoxTest : public BlastLevelTest {
  protected:
    /// Keeps the round drawing a peek (a late wave, a lucky draw) until the box shows, up to `seconds`.
    bool WaitForPeek(float seconds) {
        for (float t = 0; t < seconds; t += 0.25f) {
            ws->level = 2;
            ws->rand = 99;
            run("wait 0.25");
            if (box->activeSelf()) return true;
        }
        return false;
    }
    GameObject* box = nullptr;
};

TEST_F(HatBoxTest, EndToEndTheBoxShotDuringAPeekWinsTheHatBonusAndEndsThePeeks) {
    Load("SampleScene2", 2, false);
    auto hats = GameObject::Find("/Points/BigChick")->GetComponentsInChildren<TargetHat>(true);
    ASSERT_EQ(hats.size(), 1u) << "the level's giant chick wears one hat box";
    TargetHat* hat = hats[0];
    box = hat->gameObject();
    Money* mon = GameObject::FindWithTag("MoneyController")->GetComponent<Money>();
    ASSERT_NE(mon, nullptr);
    EXPECT_EQ(hat->mon.get(), mon);
    GameObject* bigHat = hat->BigHat.get();
    ASSERT_NE(bigHat, nullptr);
    ASSERT_NE(hat->LightningLight.get(), nullptr);
    EXPECT_FALSE(box->activeSelf()) << "hidden until a peek";
    Play();
    ShootAt(box->transform().position());
    EXPECT_FLOAT_EQ(hat->health, 50) << "outside a peek the box is away";

    ASSERT_TRUE(WaitForPeek(12)) << "the chick peeks";
    EXPECT_TRUE(bigHat->activeSelf());
    ShootAt(box->transform().position());
    EXPECT_FALSE(hat->alive) << "the gun's rays strike the box";
    EXPECT_TRUE(mon->finalUp);
    EXPECT_TRUE(mon->coinSpriteGoldWithHat && mon->coinSpriteGoldWithHat->activeSelf())
        << "the gold hat coin";
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(bigHat->activeSelf());
    EXPECT_TRUE(hat->LightningLight->activeSelf());

    // Chickens from now on wear the hat and are worth 200; the chick never peeks again.
    Target* t = Chicken({0, 0, 20});
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hatDoubleCoin);
    EXPECT_EQ(t->dropBase, 200);
    EXPECT_FALSE(WaitForPeek(40));
    EXPECT_FALSE(bigHat->activeSelf());
}

}  // namespace
}  // namespace pb::test
