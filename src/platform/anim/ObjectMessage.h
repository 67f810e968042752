#pragma once
#include <string>
#include <vector>

#include "platform/core/TypeInfo.h"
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
    /// one: `argument` (std::monostate for none) is passed when it fits the parameter as any
    /// reflected call's argument must (see ValueFits: an int fits int, float and double, a float
    /// fits float and double, and int when it holds a whole number, text fits text), and an int
    /// also fits a bool parameter (0 is false); no argument passes the parameter's zero value. A
    /// component whose method does not fit is skipped and the reason written to `problem`.
    /// Returns how many methods were called.
    static int Send(GameObject& target, const std::string& method, const Value& argument,
                    std::string* problem = nullptr);
    /// What Send would skip on `target` for not fitting, one problem per component, calling
    /// nothing: for checking files that name events.
    static std::vector<std::string> Check(const GameObject& target, const std::string& method,
                                          const Value& argument);

  private:
    /// The argument list an event passes to `m` of the type registered as `typeName`; false (and
    /// why in `problem`) when the event does not fit it.
    static bool Arguments(const std::string& typeName, const MethodInfo& m, const Value& argument,
                          std::vector<Value>& args, std::string* problem);
};

}  // namespace pb
