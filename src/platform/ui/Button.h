#pragma once
#include <functional>
#include <vector>

#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace pb {

/// A pressable control. `onClick` runs when a pointer goes down and up on it (without dragging
/// away into a scroll view); `onPointerDown` / `onPointerUp` run when it is pressed and when that
/// press ends (hold-to-fire buttons). Each list runs in order, then the C++ listeners in the order
/// they were added. Nothing runs while it is not interactable (a press taken while it was
/// interactable still gets its pointer-up).
class Button : public Selectable, public IPointerClickHandler {
  public:
    std::vector<UiBinding> onClick;        ///< run on a click
    std::vector<UiBinding> onPointerDown;  ///< run when a press starts
    std::vector<UiBinding> onPointerUp;    ///< run when that press ends

    /// Reflection: the Selectable fields, the three lists, and the method Click.
    static void Fields(Reflect<Button>& r);

    /// Adds a C++ listener to the click (kept until RemoveAllListeners or the button goes away).
    void AddListener(std::function<void()> listener);
    /// Adds a C++ listener to the press.
    void AddPointerDownListener(std::function<void()> listener);
    /// Adds a C++ listener to the end of a press.
    void AddPointerUpListener(std::function<void()> listener);
    /// Drops every C++ listener (the scene-file bindings stay).
    void RemoveAllListeners();
    /// Runs the click as if a pointer had clicked it (nothing when not interactable or inactive).
    void Click();
    /// Number of clicks run since the button was made.
    int clickCount() const { return clicks_; }

    /// Pointer handling (called by the event system).
    void OnPointerDown(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnPointerUp(const PointerEventData& event) override;
    /// See OnPointerDown.
    void OnPointerClick(const PointerEventData& event) override;

  private:
    std::string Who() const;
    std::vector<std::function<void()>> clickListeners_;
    std::vector<std::function<void()>> downListeners_;
    std::vector<std::function<void()>> upListeners_;
    int clicks_ = 0;
};

}  // namespace pb
