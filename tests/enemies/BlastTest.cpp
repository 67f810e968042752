// Blasts and TNT barrels: how much a blast deals by kind and distance, the scorch marks, the barrel
// that goes off once, the revive blast, and a barrel shot down in an endless round of a real level.
#include "BlastLevelTest.h"

#include <optional>
#include <string>
#include <vector>

#include "enemies/EnemyExplodeScript.h"
#include "enemies/ExploMark.h"
#include "enemies/Target.h"
#include "enemies/destroyObjectScript.h"
#include "enemies/tntScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "round/HitReceiver.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb::test {
namespace {

// --- The damage table ---------------------------------------------------------------------------

TEST(BlastDamageTest, AmountsByKindDistanceAndBlastSize) {
    struct Case {
        const char* tag;
        bool runner;
        float d;
        bool large;
        std::optional<float> amount;
    };
    const Case cases[] = {
        // A running chicken: (1.6 − d) × 62, a barrel's blast (1.5 − d) × 62.
        {"Enemy", true, 0, false, 99.2f},
        {"Enemy", true, 1, false, 37.2f},
        {"Enemy", true, 0.5f, false, 68.2f},
        {"Enemy", true, 0, true, 93.0f},
        {"Enemy", true, 1, true, 31.0f},
        // A jumping chicken shrugs off small blasts; a barrel's deals it 6.2 more than a runner.
        {"Enemy2", false, 0, false, std::nullopt},
        {"Enemy", false, 0.5f, false, std::nullopt},
        {"Enemy2", false, 0.5f, true, 68.2f},
        {"Enemy2", false, 1, true, 37.2f},
        // Saucers and big chickens: (1 − d) × 20, a big chicken (1 − d) × 60 in a barrel's blast.
        {"Enemy3", false, 0, false, 20.0f},
        {"Enemy3", false, 1, true, 0.0f},
        {"Enemy4", false, 0, false, 20.0f},
        {"Enemy4", false, 0.25f, true, 45.0f},
        // A target whose collider reached into the sphere but whose centre lies beyond it takes
        // nothing: never a negative amount that would heal it.
        {"Enemy3", false, 1.3f, false, 0.0f},
        {"Enemy4", false, 1.4f, true, 0.0f},
        {"Enemy", true, 1.8f, false, 0.0f},
        // What blasts leave alone.
        {"tnt", false, 0, true, std::nullopt},
        {"BigHitbox", false, 0, true, std::nullopt},
        {"EnemyB", false, 0, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.runner ? " runner" : "") + " d=" + std::to_string(c.d) +
                     (c.large ? " large" : " small"));
        const std::optional<float> got = EnemyExplodeScript::DamageFor(c.tag, c.runner, c.d, c.large);
        ASSERT_EQ(got.has_value(), c.amount.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.amount, 1e-3f);
        }
    }
}

