/*
 * Shows a floor mark for a set time, fades it and switches its object off. Place sets the pose and
 * activates the object, OnEnable restores the alpha and starts the timed sequence, and they work
 * from the scale and alphas stored in Awake.
 */
#include "enemies/ExploMark.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace pb {

void ExploMark::Fields(Reflect<ExploMark>& r) {
    r.Field("anim", &ExploMark::anim).Method("Place", &ExploMark::Place);
}

void ExploMark::Awake() {
    baseScale_ = transform().localScale();
    if (!anim) anim = GetComponentInChildren<Animator>(true);
    for (Renderer* rend : GetComponentsInChildren<Renderer>(true)) {
        renderers_.emplace_back(rend);
        alphas_.push_back(rend->color.a);
    }
}

void ExploMark::Place(const Vector3& at, float yaw, float scale) {
    transform().SetPosition(at);
    // Tipped onto the floor, then spun about its own face so no two marks look alike.
    transform().SetRotation(Quaternion::Euler(-90.0f, yaw, Random::Range(0.0f, 360.0f)));
    // Scaled from the stored size, so a reused mark does not keep growing: after 4.1, a scale of 1
    // restores it.
    transform().SetLocalScale(baseScale_ * scale);
    gameObject()->SetActive(true);
}

void ExploMark::OnEnable() {
    SetFade(1.0f);
    StartSequence(LieAndFade());
}

Sequence ExploMark::LieAndFade() {
    co_await Wait(kLies);
    if (anim) {
        anim->SetTrigger("f");
        co_await Wait(kFades);
    } else {
        for (float t = 0; t < kFades; t += Time::deltaTime()) {
            // Halfway, at 1.25 s of 2.5, the factor is 0.5.
            SetFade(1.0f - t / kFades);
            co_await NextFrame{};
        }
    }
    gameObject()->SetActive(false);
}

void ExploMark::SetFade(float alphaFactor) {
    for (std::size_t i = 0; i < renderers_.size(); ++i)
        if (Renderer* rend = renderers_[i].get()) {
            Color c = rend->color;
            // Multiplies the stored alpha, not the current one, so repeated calls do not compound:
            // 0.8 at factor 0.5 is 0.4 every time.
            c.a = alphas_[i] * alphaFactor;
            rend->color = c;
            rend->material().SetColor("_Color", c);
        }
}

}  // namespace pb
