#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/SequenceState.h"
#include "platform/math/Rng.h"

namespace pb {

class Behaviour;

/// How an engine is started.
struct EngineOptions {
    std::uint64_t seed = 1;
    bool headless = true;  ///< null renderer and audio; fixed 1/60 s frames
};

/// One running game: the object table, the active scene, the clock, the random generator,
/// the sequence scheduler and the engine systems. One engine is current per process at a time
/// (tests make and drop them freely); game code reaches it through the static facades.
class Engine {
  public:
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; nullptr when none exists.
    static Engine* Current();

    const EngineOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    Rng& rng() { return rng_; }

    /// Runs one frame of `unscaledSeconds` real time (see Component for the order of hooks).
    void Step(float unscaledSeconds = kHeadlessFrame);
    /// Runs `frames` headless frames.
    void StepFrames(int frames);

    /// The system of type S, made on first use.
    template <class S>
    S& System() {
        for (auto& entry : systems_)
            if (entry.type == std::type_index(typeid(S))) return *static_cast<S*>(entry.system.get());
        auto made = std::make_unique<S>();
        S& ref = *made;
        AddSystem(std::type_index(typeid(S)), std::move(made));
        return ref;
    }
    /// The current engine's system of type S, if there is a current engine and it has one.
    template <class S>
    static S* CurrentSystem() {
        Engine* e = Current();
        return e ? e->FindSystem<S>() : nullptr;
    }
    /// The system of type S if it exists.
    template <class S>
    S* FindSystem() const {
        for (auto& entry : systems_)
            if (entry.type == std::type_index(typeid(S))) return static_cast<S*>(entry.system.get());
        return nullptr;
    }

    // --- Objects -------------------------------------------------------------------------
    /// Makes an object (active, no components) at the root of the active scene.
    GameObject* NewGameObject(std::string name);
    /// Asks for destruction at the end of this frame (after `delay` seconds of game time if > 0).
    void Destroy(Object* object, float delay = 0);
    /// Destroys at once: only for loaders and shutdown; never inside a traversal.
    void DestroyImmediate(Object* object);
    Object* Lookup(ObjectId id) const;
    /// Root objects of the active scene, then those that survive scene loads.
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Visits every object (active or not) in hierarchy order; stop by returning false.
    void ForEachObject(const std::function<bool(GameObject&)>& visit) const;
    std::size_t objectCount() const { return liveObjects_; }
    /// How many objects NewGameObject has made so far (never goes down): a cache of found objects
    /// is still complete while this stays the same and none of them changed its tag.
    std::uint64_t objectsMade() const { return objectsMade_; }

    // --- Scenes --------------------------------------------------------------------------
    /// The active scene's name ("" before any load).
    const std::string& sceneName() const { return sceneName_; }
    /// Asks for a scene load at the end of this frame.
    void RequestSceneLoad(std::string name);
    const std::string& pendingScene() const { return pendingScene_; }
    /// Makes `name` the active scene now: every root object that neither survives scene loads
    /// nor is one of `newRoots` (already built, inactive) is destroyed. Called by the scene
    /// loader between frames.
    void ReplaceScene(const std::string& name, const std::vector<GameObject*>& newRoots);
    /// Called once a frame after the end-of-frame work, to perform a requested load.
    std::function<bool(const std::string&)> sceneLoader;

    // --- Lifecycle plumbing (used by GameObject, Component and Behaviour) ---------------
    void Register(Object* object);
    void Unregister(Object* object);
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void EnterUpdateList(Component* c);
    void LeaveUpdateList(Component* c);
    void QueueStart(Component* c);
    SequenceHandle StartSequence(Behaviour& owner, Sequence sequence);
    void StopSequence(SequenceState* state);
    SequenceState* FindSequence(std::uint64_t id) const;
    std::size_t runningSequences() const { return sequences_.size(); }

  private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct TimedDestroy {
        ObjectId id;
        double at;
    };

    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void RunSystems(SystemPhase phase, float dt);
    void RunStarts();
    void RunPass(void (Component::*hook)());
    void ResumeSequences();
    void Resume(SequenceState& s);
    void EndOfFrame();
    void DestroyNow(Object* object);
    /// Runs a component's last hooks (OnDisable if on, OnDestroy if awoken) and marks it destroyed.
    void Retire(Component& c);
    void DestroyTree(GameObject* go);

    EngineOptions options_;
    Clock clock_;
    Rng rng_;
    Engine* previous_ = nullptr;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    std::uint64_t objectsMade_ = 0;
    std::vector<GameObject*> roots_;

    std::vector<Component*> updateList_;
    std::size_t updateListHoles_ = 0;
    std::vector<ObjectId> startQueue_;

    std::vector<std::unique_ptr<SequenceState>> sequences_;
    std::uint64_t nextSequenceId_ = 1;

    std::vector<ObjectId> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    std::vector<SystemEntry> systems_;
    std::string sceneName_;
    std::string pendingScene_;
};

}  // namespace pb
