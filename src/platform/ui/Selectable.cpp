/*
 * Keeps track of the pointers that press or hover over a control and turns that state into a tint
 * on its graphic. The pointer handlers only edit two lists of pointer ids; UpdateTint reads them
 * through TargetColor and fades towards the result. Interactability is not stored but looked up
 * through the parents on each call, so a change in a CanvasGroup shows at the next one.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace pb {

void Selectable::Fields(Reflect<Selectable>& r) {
    r.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("fadeDuration", &Selectable::fadeDuration)
        .Field("colorTint", &Selectable::colorTint);
}

void Selectable::OnEnable() {
    if (Engine* e = Engine::Current()) e->System<UiSystem>().AddSelectable(this);
    // Makes the next UpdateTint take the state colour at once instead of fading from an old tint.
    tintSet_ = false;
}

void Selectable::OnDisable() {
    // Ids left here would make the control look pressed or hovered when it is enabled again.
    pressedBy_.clear();
    hoveredBy_.clear();
    if (Graphic* g = graphic(); g && colorTint) g->SetTint(Color::white);
    if (Engine* e = Engine::Current())
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->RemoveSelectable(this);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->isLive()) {
                if (!g->interactable) return false;
                // Only ends the climb after this object: its remaining groups are still checked,
                // and one of them can still refuse.
                stop = stop || g->ignoreParentGroups;
            }
        if (stop) break;
    }
    return true;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

bool Selectable::PressedBy(int pointerId) const {
    return std::find(pressedBy_.begin(), pressedBy_.end(), pointerId) != pressedBy_.end();
}

void Selectable::OnPointerDown(const PointerEventData& event) {
    // Each id is stored at most once, so several fingers can hold the control and it stays pressed
    // until the last one lifts.
    if (!IsInteractable() || PressedBy(event.pointerId)) return;
    pressedBy_.push_back(event.pointerId);
}

void Selectable::OnPointerUp(const PointerEventData& event) {
    // Does not ask for IsInteractable, so a control switched off while held still gets released.
    std::erase(pressedBy_, event.pointerId);
}

void Selectable::OnPointerEnter(const PointerEventData& event) {
    if (std::find(hoveredBy_.begin(), hoveredBy_.end(), event.pointerId) == hoveredBy_.end())
        hoveredBy_.push_back(event.pointerId);
}

void Selectable::OnPointerExit(const PointerEventData& event) {
    std::erase(hoveredBy_, event.pointerId);
}

Color Selectable::TargetColor() const {
    // The order sets the priority: disabled hides pressed, and pressed hides highlighted.
    if (!IsInteractable()) return disabledColor;
    if (isPressed()) return pressedColor;
    if (isHovered()) return highlightedColor;
    return normalColor;
}

void Selectable::UpdateTint(float unscaledDt) {
    if (!colorTint) return;
    Graphic* g = graphic();
    if (!g) return;
    const Color target = TargetColor();
    if (!tintSet_ || fadeDuration <= 0.0f) {
        tint_ = fadeFrom_ = fadeTo_ = target;
        fadeT_ = 1.0f;
        tintSet_ = true;
    } else {
        // A straight fade over fadeDuration from wherever the tint was when the state changed.
        if (target != fadeTo_) {
            // Starting from the shown tint avoids a jump when the state changes halfway through a
            // fade.
            fadeFrom_ = tint_;
            fadeTo_ = target;
            fadeT_ = 0.0f;
        }
        // With a duration of 0.1 and frames of 0.02 s, each call adds 0.2, so a fade takes about
        // five.
        fadeT_ = std::min(1.0f, fadeT_ + unscaledDt / fadeDuration);
        tint_ = Color::Lerp(fadeFrom_, fadeTo_, fadeT_);
    }
    g->SetTint(tint_);
}

}  // namespace pb
