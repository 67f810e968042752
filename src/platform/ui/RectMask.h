#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

namespace pb {

/// Clips everything below its object to the object's rectangle on screen (its screen bounds): the
/// parts outside are not drawn and take no pointers. A scroll view's viewport clips the same way
/// without one.
class RectMask : public Behaviour {
  public:
    /// Reflection: no fields.
    static void Fields(Reflect<RectMask>&) {}
};

}  // namespace pb
