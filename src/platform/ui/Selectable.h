#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"
#include "platform/math/Color.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace pb {

class Graphic;

/// The pressable part shared by Button and Slider: `interactable` (also switched off by any
/// CanvasGroup above with interactable false) and the colour tint of `targetGraphic` (default: the
/// Graphic on the same object) for the normal, highlighted (a pointer over it), pressed and
/// disabled states, faded over `fadeDuration` seconds of real time. A non-interactable control
/// still stops pointers (its graphic is still hit); it just does nothing.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    bool interactable = true;                           ///< false: presses do nothing
    Ref<Graphic> targetGraphic;                         ///< what the tint goes to (empty: own graphic)
    Color normalColor = Color::white;                   ///< tint at rest
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};  ///< tint under a pointer
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};      ///< tint while pressed
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};     ///< tint while not interactable
    float fadeDuration = 0.1f;                          ///< seconds (unscaled); 0 switches at once
    bool colorTint = true;                              ///< false leaves the graphic's tint alone

    /// Reflection: every field above.
    static void Fields(Reflect<Selectable>& r);

    /// Joins the UI system (tints, slider parts).
    void OnEnable() override;
    /// Forgets presses and hover, clears the tint, leaves the UI system.
    void OnDisable() override;

    /// `interactable`, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    /// Whether a pointer that went down on it is still down.
    bool isPressed() const { return !pressedBy_.empty(); }
    /// Whether a pointer is over it.
    bool isHovered() const { return !hoveredBy_.empty(); }
    /// The graphic the tint goes to (targetGraphic, else the object's own Graphic).
    Graphic* graphic() const;

    /// Pointer handling (called by the event system): press and hover state.
    void OnPointerDown(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnPointerUp(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnPointerEnter(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnPointerExit(const PointerEventData& event) override;

    /// Called by the UI system before each layout pass (sliders place their fill and handle).
    virtual void PreLayout() {}
    /// Called by the UI system once a frame to move the tint towards the state colour.
    void UpdateTint(float unscaledDt);

  protected:
    /// True when the press of this pointer was taken (the control was interactable then).
    bool PressedBy(int pointerId) const;

  private:
    Color TargetColor() const;
    std::vector<int> pressedBy_;
    std::vector<int> hoveredBy_;
    Color tint_ = Color::white;
    Color fadeFrom_ = Color::white;
    Color fadeTo_ = Color::white;
    float fadeT_ = 1.0f;
    bool tintSet_ = false;
};

}  // namespace pb