TEST_F(BlastLevelTest, ASmallBlastKillsRunnersNearItHurtsFartherOnesAndSparesJumpers) {
    Load("SampleScene2", 2, false);
    Play();
    const Vector3 centre{0, 1, 14};
    // The radius is 6.7: a runner dies within about 0.79 of it (5.3 m).
    Target* near = Chicken({0, 0, 17});
    Target* edge = Chicken({0, 0, 19.5f});
    Target* far = Chicken({0, 0, 22});
    RecordingReceiver* jumper = StandIn("Enemy2", {2, 0, 14});
    RecordingReceiver* saucer = StandIn("Enemy3", centre);
    RecordingReceiver* big = StandIn("Enemy4", {0, 1, 20.7f});
    ASSERT_TRUE(near && edge && far);

    GameObject* blast = SmallBlast(centre);
    EXPECT_TRUE(blast->GetComponent<AudioSource>()->isPlaying()) << "the boom is heard";
    EXPECT_FALSE(near->alive);
    EXPECT_TRUE(edge->alive);
    const float dEdge = Vector3::Distance(centre, edge->transform().position()) / 6.7f;
    EXPECT_NEAR(edge->health, 50 - (1.6f - dEdge) * 62, 0.05f);
    EXPECT_FLOAT_EQ(far->health, 50) << "beyond the sphere";
    EXPECT_TRUE(jumper->hits.empty()) << "small blasts leave jumping chickens alone";
    ASSERT_EQ(saucer->hits.size(), 1u);
    EXPECT_NEAR(saucer->hits[0], 20, 1e-3f);
    ASSERT_EQ(big->hits.size(), 1u);
    EXPECT_NEAR(big->hits[0], 0, 1e-3f) << "at the edge: nothing, and never a heal";

    // Its scorch mark lies on the floor under it, at the mark's own size.
    auto marks = LiveMarks();
    ASSERT_EQ(marks.size(), 1u);
    const Vector3 base = marks[0]->transform().localScale();
    EXPECT_NEAR(marks[0]->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(marks[0]->transform().position().z, 14, 1e-4f);
    EXPECT_LT(marks[0]->transform().position().y, 0.1f);

    // Back in the pool 0.8 s later; taken again it goes off again.
    run("wait 0.85");
    EXPECT_FALSE(blast->activeSelf());
    SmallBlast(centre);
    EXPECT_EQ(saucer->hits.size(), 2u);

    // A blast in the air leaves no mark.
    const std::size_t before = LiveMarks().size();
    run("wait 0.85");
    SmallBlast({0, 6, 30});
    EXPECT_EQ(LiveMarks().size(), before);
    EXPECT_NEAR(base.x, marks[0]->transform().localScale().x, 1e-5f);
}

TEST_F(BlastLevelTest, ScorchMarksFadeAfterFiftySecondsAndAPooledOneGetsItsSizeBack) {
    Load("SampleScene2", 2, false);
    Play();
    // Three marks in the pool: a barrel's large one, then two small ones.
    tntScript* barrel = Barrel({6, 0, 20});
    ASSERT_NE(barrel, nullptr);
    run("frames 1");
    barrel->DestroyTnt();
    run("frames 2");
    auto marks = LiveMarks();
    ASSERT_EQ(marks.size(), 1u);
    ExploMark* large = marks[0];
    run("wait 0.9");
    SmallBlast({-6, 1, 20});
    SmallBlast({-8, 1, 25});
    ASSERT_EQ(LiveMarks().size(), 3u);
    float small = 0;
    for (ExploMark* m : LiveMarks())
        if (m != large) small = m->transform().localScale().x;
    EXPECT_NEAR(large->transform().localScale().x, small * 4.1f, 1e-4f)
        << "a barrel's mark is 4.1 times as large";

    run("wait 49");
    EXPECT_TRUE(large->gameObject()->activeSelf()) << "it lies for 50 s";
    run("wait 3.6");
    EXPECT_FALSE(large->gameObject()->activeSelf()) << "then fades for 2.5 s and goes back";

    // The large mark, back in the pool, is the next one handed out: a small blast's mark is small.
    ASSERT_TRUE(LiveMarks().empty());
    SmallBlast({0, 1, 20});
    marks = LiveMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_NEAR(marks[0]->transform().localScale().x, small, 1e-4f);
}

TEST_F(BlastLevelTest, ABarrelGoesOffOnceHoweverManyHitsFindItsHealthGone) {
    Load("SampleScene2", 2, false);
    Play();
    tntScript* barrel = Barrel({0, 0, 15});
    ASSERT_NE(barrel, nullptr);
    barrel->tntNo = 2;
    run("frames 1");
    EXPECT_NEAR(barrel->transform().localScale().x, 0.54f, 1e-5f);
    Transform* look = barrel->transform().Find("Norm");
    ASSERT_NE(look, nullptr);
    run("frames 3");
    EXPECT_LT(look->localScale().y, 2.4f) << "it pops up";
    run("wait 0.6");
    EXPECT_NEAR(look->localScale().y, 2.5f, 1e-3f);
    Target* runner = Chicken({0, 0, 21});
    RecordingReceiver* jumper = StandIn("Enemy2", {3, 0, 15});
    Ref<GameObject> barrelObj(barrel->gameObject());

    // A pellet, a ray and a grenade in one frame, and a hit through the routing interface.
    barrel->TakeDamageTnt(25);
    EXPECT_FALSE(barrel->exploded());
    barrel->TakeDamageTnt(25);
    barrel->TakeDamageTnt(15);
    static_cast<HitReceiver*>(barrel)->TakeHit(10, HitZone::Body, std::nullopt);
    barrel->DestroyTnt();
    EXPECT_TRUE(barrel->exploded());
    EXPECT_EQ(LiveLargeBlasts(), 1) << "one blast";
    EXPECT_TRUE(ws->tnt2Wait) << "the spot cools down";

    run("frames 1");
    EXPECT_FALSE(barrelObj) << "the barrel is gone";
    EXPECT_FALSE(runner->alive) << "the large blast reaches 6 m away";
    ASSERT_EQ(jumper->hits.size(), 1u) << "the barrel's blast hurts jumping chickens, once";
    EXPECT_GT(jumper->hits[0], 80.0f);
    run("wait 0.9");
    EXPECT_EQ(LiveLargeBlasts(), 0) << "the large blast is destroyed after use";
}

TEST_F(BlastLevelTest, TheReviveBlastClearsTheWholeArena) {
    Load("SampleScene2", 2, false);
    Play();
    std::vector<Target*> chickens = {Chicken({-12, 0, 30}), Chicken({0, 0, 6}), Chicken({14, 0, 40})};
    Player* player = GameObject::FindWithTag("MainCamera")->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
    player->WipeBoard();
    for (Target* t : chickens)
        EXPECT_FALSE(t->alive) << "at " << t->transform().position().z;
    // Shown again at the next revive, it goes off again.
    run("wait 1");
    Target* late = Chicken({5, 0, 25});
    player->WipeBoard();
    EXPECT_FALSE(late->alive);
}

TEST_F(BlastLevelTest, AOneOffEffectSwitchesItselfOffOrIsDestroyedTwoSecondsLater) {
    Load("SampleScene2", 2, false);
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<destroyObjectScript>();
    GameObject* later = GameObject::Create("Later");
    later->AddComponent<destroyObjectScript>()->delay = true;
    Ref<GameObject> laterRef(later);
    run("frames 1");
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(later->activeSelf());
    run("wait 1.9");
    EXPECT_TRUE(laterRef);
    run("wait 0.2");
    EXPECT_FALSE(laterRef);
}

// Endless mode on map level 5: a barrel comes onto one of the TNT spots, the gun shoots it, the
// chickens around it die, its spot stays empty through the cool-down and a barrel comes back.
TEST_F(BlastLevelTest, EndToEndABarrelShotInAnEndlessRoundKillsTheChickensAroundItAndComesBack) {
    Load("SampleScene5", 5, true);
    Play();
    ASSERT_TRUE(ws->infinitMode);
    ASSERT_EQ(ws->barrelPointsTnt.size(), 3u);
    auto standing = [&] {
        for (std::size_t i = 0; i < ws->barrelInfiniteSpawn.size(); ++i)
            if (ws->barrelInfiniteSpawn[i]) return static_cast<int>(i);
        return -1;
    };
    for (int i = 0; i < 240 && standing() < 0; ++i)
        run("wait 0.5");
    const int spot = standing();
    ASSERT_GE(spot, 0) << "a barrel came within two minutes";
    Ref<GameObject> barrel = ws->barrelInfiniteSpawn[spot];
    const Vector3 at = barrel->transform().position();
    EXPECT_NEAR(Vector3::Distance(at, ws->barrelPointsTnt[spot]->transform().position()), 0, 1e-4f);
    EXPECT_EQ(barrel->GetComponent<tntScript>()->tntNo, spot + 1);

    const Vector3 side = Vector3::Cross(at.normalized(), Vector3::up);
    std::vector<Target*> around = {Chicken(at + side * 3), Chicken(at - side * 4)};
    Target* away = Chicken({0, 0, 6});
    ShootAt(at + Vector3{0, 0.7f, 0});
    run("frames 2");
    EXPECT_FALSE(barrel) << "shot down";
    for (Target* t : around)
        EXPECT_FALSE(t->alive);
    EXPECT_TRUE(away->alive) << "beyond the blast";

    bool* waits[3] = {&ws->tnt1Wait, &ws->tnt2Wait, &ws->tnt3Wait};
    EXPECT_TRUE(*waits[spot]);
    run("wait 9.5");
    EXPECT_FALSE(ws->barrelInfiniteSpawn[spot]) << "no barrel during the 10 s cool-down";
    for (int i = 0; i < 600 && !ws->barrelInfiniteSpawn[spot]; ++i)
        run("wait 0.5");
    ASSERT_TRUE(ws->barrelInfiniteSpawn[spot]) << "a barrel comes back on the spot";
    EXPECT_FALSE(*waits[spot]);
}

}  // namespace
}  // namespace pb::test
