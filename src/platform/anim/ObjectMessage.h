#pragma once
#include <string>

#include "platform/core/Value.h"

namespace pb {

class GameObject;

/// Calls a reflected method by name on the components of one object: how clip events and the
/// video player's end event reach game code (a death clip's event calling the method that pays
/// out coins, say). Only registered component types are reached, since only they have a
/// reflected method list.
class ObjectMessage {
  public:
    /// Calls `method` on every component of `target` (enabled or not, in component order) whose
    /// registered type has a reflected method of that name. The method may take no parameter or
    /// one: `argument` (std::monostate for none) is passed when it fits the parameter (an int
    /// fits int, float and bool parameters, a float fits float and int, text fits text; no
    /// argument passes the parameter's zero value). A component whose method does not fit is
    /// skipped and the reason written to `problem`. Returns how many methods were called.
    static int Send(GameObject& target, const std::string& method, const Value& argument,
                    std::string* problem = nullptr);
};

}  // namespace pb
