// The boss arena itself: PLAY starts the storm and brings up the sun's dusk light, a lightning
// flash lights the sun, the ambient and the sky and shows a bolt, and the pillars the boss drops
// glow on their flash trigger and topple onto the boss on their drop trigger, then stand again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/GameSetup.h"
#include "boss/BossEnvironmentController.h"
#include "boss/StormSunLight.h"
#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

// Drives the boss scene through the automation console and checks how its light, sky, bolts and
// pillars answer. SetUp saves the record, adds the program's commands, loads the scene and fetches
// the storm controller, the sun's components and the active render settings. Play puts in a tagged
// object as the boss and clicks PLAY, which the two storm tests need; the pillar and zone tests
// work on the scene as loaded. Animator triggers and bools are set by console calls, then frames
// or seconds are run before the state is read, because the animators need time to move on.
class BossArenaTest : public ::testing::Test {
  protected:
    using json = nlohmann::json;

    void SetUp() override {
        Entries e;
        e.HighFireRateTut = 1;
        e.screenTut = 1;
        // Saved before the load, so that the scene starts with these entries.
        sm::Save(e);
        GameSetup::AddConsoleCommands(console);
        ASSERT_EQ(run("load SampleSceneBoss")["scene"], "SampleSceneBoss");
        run("frames 2");
        GameObject* envObject = GameObject::Find("/BossEnvironment");
        ASSERT_NE(envObject, nullptr);
        env = envObject->GetComponent<BossEnvironmentController>();
        ASSERT_NE(env, nullptr);
        GameObject* sunObject = GameObject::Find("/Sun");
        ASSERT_NE(sunObject, nullptr);
        sunLight = sunObject->GetComponent<StormSunLight>();
        light = sunObject->GetComponent<Light>();
        look = RenderSettings::Active();
        ASSERT_TRUE(sunLight && light && look);
        ASSERT_EQ(env->dLight.get(), sunObject->GetComponent<Animator>()) << "the storm flashes the sun";
    }
    // An error in the answer marks the test as failed but does not stop it; the answer is returned
    // all the same, so a caller that cannot go on has to assert on it.
    json run(const std::string& line) {
        json answer = json::parse(console.Execute(line));
        EXPECT_FALSE(answer.contains("error")) << line << ": " << answer.dump();
        return answer;
    }
    /// PLAY, with an object standing in for the boss (the round start looks for it first).
    void Play() {
        GameObject* boss = GameObject::Create("Boss");
        boss->tag = "Boss";
        ASSERT_FALSE(run("click /StartMenu/PlayButton").contains("error"));
    }
    int ShownBolt() {
        // -1 means that no bolt is lit. The loop goes through the whole list and does not stop at
        // the first lit bolt, so that a second one is noticed; empty entries are skipped.
        int shown = -1;
        for (std::size_t i = 0; i < sunLight->bolts.size(); ++i)
            if (sunLight->bolts[i] && sunLight->bolts[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one bolt at a time";
                shown = static_cast<int>(i);
            }
        return shown;
    }
    // Compares red, green and blue to within 0.02 and leaves alpha out.
    static void ExpectNear(const Color& got, const Color& want) {
        EXPECT_NEAR(got.r, want.r, 0.02f);
        EXPECT_NEAR(got.g, want.g, 0.02f);
        EXPECT_NEAR(got.b, want.b, 0.02f);
    }

    TestWorld world{5};
    // Built from the world's engine, so it has to be declared after the world: members are built
    // in this order and destroyed in reverse.
    AutomationConsole console{world.engine()};
    BossEnvironmentController* env = nullptr;
    StormSunLight* sunLight = nullptr;
    Light* light = nullptr;
    RenderSettings* look = nullptr;
};

TEST_F(BossArenaTest, PlayStartsTheStormAndTheDuskLightComesUp) {
    // Read before PLAY, as the storm changes both from then on.
    const float calmIntensity = light->intensity;
    const Color calmAmbient = look->ambientColor;
    EXPECT_FALSE(env->Started());
    EXPECT_EQ(run("call /Sun Animator.GetCurrentStateName")["result"], "Calm");
    Play();
    EXPECT_TRUE(env->Started());
    run("frames 2");
    EXPECT_EQ(run("call /Sun Animator.GetCurrentStateName")["result"], "DuskRise");
    run("wait 3");
    EXPECT_FLOAT_EQ(sunLight->duskLevel, 1);
    EXPECT_NEAR(light->intensity, sunLight->duskIntensity, 1e-4f);
    // Makes sure that the dusk value differs from the calm one; otherwise the comparison above
    // would pass without any change of light.
    EXPECT_NE(light->intensity, calmIntensity);
    ExpectNear(look->ambientColor, sunLight->duskAmbient);
    EXPECT_NE(look->ambientColor, calmAmbient);
    ExpectNear(look->skyTopColor, sunLight->duskSkyTop);

    // The first thunder rolls 5 s after PLAY, on the arena's own source.
    AudioSource* audio = env->EnvironmentAudio.get();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->isPlaying());
    // With the 3 s already waited this makes 5.05 s, just past the first thunder; the source was
    // still silent before.
    run("wait 2.05");
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_FLOAT_EQ(audio->pitch, 2.8f);
}

