// Particle systems: bursts, rates, lifetimes and isPlaying, driven by the engine in a headless run
// (game rules ask isPlaying, so this must work without any renderer).
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Runs particle systems inside a headless TestWorld and reads back their counts, states and
// positions. Make adds a system that starts playing at once; Burst turns one into a stopped,
// predictable one-shot that the test starts with Play. Time then moves on through world.Frames and
// world.Seconds, in steps of 1/60 s, so expected counts follow from the settings and the frames
// run. Settings are changed after the component is added, which is why several tests stop or
// reactivate a system before measuring it.
class ParticleSystemTest : public ::testing::Test {
  protected:
    ParticleSystem* Make(const Vector3& at = {}) {
        GameObject* go = GameObject::Create("Puff");
        go->transform().SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        return ps;
    }
    /// A one-shot burst of `count` particles living exactly `life` seconds.
    ParticleSystem* Burst(int count, float life) {
        ParticleSystem* ps = Make();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->duration = 0.2f;
        ps->bursts = {{0.0f, count}};
        // Both ends of the range are equal, which leaves no spread between particles, so tests can
        // tell when all of them die.
        ps->startLifetime = {life, life};
        ps->Stop();  // it started when it was added (playOnAwake was still on then)
        return ps;
    }

    // A fixture member, so it is built before the test body creates any object, and each test
    // starts with a new one.
    test::TestWorld world;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheSystemStops) {
    ParticleSystem* ps = Burst(12, 0.5f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying()) << "playing from the moment Play is called";
    // Play only changes the state; the burst is counted after a frame has run.
    world.Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // About 0.32 s have now passed: beyond the 0.2 s cycle, short of the 0.5 s lifetime. The next
    // 0.3 s reach about 0.62 s and outlive the particles.
    world.Seconds(0.3f);
    EXPECT_FALSE(ps->isEmitting()) << "the 0.2 s cycle is over";
    EXPECT_TRUE(ps->isPlaying()) << "its particles still live";
    EXPECT_EQ(ps->particleCount(), 12);
    world.Seconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Play again: the burst fires again.
    ps->Play();
    world.Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndLoopingKeepItGoing) {
    ParticleSystem* ps = Make();
    ps->loop = true;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 5}};
    ps->startLifetime = {0.3f, 0.3f};
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);  // playOnAwake: live again, playing again
    EXPECT_TRUE(ps->isPlaying());
    int peaks = 0, last = 0;
    for (int f = 0; f < 140; ++f) {  // 2.33 s: five cycles begin
        world.Frames(1);
        // Particles live 0.3 s of each 0.5 s cycle, so the count falls back to 0 before the next
        // burst and every rise marks one cycle. Bursts at 0, 0.5, 1, 1.5 and 2 s make five.
        if (ps->particleCount() > last) ++peaks;
        last = ps->particleCount();
        EXPECT_TRUE(ps->isPlaying());
    }
    EXPECT_EQ(peaks, 5);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying()) << "deactivating stops and clears";
}

TEST_F(ParticleSystemTest, RateEmitsSteadilyUpToTheCap) {
    ParticleSystem* ps = Make();
    ps->loop = true;
    ps->rateOverTime = 30;
    // Lifetimes far longer than the test mean that nothing dies, so the count equals the number
    // emitted.
    ps->startLifetime = {100, 100};
    ps->Stop();
    ps->Play();
    world.Seconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // The cap changes while about 30 are alive. Another second at 30 per second would bring about
    // 60, so emission has to halt at 40.
    ps->maxParticles = 40;
    world.Seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 40);
    // Stop lets them live; Clear removes them now.
    ps->Stop();
    world.Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 40);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, SimulationSpeedAndTimeScaleScaleTheClock) {
    ParticleSystem* fast = Burst(3, 1.0f);
    fast->simulationSpeed = 2;
    ParticleSystem* normal = Burst(3, 1.0f);
    fast->Play();
    normal->Play();
    // At double speed 0.6 s count as 1.2 s, past the 1 s lifetime; the normal system is only at
    // 0.6 s.
    world.Seconds(0.6f);
    EXPECT_EQ(fast->particleCount(), 0);
    EXPECT_EQ(normal->particleCount(), 3);
    world.engine().clock().timeScale = 0;  // paused game: particles freeze
    // Sixty frames would be another full second, enough to end the normal burst if the clock still
    // ran.
    world.Frames(60);
    EXPECT_EQ(normal->particleCount(), 3);
}

