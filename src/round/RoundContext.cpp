/*
 * Gives the round's classes one place to find each other. The static getters go through Piece,
 * which takes the current engine's context and lets Resolve read or fill a slot; Join writes the
 * same slots through Enter. The pool has no slot, and unloading a scene empties everything.
 */
#include "round/RoundContext.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "round/Money.h"
#include "round/ObjectPooler.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"

namespace pb {

RoundContext* RoundContext::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<RoundContext>() : nullptr;
}

template <class T>
T* RoundContext::Resolve(Slot<T>& slot) {
    // A destroyed piece reads as null here; missed is still false then, so the scene is searched
    // again.
    if (T* t = slot.ref.get()) return t;
    if (slot.missed) return nullptr;
    T* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachObject([&](GameObject& g) {
            // Each visit overwrites found, so the walk has to end at the first hit, or a later
            // object without a T would reset it to null.
            found = g.GetComponent<T>();
            return found == nullptr;
        });
    slot.ref = found;
    slot.missed = found == nullptr;
    return found;
}

template <class T>
T* RoundContext::Piece(Slot<T> RoundContext::*slot) {
    RoundContext* c = Current();
    return c ? c->Resolve(c->*slot) : nullptr;
}

template <class T>
void RoundContext::Enter(Slot<T> RoundContext::*slot, T& piece) {
    // Setting missed to false lets lookups work again after an earlier failed search.
    if (RoundContext* c = Current()) c->*slot = {Ref<T>(&piece), false};
}

Player* RoundContext::player() {
    return Piece(&RoundContext::player_);
}
Money* RoundContext::money() {
    return Piece(&RoundContext::money_);
}
WaveSpawner* RoundContext::controller() {
    return Piece(&RoundContext::controller_);
}
ObjectPooler* RoundContext::pool() {
    return Current() ? ObjectPooler::SharedInstance.get() : nullptr;
}
RoundEvents* RoundContext::events() {
    RoundContext* c = Current();
    return c ? &c->events_ : nullptr;
}

void RoundContext::Join(Player& p) {
    Enter(&RoundContext::player_, p);
}
void RoundContext::Join(Money& m) {
    Enter(&RoundContext::money_, m);
}
void RoundContext::Join(WaveSpawner& w) {
    Enter(&RoundContext::controller_, w);
}

void RoundContext::OnSceneUnloaded() {
    player_ = {};
    money_ = {};
    controller_ = {};
    events_ = {};
}

}  // namespace pb
