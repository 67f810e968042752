/*
 * Turns pointer events and direct calls into runs of the scene bindings followed by the C++
 * listeners. The base class tracks which pointer holds the press, and the down and up handlers ask
 * it before running their lists. A pointer click and a call from code both end in Click, so they
 * share its checks and its count.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace pb {

void Button::Fields(Reflect<Button>& r) {
    r.Base<Selectable>()
        .Field("onClick", &Button::onClick)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Method("Click", &Button::Click);
}

std::string Button::Who() const {
    return "Button " + gameObject()->Path();
}

void Button::AddListener(std::function<void()> listener) {
    // An empty function is dropped here, since calling one in RunAll would throw.
    if (listener) clickListeners_.push_back(std::move(listener));
}
void Button::AddPointerDownListener(std::function<void()> listener) {
    if (listener) downListeners_.push_back(std::move(listener));
}
void Button::AddPointerUpListener(std::function<void()> listener) {
    if (listener) upListeners_.push_back(std::move(listener));
}
void Button::RemoveAllListeners() {
    clickListeners_.clear();
    downListeners_.clear();
    upListeners_.clear();
}

namespace {
void RunAll(const std::vector<std::function<void()>>& listeners) {
    // A listener may add or remove listeners: run a copy.
    const auto copy = listeners;
    for (const auto& fn : copy)
        fn();
}
}  // namespace

void Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Counted first, so a binding or listener that reads clickCount() sees the current click
    // included.
    ++clicks_;
    InvokeBindings(onClick, nullptr, Who(), "onClick");
    RunAll(clickListeners_);
}

void Button::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!PressedBy(event.pointerId)) return;
    InvokeBindings(onPointerDown, nullptr, Who(), "onPointerDown");
    RunAll(downListeners_);
}

void Button::OnPointerUp(const PointerEventData& event) {
    // Asked before the base call, because handling the release there can end the press.
    const bool mine = PressedBy(event.pointerId);
    Selectable::OnPointerUp(event);
    if (!mine) return;
    InvokeBindings(onPointerUp, nullptr, Who(), "onPointerUp");
    RunAll(upListeners_);
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace pb
