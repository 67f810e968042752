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
    if (T* t = slot.ref.get()) return t;
    if (slot.missed) return nullptr;
    T* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachObject([&](GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
    slot.ref = found;
    slot.missed = found == nullptr;
    return found;
}

Player* RoundContext::player() {
    RoundContext* c = Current();
    return c ? c->Resolve(c->player_) : nullptr;
}
Money* RoundContext::money() {
    RoundContext* c = Current();
    return c ? c->Resolve(c->money_) : nullptr;
}
WaveSpawner* RoundContext::controller() {
    RoundContext* c = Current();
    return c ? c->Resolve(c->controller_) : nullptr;
}
ObjectPooler* RoundContext::pool() {
    RoundContext* c = Current();
    return c ? c->Resolve(c->pool_) : nullptr;
}
RoundEvents* RoundContext::events() {
    RoundContext* c = Current();
    return c ? &c->events_ : nullptr;
}

void RoundContext::Join(Player& p) {
    if (RoundContext* c = Current()) c->player_ = {Ref<Player>(&p), false};
}
void RoundContext::Join(Money& m) {
    if (RoundContext* c = Current()) c->money_ = {Ref<Money>(&m), false};
}
void RoundContext::Join(WaveSpawner& w) {
    if (RoundContext* c = Current()) c->controller_ = {Ref<WaveSpawner>(&w), false};
}
void RoundContext::Join(ObjectPooler& o) {
    if (RoundContext* c = Current()) c->pool_ = {Ref<ObjectPooler>(&o), false};
}

void RoundContext::OnSceneUnloaded() {
    player_ = {};
    money_ = {};
    controller_ = {};
    pool_ = {};
    events_ = {};
}

}  // namespace pb
