#pragma once
#include <functional>
#include <vector>

#include "platform/ui/IDragHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace pb {

class RectTransform;

/// Which way a slider's value grows.
enum class SliderDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

/// A value between minValue and maxValue set by pressing or dragging along the control (volume,
/// sensitivity). Before each layout pass the slider stretches `fillRect` from its start to the
/// value and moves `handleRect`'s anchors to the value (both inside their parents; the track
/// they sit in is the handle's parent, else the fill's parent, else the slider itself).
/// `onValueChanged` runs with the new value (as the argument of one-parameter methods whose
/// binding gives none) whenever SetValue or a pointer changes it, then the C++ listeners.
class Slider : public Selectable, public IDragHandler {
  public:
    float minValue = 0.0f;                                     ///< the value at the start of the track
    float maxValue = 1.0f;                                     ///< the value at its end
    bool wholeNumbers = false;                                 ///< round the value to whole numbers
    float value = 0.0f;                                        ///< set it with SetValue to notify
    SliderDirection direction = SliderDirection::LeftToRight;  ///< which way the value grows
    Ref<RectTransform> fillRect;                               ///< stretched from the start to the value
    Ref<RectTransform> handleRect;                             ///< placed at the value
    std::vector<UiBinding> onValueChanged;                     ///< run with each new value

    /// Reflection: the Selectable fields, every field above, and the method SetValue.
    static void Fields(Reflect<Slider>& r);

    /// Sets the value (clamped, rounded when wholeNumbers) and, if it changed, runs onValueChanged.
    void SetValue(float v);
    /// Sets the value without running anything.
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 between min and max.
    float normalizedValue() const;
    /// Sets the value from 0..1 between min and max (notifies like SetValue).
    void SetNormalizedValue(float t);
    /// Adds a C++ listener that gets each new value.
    void AddListener(std::function<void(float)> listener);
    /// Drops every C++ listener.
    void RemoveAllListeners() { listeners_.clear(); }

    /// Pointer handling (called by the event system): the value follows the pointer.
    void OnPointerDown(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnDrag(const PointerEventData& event) override;
    /// Clamps the value and places the fill and the handle.
    void PreLayout() override;

  private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEventData& event);
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace pb
