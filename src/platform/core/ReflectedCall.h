#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Value.h"

namespace pb {

class Component;
class GameObject;

/// Reaches components by their registered name: finds them, calls their reflected methods and reads
/// or writes their reflected fields, so a class that other code reaches this way (a hit target, a
/// lift zone, a big chicken) plugs in by name alone, without its callers including its header. Every
/// miss (no such component, method or field, a field of another kind) is logged as a warning once per
/// type and member and does nothing else; arguments that do not fit the method are logged as an
/// error, also once per type and method.
class ReflectedCall {
  public:
    /// The component on `go` registered as `typeName` (or of a type derived from it); nullptr when
    /// `go` is null or has none.
    static Component* Find(GameObject* go, std::string_view typeName);
    /// The same on `go` or the nearest ancestor that has one.
    static Component* FindInParents(GameObject* go, std::string_view typeName);

    /// Calls the reflected `method` of `c` with `args`; false when `c` is null, has no such method, or
    /// `args` do not fit its parameters (see MethodInfo::Accepts: a wrong count or kind is never
    /// turned into a default value; the error names the type, the method and both kind lists).
    static bool Call(Component* c, std::string_view method, const std::vector<Value>& args);

    /// The address of the reflected field `name` of `c` when it holds a `kind`; nullptr otherwise.
    static void* Field(Component* c, std::string_view name, FieldKind kind);
    /// A float field (nullptr when missing or not a float).
    static float* FloatField(Component* c, std::string_view name) {
        return static_cast<float*>(Field(c, name, FieldKind::Float));
    }
    /// A bool field (nullptr when missing or not a bool).
    static bool* BoolField(Component* c, std::string_view name) {
        return static_cast<bool*>(Field(c, name, FieldKind::Bool));
    }

    /// Appends `go` to the object-list field `name` of `c` unless it is listed already; false when
    /// the field is missing or is no list of object references.
    static bool AddToObjectList(Component* c, std::string_view name, GameObject* go);
    /// Removes every entry equal to `go` from the object-list field `name` of `c`.
    static bool RemoveFromObjectList(Component* c, std::string_view name, GameObject* go);

  private:
    static const TypeInfo* InfoOf(Component& c);
    static const FieldInfo* ListField(Component* c, std::string_view name);
    /// Writes `message` the first time `key` (type and member) misses.
    static void WarnOnce(const std::string& key, const std::string& message,
                         Log::Level level = Log::Level::Warning);
};

}  // namespace pb
