#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "round/RoundEvents.h"

namespace pb {

class Money;
class ObjectPooler;
class Player;
class WaveSpawner;

/// The round's shared pieces in the running scene: the player, the coin counter, the round
/// controller and the pool, and the round's events. One per engine, forgotten when a scene is
/// unloaded, so nothing of a round leaks into the next.
///
/// The player, the counter and the controller join it from their own Awake; the pool is the
/// pooler's own `ObjectPooler::SharedInstance`. A piece asked for before it has joined (a pooled
/// chicken created earlier in the scene file than the player) is looked up once by type over the
/// whole scene; a miss is remembered until a piece of that kind joins or the scene changes, so
/// asking is cheap in every frame. Reads nullptr when the scene has none.
class RoundContext : public EngineSystem {
  public:
    /// The running engine's context (made on first use); nullptr without an engine.
    static RoundContext* Current();

    /// The running scene's pieces (nullptr without an engine or without that piece).
    static Player* player();
    static Money* money();
    static WaveSpawner* controller();
    static ObjectPooler* pool();
    /// The round's events (nullptr without an engine).
    static RoundEvents* events();

    /// A piece of the round announces itself (from its Awake); the latest one counts.
    static void Join(Player& p);
    static void Join(Money& m);
    static void Join(WaveSpawner& w);

    bool RunsIn(SystemPhase) const override { return false; }
    void Run(SystemPhase, float) override {}
    /// Forgets the pieces and every listener.
    void OnSceneUnloaded() override;

  private:
    template <class T>
    struct Slot {
        Ref<T> ref;
        bool missed = false;  ///< looked up and not found since the last join or scene change
    };
    template <class T>
    T* Resolve(Slot<T>& slot);
    template <class T>
    static T* Piece(Slot<T> RoundContext::*slot);
    template <class T>
    static void Enter(Slot<T> RoundContext::*slot, T& piece);

    Slot<Player> player_;
    Slot<Money> money_;
    Slot<WaveSpawner> controller_;
    RoundEvents events_;
};

}  // namespace pb
