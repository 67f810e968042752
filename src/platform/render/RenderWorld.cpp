/*
 * Keeps a list per component kind, with each component remembering its own index in renderEntry_,
 * so unlisting needs no search. Insert and Erase keep index and list in agreement, and the Add and
 * Remove overloads just choose the list and whether its order matters. Run steps the particle
 * systems from the same lists.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace pb {

template <class T>
void RenderWorld::Insert(std::vector<T*>& list, T* item) {
    // A component has one entry, so it can be in one world at a time; a second Add is ignored
    // until it is removed.
    if (!item || item->renderEntry_.world) return;
    item->renderEntry_.world = this;
    item->renderEntry_.slot = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RenderWorld::Erase(std::vector<T*>& list, T* item, bool keepOrder) {
    if (!item || !item->renderEntry_.world) return;
    const auto slot = static_cast<std::size_t>(item->renderEntry_.slot);
    item->renderEntry_ = {};
    // An unset slot of -1 turns into a huge index and stops here, leaving the list untouched.
    if (slot >= list.size() || list[slot] != item) return;
    if (keepOrder) {
        // Removing B from A, B, C, D gives A, C, D, and C and D are renumbered 1 and 2.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(slot));
        for (std::size_t i = slot; i < list.size(); ++i)
            list[i]->renderEntry_.slot = static_cast<int>(i);
    } else {
        // Removing B from A, B, C, D gives A, D, C with D now at slot 1. If the item is itself the
        // last, it just gets its slot number back while its world stays null, so it still counts
        // as unlisted.
        list[slot] = list.back();
        list[slot]->renderEntry_.slot = static_cast<int>(slot);
        list.pop_back();
    }
}

RenderWorld::~RenderWorld() {
    // Components outliving the engine's systems (never in normal shutdown) must not point here.
    auto forget = [](auto& list) {
        for (auto* item : list)
            item->renderEntry_ = {};
        list.clear();
    };
    forget(renderers_);
    forget(cameras_);
    forget(lights_);
    forget(settings_);
    forget(blobs_);
    forget(particles_);
}

RenderWorld* RenderWorld::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<RenderWorld>() : nullptr;
}

void RenderWorld::Run(SystemPhase phase, float dt) {
    if (phase != SystemPhase::PostLate) return;
    // Simulate may not list or unlist systems; a copy keeps the loop safe regardless.
    std::vector<ParticleSystem*> systems = particles_;
    for (ParticleSystem* p : systems)
        if (p->renderEntry_.world == this) p->Simulate(dt);
}

void RenderWorld::Add(Renderer* r) {
    Insert(renderers_, r);
}
void RenderWorld::Remove(Renderer* r) {
    Erase(renderers_, r, false);
}
void RenderWorld::Add(Camera* c) {
    Insert(cameras_, c);
}
void RenderWorld::Remove(Camera* c) {
    // RenderSystem draws cameras of equal depth in list order, so the order must survive.
    Erase(cameras_, c, true);
}
void RenderWorld::Add(Light* l) {
    Insert(lights_, l);
}
void RenderWorld::Remove(Light* l) {
    Erase(lights_, l, true);
}
void RenderWorld::Add(RenderSettings* s) {
    Insert(settings_, s);
}
void RenderWorld::Remove(RenderSettings* s) {
    // settings() returns the front, so removing it hands over to the next one enabled.
    Erase(settings_, s, true);
}
void RenderWorld::Add(BlobShadow* b) {
    Insert(blobs_, b);
}
void RenderWorld::Remove(BlobShadow* b) {
    Erase(blobs_, b, false);
}
void RenderWorld::Add(ParticleSystem* p) {
    Insert(particles_, p);
}
void RenderWorld::Remove(ParticleSystem* p) {
    Erase(particles_, p, false);
}

}  // namespace pb