TEST_F(BossArenaTest, LightningFlashesTheSunTheAmbientAndTheSkyAndShowsABolt) {
    Play();
    run("wait 3");
    // Taken after 3 s, when the dusk has fully risen, so that what the flash adds is not mixed
    // with the rise.
    const float duskIntensity = light->intensity;
    EXPECT_EQ(ShownBolt(), -1) << "no bolt between flashes";

    // The flash is held as long as the bool stays true and fades once it is false. The whole test
    // takes little more than 3.3 s after PLAY, so it is over before the first thunder at 5 s.
    run("call /Sun Animator.SetBool [\"Lightning_Bool\", true]");
    run("frames 3");
    EXPECT_GT(sunLight->flashLevel, StormSunLight::kBoltLevel);
    EXPECT_GT(light->intensity, duskIntensity + 0.4f);
    EXPECT_GT(look->ambientColor.b, sunLight->duskAmbient.b + 0.2f) << "a white-blue flash";
    const int first = ShownBolt();
    EXPECT_GE(first, 0);

    run("call /Sun Animator.SetBool [\"Lightning_Bool\", false]");
    run("wait 0.3");
    // With the flash level back at 0, the light and the ambient must be exactly the dusk's again,
    // with nothing left over from the flash.
    EXPECT_FLOAT_EQ(sunLight->flashLevel, 0);
    EXPECT_NEAR(light->intensity, duskIntensity, 1e-4f);
    ExpectNear(look->ambientColor, sunLight->duskAmbient);
    EXPECT_EQ(ShownBolt(), -1);

    // The next flash lights another part of the sky.
    run("call /Sun Animator.SetBool [\"Lightning_Bool\", true]");
    run("frames 3");
    const int second = ShownBolt();
    EXPECT_GE(second, 0);
    EXPECT_NE(second, first);
}

