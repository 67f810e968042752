#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace pb {

class Component;

/// A component type the scene loader and the console can make and reach by name.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* info = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
};

/// Every component type known by name. Types are registered once at start-up, from one list
/// per source folder (RegisterPlatformComponents, RegisterRoundComponents …).
class ComponentRegistry {
  public:
    /// Registers T under `name` (its reflected fields come from T's Fields). Registering T under
    /// its own name again (a register-all list run twice) is harmless and returns true. A name
    /// already taken by another C++ type is a programming error: the first type keeps the name,
    /// an error naming both types is logged and the result is false. A name a test has overridden
    /// (see Override) stays with the override: registering it is accepted and changes nothing.
    template <class T>
    static bool Add(std::string name) {
        return AddType(Make<T>(std::move(name)), false);
    }

    /// For tests only: makes `name` mean the stand-in T from now on, whether the game registered
    /// the name before this call or registers it afterwards, so no test depends on which
    /// registration runs first. The type that held the name is no longer found by its C++ type
    /// under it. Overriding again with the same T is harmless; the last override wins.
    template <class T>
    static void Override(std::string name) {
        AddType(Make<T>(std::move(name)), true);
    }

    static const ComponentType* Find(std::string_view name);
    /// The registered type of exactly this C++ type; nullptr if unregistered.
    static const ComponentType* Find(const std::type_info& type);
    /// The registered name of exactly this C++ type (stable pointer), or nullptr.
    static const std::string* NameOf(const std::type_info& type);
    static std::vector<const ComponentType*> All();

  private:
    template <class T>
    static ComponentType Make(std::string name) {
        ComponentType t;
        t.name = std::move(name);
        t.type = std::type_index(typeid(T));
        t.info = &TypeInfoOf<T>();
        t.create = [] {
            auto c = std::make_unique<T>();
            c->hasFrameHooks = OverridesFrameHooks<T>();
            return std::unique_ptr<Component>(std::move(c));
        };
        t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return t;
    }
    static bool AddType(ComponentType type, bool override);
};

}  // namespace pb
