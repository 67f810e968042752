#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderWorldEntry.h"

namespace pb {

class BlobShadow;
class Camera;
class Light;
class ParticleSystem;
class RenderSettings;
class Renderer;

/// Everything one engine has to draw: the live (active and enabled) renderers, cameras,
/// lights, render settings, blob shadows and particle systems, which list themselves here in
/// OnEnable and leave in OnDisable. It also steps the particle systems once a frame (PostLate,
/// before the renderer), so particles exist in headless runs too. Owned by the engine
/// (Engine::System<RenderWorld>()); the lists hold non-owning pointers valid for this frame.
class RenderWorld : public EngineSystem {
  public:
    /// Runs late in PostLate, before the renderer.
    static constexpr int kOrder = 900;

    /// Unlists whatever is still listed (never in a normal shutdown: components leave first).
    ~RenderWorld() override;
    /// PostLate only.
    bool RunsIn(SystemPhase phase) const override { return phase == SystemPhase::PostLate; }
    /// kOrder.
    int Order() const override { return kOrder; }
    /// Steps every live particle system by `dt` (scaled seconds).
    void Run(SystemPhase phase, float dt) override;

    /// The current engine's world (made on first use); nullptr when no engine exists.
    static RenderWorld* Current();

    /// Live renderers (any order).
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    /// Live cameras, in the order they became live.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// Live lights, in the order they became live.
    const std::vector<Light*>& lights() const { return lights_; }
    /// Live blob shadows (any order).
    const std::vector<BlobShadow*>& blobShadows() const { return blobs_; }
    /// Live particle systems (any order).
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    /// The live RenderSettings that was enabled first; nullptr when the scene has none.
    RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }

    /// A fresh random seed for a particle system (a counter per engine: reproducible runs).
    std::uint64_t NextSeed() { return ++seeds_; }

    /// Lists a component (it calls this from OnEnable); listing twice changes nothing.
    void Add(Renderer* r);
    /// Unlists a component (from OnDisable or its destructor); unknown ones are ignored.
    void Remove(Renderer* r);
    /// Lists a camera.
    void Add(Camera* c);
    /// Unlists a camera.
    void Remove(Camera* c);
    /// Lists a light.
    void Add(Light* l);
    /// Unlists a light.
    void Remove(Light* l);
    /// Lists render settings.
    void Add(RenderSettings* s);
    /// Unlists render settings.
    void Remove(RenderSettings* s);
    /// Lists a blob shadow.
    void Add(BlobShadow* b);
    /// Unlists a blob shadow.
    void Remove(BlobShadow* b);
    /// Lists a particle system.
    void Add(ParticleSystem* p);
    /// Unlists a particle system.
    void Remove(ParticleSystem* p);

  private:
    template <class T>
    void Insert(std::vector<T*>& list, T* item);
    /// `keepOrder`: shift the rest down (short lists whose order means something), else move
    /// the last item into the gap.
    template <class T>
    static void Erase(std::vector<T*>& list, T* item, bool keepOrder);

    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    std::vector<BlobShadow*> blobs_;
    std::vector<ParticleSystem*> particles_;
    std::uint64_t seeds_ = 0;
};

}  // namespace pb