TEST_F(BossArenaTest, PillarsGlowOnTheirFlashAndToppleOntoTheBossOnTheirDrop) {
    struct Case {
        const char* pillar;
        const char* prefix;
        float towardsBoss;  ///< the sign of x that leads from the pillar to the boss
    };
    // The sign also gives the side: the left pillar stands near x = -10 and falls towards +x, the
    // right one near x = 10 and falls towards -x.
    const Case cases[] = {{"LeftPillar", "LP", 1}, {"RightPillar", "RP", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pillar);
        const std::string path = std::string("/") + c.pillar;
        GameObject* pillar = GameObject::Find(path);
        ASSERT_NE(pillar, nullptr);
        EXPECT_NEAR(pillar->transform().position().x, -10 * c.towardsBoss, 1.0f) << "beside the boss's wing";
        GameObject* capital = GameObject::Find(path + "/Column/Capital");
        auto* rune = GameObject::Find(path + "/Column/Rune")->GetComponent<MeshRenderer>();
        ASSERT_TRUE(capital && rune);
        // Kept as the reference for the whole case: the flash must not move the capital, the fall
        // must, and the rise must bring it back to this very position.
        const Vector3 standing = capital->transform().position();
        auto state = [&] { return pillar->GetComponent<Animator>()->GetCurrentStateName(); };

        // The flash: the standing pillar glows, then stands plain again.
        run("call " + path + " Animator.SetTrigger \"" + c.prefix + "_Flash_Trig\"");
        run("wait 0.2");
        EXPECT_EQ(state(), "Flash");
        EXPECT_GT(rune->material().GetColor("_EmissionColor").r, 0.5f);
        EXPECT_TRUE(capital->transform().position() == standing) << "a flash does not move it";
        run("wait 2");
        EXPECT_EQ(state(), "Stand");
        EXPECT_LT(rune->material().GetColor("_EmissionColor").r, 0.05f);

        // The drop: it topples towards the boss, lies on the wing, then rises again.
        run("call " + path + " Animator.SetTrigger \"" + c.prefix + "_Trig\"");
        run("wait 0.8");
        EXPECT_EQ(state(), "Down");
        const Vector3 fallen = capital->transform().position();
        // Multiplying by the sign makes a fall towards the boss positive on both sides: a right
        // capital going from 10 to 7 gives -3 × -1 = 3, which is over 2.5.
        EXPECT_GT((fallen.x - standing.x) * c.towardsBoss, 2.5f);
        EXPECT_LT(fallen.y, standing.y - 0.8f);
        EXPECT_GT(fallen.z, standing.z) << "and a little back, onto the wing";
        run("wait 4");
        EXPECT_EQ(state(), "Stand");
        EXPECT_TRUE(capital->transform().position() == standing);

        // Both at once (the boss drops a pillar outside its peck): it falls first, and glows once
        // it stands again.
        run("call " + path + " Animator.SetTrigger \"" + c.prefix + "_Flash_Trig\"");
        // No frame runs between the two calls, so both triggers are waiting when the animator next
        // moves. The drop has to win, and the flash trigger must stay set until the pillar stands
        // again.
        run("call " + path + " Animator.SetTrigger \"" + c.prefix + "_Trig\"");
        run("wait 0.3");
        EXPECT_EQ(state(), "Fall");
        // 0.3 + 4.4 = 4.7 s after the triggers the pillar has fallen and risen, and the waiting
        // flash is running.
        run("wait 4.4");
        EXPECT_EQ(state(), "Flash");
        run("wait 2");
        EXPECT_EQ(state(), "Stand");
    }
}

TEST_F(BossArenaTest, TheBarrelsZonesLieAtThePillarsFeetAndTheirDropPointHighAboveTheBoss) {
    struct Case {
        const char* tag;
        const char* pillar;
    };
    // The zones are looked up by tag and the pillars by path, so a renamed tag or a moved object
    // shows up here.
    for (const Case& c : {Case{"LeftTntZone", "/LeftPillar"}, Case{"RightTntZone", "/RightPillar"}}) {
        SCOPED_TRACE(c.tag);
        GameObject* zone = GameObject::FindWithTag(c.tag);
        ASSERT_NE(zone, nullptr);
        const Vector3 at = zone->transform().position();
        const Vector3 pillar = GameObject::Find(c.pillar)->transform().position();
        EXPECT_LT(Vector3::Distance(at, pillar), 4.0f);
        // The player's side is towards smaller z, so a zone with the larger z would lie behind its
        // pillar.
        EXPECT_LT(at.z, pillar.z) << "in front of the pillar, where the player sees it";
        EXPECT_NEAR(at.y, 0, 1e-4f) << "a barrel lands on the floor";
    }
    GameObject* drop = GameObject::Find("/TNTSpawnPoint");
    ASSERT_NE(drop, nullptr);
    // The height leaves a barrel a long way to fall, and the z of 34 to 38 fixes how deep in the
    // arena it starts.
    EXPECT_GT(drop->transform().position().y, 15);
    EXPECT_NEAR(drop->transform().position().z, 36, 2);
}

}  // namespace
}  // namespace pb::test
