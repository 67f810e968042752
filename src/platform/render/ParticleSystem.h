#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"
#include "platform/math/Rng.h"
#include "platform/math/Vector2.h"
#include "platform/render/Particle.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderWorldEntry.h"

namespace pb {

/// Where particles are emitted from and which way they fly.
enum class ParticleShape : int {
    Cone = 0,    ///< from a disc of `shapeRadius` in the object's x/z plane, up along its +y axis,
                 ///< spread up to `shapeAngle` degrees off that axis
    Sphere = 1,  ///< from inside a ball of `shapeRadius`, outwards in every direction
};

/// Which frame particles live in once emitted.
enum class ParticleSpace : int {
    Local = 0,  ///< they move with the object
    World = 1,  ///< they stay where they were emitted (trails, debris)
};

/// A CPU particle emitter: bursts and a steady rate, drawn as soft camera-facing discs.
/// It is simulated once a frame (after LateUpdate, scaled game time) in headless runs too, so
/// game rules may ask isPlaying(). Ranges are Vector2 (x = smallest, y = largest; each new
/// particle picks a value in between). Owned by its GameObject.
class ParticleSystem : public Behaviour {
  public:
    float duration = 1.0f;              ///< seconds of one emission cycle (at least 0.05)
    bool loop = false;                  ///< start the cycle again when it ends
    bool playOnAwake = true;            ///< Play() whenever the component becomes live
    Vector2 startLifetime{1.0f, 1.0f};  ///< seconds
    Vector2 startSpeed{5.0f, 5.0f};     ///< metres per second
    Vector2 startSize{0.2f, 0.2f};      ///< metres across
    Color startColor = Color::white;    ///< each particle's colour at birth
    float gravityModifier = 0.0f;       ///< times 9.81 m/s² downwards (world)
    float simulationSpeed = 1.0f;       ///< multiplies the frame time
    int maxParticles = 1000;            ///< no more are emitted while this many live
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float rateOverTime = 10.0f;                 ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;          ///< fired each cycle
    ParticleShape shape = ParticleShape::Cone;  ///< where they come from
    float shapeAngle = 25.0f;                   ///< cone: degrees
    float shapeRadius = 0.1f;                   ///< metres
    /// Size factor over each particle's life, keys spaced evenly from birth to death (linear in
    /// between); empty means 1 throughout.
    std::vector<float> sizeOverLifetime;
    /// Colour factor over life (multiplies startColor), keys spaced evenly; empty means white.
    std::vector<Color> colorOverLifetime;
    bool additive = false;  ///< draw adding light (sparks, glows) instead of blending over
    int randomSeed = 0;     ///< 0: a different but reproducible seed per system

    /// Leaves the RenderWorld if still listed.
    ~ParticleSystem() override;

    /// Starts emitting from the start of the cycle (nothing happens if it is emitting already).
    void Play();
    /// Stops emitting; live particles play out their lives.
    void Stop();
    /// Removes every live particle at once (emission goes on if it was on).
    void Clear();
    /// Emits `count` particles now (even when not playing).
    void Emit(int count);
    /// Advances by `dt` seconds of game time (scaled by simulationSpeed). The engine calls it
    /// once a frame; tests may call it directly.
    void Simulate(float dt);

    /// Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    /// Whether new particles are still being emitted (Play … end of a non-looping cycle / Stop).
    bool isEmitting() const { return emitting_; }
    /// Live particles.
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current emission cycle.
    float time() const { return time_; }

    /// The live particles, in simulation space (see simulationSpace).
    const std::vector<Particle>& particles() const { return particles_; }
    /// A particle's position in the world (metres).
    Vector3 WorldPosition(const Particle& p) const;
    /// A particle's current size (metres across) and colour, after the over-life factors.
    float SizeOf(const Particle& p) const;
    /// A particle's current colour (startColor times the colour over its life).
    Color ColorOf(const Particle& p) const;

    /// Seeds its random generator.
    void Awake() override;
    /// Joins the RenderWorld (simulated from this frame on) and plays if playOnAwake.
    void OnEnable() override;
    /// Leaves the RenderWorld, stops and clears.
    void OnDisable() override;

    /// Reflected fields (all the public ones) and the methods Play, Stop, Clear, Emit, IsPlaying,
    /// ParticleCount.
    static void Fields(Reflect<ParticleSystem>& r);

  private:
    friend class RenderWorld;
    // Reflected forms for the console ("call … ParticleSystem.IsPlaying").
    bool IsPlaying() { return isPlaying(); }
    int ParticleCount() { return particleCount(); }
    void SpawnOne();
    float Pick(const Vector2& range);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool seeded_ = false;
    Rng rng_;
    RenderWorldEntry renderEntry_;
};

}  // namespace pb
