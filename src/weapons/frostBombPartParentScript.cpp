/*
 * Sets up a frost wave when it starts and acts as the shared gate through which its particles
 * freeze chickens. Start links the particles to this wave, then settles the wave's own pose, and
 * only then lays the ground pieces. Freeze keeps a set of object ids, so particles hitting the
 * same chicken count once.
 */
#include "weapons/frostBombPartParentScript.h"

#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "round/Freezable.h"
#include "weapons/csParticleMove.h"

namespace pb {

void frostBombPartParentScript::Fields(Reflect<frostBombPartParentScript>& r) {
    r.Field("grounds", &frostBombPartParentScript::grounds)
        .Field("groundHeight", &frostBombPartParentScript::groundHeight)
        .Field("looseChild", &frostBombPartParentScript::looseChild)
        .Field("frozen", &frostBombPartParentScript::frozen);
}

void frostBombPartParentScript::Start() {
    if (Engine* e = Engine::Current()) e->Destroy(gameObject(), kLifetime);
    for (csParticleMove* p : gameObject()->GetComponentsInChildren<csParticleMove>(true))
        p->wave = this;
    // Settle comes first so that ground pieces moving with the wave are measured after the sink,
    // not before it.
    Settle();
    LayGround();
}

void frostBombPartParentScript::Settle() {
    Transform& t = transform();
    t.SetPosition(t.position() - Vector3(0, kSink, 0));
    const Vector3 e = t.eulerAngles();
    t.SetRotation(Quaternion::Euler(e.x, e.y, 0));
    // Angles from 180 up are upward tilts, such as 350 for 10 degrees up, and stay as they are; 10
    // degrees down is levelled, 1 degree is not.
    const bool tiltedDown = e.x > kLevelAbove && e.x < 180.0f;
    if (tiltedDown && sm::Load().Scene9Active != 1) t.SetRotation(Quaternion::Euler(0, e.y, 0));
    // Done after the pose is final, so the child is released in its settled place. The count must
    // exceed 3 for index 3 to exist.
    if (t.childCount() > kLooseChild) {
        Transform* loose = t.GetChild(kLooseChild);
        loose->SetParent(nullptr, true);
        looseChild = &loose->gameObject();
        // Set loose, it would outlive the wave: it goes when the wave goes.
        if (Engine* e = Engine::Current()) e->Destroy(&loose->gameObject(), kLifetime);
    }
}

void frostBombPartParentScript::LayGround() {
    for (const Ref<GameObject>& ref : grounds) {
        GameObject* piece = ref.get();
        if (!piece) continue;
        Transform& g = piece->transform();
        const float y = g.position().y;
        if (y > kGroundReach || y < -kGroundReach) {
            piece->SetActive(false);
            continue;
        }
        const Vector3 p = g.position();
        g.SetPosition({p.x, groundHeight, p.z});
        g.SetRotation(Quaternion::Euler(-90, 180, 0));
        g.SetParent(&transform(), true);
    }
}

void frostBombPartParentScript::Freeze(Freezable& chicken) {
    if (const auto* c = dynamic_cast<const Component*>(&chicken)) {
        const ObjectId id = c->gameObject()->id();
        // Index and generation are packed into one 64-bit key: index 2 with generation 1 gives
        // 8589934593. A failed insert means this chicken is already frozen.
        if (!frozen_.insert((static_cast<std::uint64_t>(id.index) << 32) | id.generation).second) return;
    }
    ++frozen;
    chicken.IcedChicken();
}

}  // namespace pb
