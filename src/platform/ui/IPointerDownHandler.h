#pragma once
#include "platform/ui/PointerEventData.h"

namespace pb {

/// Implemented by a component (next to Behaviour) to hear that a pointer went down on this object (or a child
/// without its own handler). The event system looks for the handler on the object the pointer hit, then up
/// its parents, and calls only live components.
class IPointerDownHandler {
  public:
    /// Handlers are components, owned by their objects.
    virtual ~IPointerDownHandler() = default;
    /// Called by the event system while it routes pointer events: in the frame's PreUpdate phase
    /// (before Update), or at once for the automation console's click/press/release.
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

}  // namespace pb
