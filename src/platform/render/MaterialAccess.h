#pragma once
#include <string>
#include <string_view>

namespace pb {

class Component;
class GameObject;
class Material;

/// How clips and videos reach the material of a renderer-like component by its registered name,
/// without knowing its C++ type. The module that owns such a component registers, once at start-up,
/// a function that returns the component's own material (the render module does this for its
/// renderers in RegisterRenderComponents):
///
///     MaterialAccess::Register("Renderer", [](Component& c) -> Material* {
///         return &static_cast<Renderer&>(c).material();
///     });
///
/// The function is only ever called with a component that GameObject::GetComponentByName found
/// under that registered name (that type or one derived from it), so the cast is safe. Tracks and
/// video steps name the type in "component" ("Renderer" unless they say otherwise). Register
/// from the main thread, before any clip that animates material colours plays.
class MaterialAccess {
  public:
    /// Returns the component's own (per-object) material; it belongs to the component and lives
    /// as long as it does.
    using Getter = Material* (*)(Component& component);

    /// Makes material colours of components registered as `componentType` animatable. A second
    /// registration of the same type replaces the first.
    static void Register(const std::string& componentType, Getter getter);
    /// The getter registered for `componentType`; nullptr when none is.
    static Getter Find(std::string_view componentType);
    /// The material of the first `componentType` component on `object`; nullptr when the object
    /// has none or no getter is registered for that type.
    static Material* Of(GameObject& object, std::string_view componentType);
};

}  // namespace pb
