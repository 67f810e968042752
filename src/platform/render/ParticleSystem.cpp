/*
 * Runs a particle emitter on the CPU. Simulate first ages and moves the live particles, then walks
 * the emission cycle, where bursts and the steady rate both go through Emit to SpawnOne, which
 * draws the random starting values. Particles are stored in simulation space, and WorldPosition
 * converts them. The generator is seeded once before its first use, by Awake or by Play or Emit if
 * they come sooner. Disabling leaves the RenderWorld and drops all particles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderWorld.h"

namespace pb {

void Fields(Reflect<ParticleBurst>& r) {
    r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

namespace {

constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.05f;
// Upper limit on live particles, whatever maxParticles says.
constexpr int kHardParticleCap = 100000;

// Applied before clamping, because a NaN passes straight through std::clamp.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// Blends between evenly spaced keys. With three keys and t = 0.75, x is 1.5, so keys 1 and 2 are
// mixed half and half.
template <class T, class Mix>
T Evaluate(const std::vector<T>& keys, float t, T fallback, Mix mix) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys[0];
    const float x = Mathf::Clamp01(t) * static_cast<float>(keys.size() - 1);
    // At t = 1 the index would be the last key, which has no successor; stepping back one gives a
    // mix factor of 1, which is that last key.
    const auto i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    return mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void ParticleSystem::Awake() {
    // Play or Emit may have seeded already; seeding again would restart the random sequence.
    if (seeded_) return;
    // Going through 32 unsigned bits keeps a negative seed from sign-extending: -1 becomes
    // 4294967295.
    std::uint64_t seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(randomSeed));
    if (seed == 0) {
        RenderWorld* w = RenderWorld::Current();
        seed = w ? w->NextSeed() : 1;
    }
    rng_.Seed(seed * 0x9E3779B97F4A7C15ull + 7);
    seeded_ = true;
}

void ParticleSystem::OnEnable() {
    if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Play() {
    if (!seeded_) Awake();
    if (emitting_) return;
    emitting_ = true;
    time_ = 0.0f;
    // Drops the fraction of a particle left from an earlier run, so each run's steady emission
    // starts from nothing.
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) Awake();
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

// Equal ends return without drawing a random number, so widening a range shifts the values drawn
// after it. A non-finite upper end falls back to the lower one.
float ParticleSystem::Pick(const Vector2& range) {
    const float lo = Finite(range.x, 0.0f), hi = Finite(range.y, lo);
    return lo == hi ? lo : rng_.Range(lo, hi);
}

void ParticleSystem::SpawnOne() {
    const int cap = std::clamp(maxParticles, 0, kHardParticleCap);
    // Particles over the cap are dropped, not queued, and use up no random numbers.
    if (static_cast<int>(particles_.size()) >= cap) return;
    Particle p;
    Vector3 dir;
    const float radius = std::max(0.0f, Finite(shapeRadius, 0.0f));
    if (shape == ParticleShape::Sphere) {
        p.position = rng_.InsideUnitSphere() * radius;
        dir = rng_.OnUnitSphere();
        // Flies outwards from the centre. Within 0.1 mm of it, as with radius 0, there is no
        // usable direction and the random one stays.
        if (p.position.sqrMagnitude() > 1e-8f) dir = p.position.normalized();
    } else {
        const Vector2 disc = rng_.InsideUnitCircle() * radius;
        p.position = {disc.x, 0.0f, disc.y};
        // Uniform over the cone's cap of directions: cos θ evenly between cos(angle) and 1.
        const float angle = std::clamp(Finite(shapeAngle, 0.0f), 0.0f, 180.0f) * Mathf::Deg2Rad;
        // An angle of 0 gives cosTheta 1, straight up; 90 degrees spreads it from 0 to 1, a half
        // sphere.
        const float cosTheta = 1.0f - rng_.Value() * (1.0f - std::cos(angle));
        // Rounding can push the difference just below zero, and the square root of that would be
        // NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = rng_.Value() * 2.0f * Mathf::PI;
        dir = {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    }
    p.velocity = dir * Pick(startSpeed);
    // The floor keeps SizeOf and ColorOf from dividing by zero.
    p.lifetime = std::max(1e-3f, Pick(startLifetime));
    p.size = std::max(0.0f, Pick(startSize));
    // World particles take the object's position and rotation once, at birth, so its later
    // movement does not carry them along.
    if (simulationSpace == ParticleSpace::World && gameObject()) {
        const Transform& t = transform();
        p.position = t.position() + t.rotation() * p.position;
        p.velocity = t.rotation() * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    const float step = Finite(dt, 0.0f) * std::max(0.0f, Finite(simulationSpeed, 1.0f));
    if (step <= 0.0f) return;

    // Move and age the particles already alive.
    Vector3 gravity{0.0f, -kGravity * Finite(gravityModifier, 0.0f), 0.0f};
    // Local particles are turned by the object's rotation in WorldPosition; the inverse turn here
    // keeps gravity pointing down in the world.
    if (simulationSpace == ParticleSpace::Local && gameObject())
        gravity = Quaternion::Inverse(transform().rotation()) * gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += step;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so i stays put to process it next. Removal is cheap
            // but does not keep the particles in order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * step;
        p.position += p.velocity * step;
        ++i;
    }

    // Emit what falls into [time_, time_ + step) of the cycle, cycle after cycle when looping.
    const float cycle = std::max(kMinDuration, Finite(duration, 1.0f));
    // Emission follows the move, so new particles start at age 0 and first move on the next call.
    // One step may cross the cycle's end: with a cycle of 1, time_ 0.9 and step 0.3, the passes
    // cover 0.9 to 1 and then 0 to 0.2.
    float remaining = step;
    while (emitting_ && remaining > 0.0f) {
        const float from = time_;
        const float to = std::min(cycle, from + remaining);
        if (!(to > from)) break;  // what is left is below float resolution
        // The half-open interval fires a burst on a boundary between passes once. A burst timed at
        // or past the cycle length does not fire.
        for (const ParticleBurst& b : bursts)
            if (b.time >= from && b.time < to) Emit(std::max(0, b.count));
        // Whole particles are emitted and the fraction is carried over: 10 per second over 0.25 s
        // gives 2.5, so 2 now and 0.5 kept.
        rateCarry_ += std::max(0.0f, Finite(rateOverTime, 0.0f)) * (to - from);
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        remaining -= to - from;
        time_ = to;
        if (time_ >= cycle) {
            if (loop) {
                time_ = 0.0f;
            } else {
                // Ends the loop too; time_ rests at the cycle's end until Play resets it.
                emitting_ = false;
                time_ = cycle;
            }
        }
    }
}

// Applies the object's position and rotation but not its scale, matching what SpawnOne does for
// world particles.
Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == ParticleSpace::World || !gameObject()) return p.position;
    const Transform& t = transform();
    return t.position() + t.rotation() * p.position;
}

// Simulate removes particles once age reaches lifetime, so t stays below 1 for those it keeps.
// With keys {1, 0}, a particle at half its life has half its start size.
float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.age / p.lifetime;
    return p.size *
           Evaluate(sizeOverLifetime, t, 1.0f, [](float a, float b, float u) { return a + (b - a) * u; });
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.age / p.lifetime;
    return startColor *
           Evaluate(colorOverLifetime, t, Color::white,
                    [](const Color& a, const Color& b, float u) { return Color::Lerp(a, b, u); });
}

// IsPlaying and ParticleCount bind the private wrappers, not the const accessors with lower-case
// names.
void ParticleSystem::Fields(Reflect<ParticleSystem>& r) {
    r.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("additive", &ParticleSystem::additive)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("IsPlaying", &ParticleSystem::IsPlaying)
        .Method("ParticleCount", &ParticleSystem::ParticleCount);
}

}  // namespace pb
