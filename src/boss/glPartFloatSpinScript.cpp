/*
 * Flies a dropped part to the part display and reports its arrival to the event. TargetPoint() is
 * worked out again every frame, so the flight follows a moving display or camera. Update() moves
 * and spins the part and, on arrival, calls RegisterPart() and removes the object.
 */
#include "boss/glPartFloatSpinScript.h"

#include "boss/ArmyBarrelChickController.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace pb {

void glPartFloatSpinScript::Fields(Reflect<glPartFloatSpinScript>& r) {
    r.Field("screenTarget", &glPartFloatSpinScript::screenTarget)
        .Field("abcc", &glPartFloatSpinScript::abcc)
        .Field("moveSpeed", &glPartFloatSpinScript::moveSpeed)
        .Field("spin", &glPartFloatSpinScript::spin);
}

void glPartFloatSpinScript::Start() {
    if (!screenTarget) screenTarget = GameObject::FindWithTag("glPartScreen");
    if (!abcc) abcc = ArmyBarrelChickController::Inst();
}

void glPartFloatSpinScript::OnEnable() {
    if (const Camera* cam = Camera::main()) {
        Vector3 look = cam->transform().position();
        // The camera's height is replaced by the part's own, so the part turns without tilting.
        look.y = transform().position().y;
        transform().LookAt(look);
    }
}

Vector3 glPartFloatSpinScript::TargetPoint() const {
    const GameObject* t = screenTarget.get();
    // With no display the target is where the part already is, so Update() registers it on its
    // next run.
    if (!t) return transform().position();
    const RectTransform* r = t->GetComponent<RectTransform>();
    const Camera* cam = Camera::main();
    if (r && cam && r->hasLayout()) {
        // The rectangle counts y downwards: on a screen 1080 high, y 100 and height 50 give a
        // centre at 1080 - 125 = 955.
        const Rect s = r->screenRect();
        // The camera's screen points have y up.
        return cam->ScreenToWorldPoint(
            {s.x + s.width / 2, static_cast<float>(Screen::height()) - (s.y + s.height / 2), kHudDepth});
    }
    return t->transform().position();
}

void glPartFloatSpinScript::Update() {
    const Vector3 to = TargetPoint();
    transform().SetPosition(Vector3::MoveTowards(transform().position(), to, moveSpeed * Time::deltaTime()));
    transform().Rotate(Vector3(0, spin * Time::deltaTime(), 0));
    if (Vector3::Distance(transform().position(), to) > kArrived) return;
    ArmyBarrelChickController* event = abcc.get();
    if (!event) event = ArmyBarrelChickController::Inst();
    if (event) event->RegisterPart();
    if (Engine* e = Engine::Current()) e->Destroy(gameObject());
    // Also switches the part off when there is no engine to destroy it, so it cannot register
    // again.
    gameObject()->SetActive(false);
}

}  // namespace pb
