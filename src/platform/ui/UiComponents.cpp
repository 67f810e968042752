/*
 * Makes the UI component types known to the engine by name and adds scene checks for the bindings
 * of buttons and sliders. The checks run CheckBindings on each event list, with the kind of value
 * that event would send.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Cover.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace pb {

void RegisterUiComponents() {
    // The string is the name ComponentRegistry::Find looks up, so it is also what a binding writes
    // before the dot.
    ComponentRegistry::Add<RectTransform>("RectTransform");
    ComponentRegistry::Add<Canvas>("Canvas");
    ComponentRegistry::Add<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Add<SafeArea>("SafeArea");
    ComponentRegistry::Add<RectMask>("RectMask");
    ComponentRegistry::Add<LayoutGroup>("LayoutGroup");
    ComponentRegistry::Add<Image>("Image");
    ComponentRegistry::Add<Text>("Text");
    ComponentRegistry::Add<Cover>("Cover");
    ComponentRegistry::Add<Button>("Button");
    ComponentRegistry::Add<Slider>("Slider");
    ComponentRegistry::Add<ScrollRect>("ScrollRect");
    // Button events are checked with no value, so a bound method that takes a parameter must get
    // it from the binding itself.
    SceneLoader::AddComponentCheck<Button>([](const Button& b, std::vector<std::string>& problems) {
        CheckBindings(b.onClick, nullptr, "onClick", problems);
        CheckBindings(b.onPointerDown, nullptr, "onPointerDown", problems);
        CheckBindings(b.onPointerUp, nullptr, "onPointerUp", problems);
    });
    SceneLoader::AddComponentCheck<Slider>([](const Slider& s, std::vector<std::string>& problems) {
        // A value the slider may send: a whole one only when it keeps to whole numbers.
        const Value sent(s.wholeNumbers ? 1.0f : 0.5f);
        CheckBindings(s.onValueChanged, &sent, "onValueChanged", problems);
    });
}

}  // namespace pb
