#pragma once
#include "platform/ui/PointerEventData.h"

namespace pb {

/// Implemented by a component (next to Behaviour) to hear that a pointer pressed on this object moved past
/// the drag threshold. The event system looks for the handler on the object the pointer hit, then up its
/// parents, and calls only live components.
class IBeginDragHandler {
  public:
    /// Handlers are components, owned by their objects.
    virtual ~IBeginDragHandler() = default;
    /// Called by the event system while it routes pointer events: in the frame's PreUpdate phase
    /// (before Update), or at once for the automation console's click/press/release.
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

}  // namespace pb