TEST_F(ParticleSystemTest, MotionFollowsSpeedGravityAndSpace) {
    ParticleSystem* ps = Burst(1, 10.0f);
    ps->shapeAngle = 0;  // straight up
    ps->shapeRadius = 0;
    ps->startSpeed = {4, 4};
    ps->gravityModifier = 1;
    ps->Play();
    world.Frames(1);  // emitted at the end of this frame
    world.Seconds(0.5f);
    const Particle& p = ps->particles().front();
    // Explicit Euler steps of 1/60 s: close to 4·t − g·t²/2 = 0.774 m.
    EXPECT_NEAR(p.position.y, 4 * 0.5f - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(p.position.x, 0, 1e-5);

    // Local space: the particles ride along with the object; world space: they stay behind.
    ParticleSystem* local = Burst(1, 10.0f);
    ParticleSystem* inWorld = Burst(1, 10.0f);
    inWorld->simulationSpace = ParticleSpace::World;
    for (ParticleSystem* s : {local, inWorld}) {
        // Without speed or radius the particle starts at the object's origin, so its x shows only
        // whether it followed the move.
        s->startSpeed = {0, 0};
        s->shapeRadius = 0;
        s->Play();
    }
    world.Frames(1);
    for (ParticleSystem* s : {local, inWorld})
        s->transform().SetPosition({10, 0, 0});
    // No frame runs after the move, so WorldPosition has to use the object's transform as it is at
    // the call.
    EXPECT_NEAR(local->WorldPosition(local->particles().front()).x, 10, 1e-4);
    EXPECT_NEAR(inWorld->WorldPosition(inWorld->particles().front()).x, 0, 1e-4);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurves) {
    ParticleSystem* ps = Burst(1, 1.0f);
    ps->startSize = {2, 2};
    ps->startColor = Color{1, 0.5f, 0, 1};
    ps->sizeOverLifetime = {1, 0};
    ps->colorOverLifetime = {Color::white, Color{1, 1, 1, 0}};
    ps->Play();
    world.Frames(1);
    const Particle& p = ps->particles().front();
    // The particle was emitted at the end of that frame and has not aged, so the curve still gives
    // its first value: 2 · 1.
    EXPECT_FLOAT_EQ(ps->SizeOf(p), 2);
    world.Seconds(0.5f);
    // Halfway through its life the curve is at 0.5, so the size is 2 · 0.5 = 1. The tolerance
    // allows for a frame of ageing either way.
    EXPECT_NEAR(ps->SizeOf(ps->particles().front()), 1, 0.05);
    const Color c = ps->ColorOf(ps->particles().front());
    // Both ends of the colour curve have green 1, so the start colour's 0.5 stays; only alpha
    // fades, from 1 to 0.
    EXPECT_NEAR(c.g, 0.5f, 1e-5);
    EXPECT_NEAR(c.a, 0.5f, 0.05f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto positions = [](std::uint64_t seed) {
        // Each call builds its own world from the seed, so no random state carries over from one
        // run to the next.
        test::TestWorld w(seed);
        auto* ps = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
        ps->shape = ParticleShape::Sphere;
        ps->bursts = {{0, 20}};
        w.Frames(30);
        std::vector<float> out;
        for (const Particle& p : ps->particles())
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z});
        return out;
    };
    const auto a = positions(1);
    EXPECT_EQ(a.size(), positions(1).size());
    // Compared without tolerance: the same seed must repeat every float exactly.
    EXPECT_EQ(a, positions(1));
}

TEST_F(ParticleSystemTest, BadSettingsNeitherHangNorCrash) {
    ParticleSystem* ps = Make();
    ps->duration = 0;  // treated as a very short cycle
    ps->loop = true;
    ps->rateOverTime = -5;
    ps->startLifetime = {-1, std::nanf("")};
    ps->simulationSpeed = std::nanf("");
    ps->bursts = {{0, -3}, {0, 2}};
    ps->maxParticles = -1;
    // A huge step over a cycle of zero length: a loop that advanced by the duration alone would
    // never finish, so returning at all is part of the test.
    ps->Simulate(1000.0f);
    world.Frames(10);
    EXPECT_EQ(ps->particleCount(), 0) << "a negative cap allows none";
    // Only cap and speed are mended; the zero duration, negative rate and bad lifetimes stay in
    // force for the last frames.
    ps->maxParticles = 10;
    ps->simulationSpeed = 1;
    world.Frames(10);
    EXPECT_LE(ps->particleCount(), 10);
}

}  // namespace
}  // namespace pb
