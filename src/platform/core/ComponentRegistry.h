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
    /// Registers T under `name` (its reflected fields come from T's Fields). Registering the same
    /// name again replaces nothing and is harmless.
    template <class T>
    static void Add(std::string name) {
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
        AddType(std::move(t));
    }

    static const ComponentType* Find(std::string_view name);
    /// The registered type of exactly this C++ type; nullptr if unregistered.
    static const ComponentType* Find(const std::type_info& type);
    /// The registered name of exactly this C++ type (stable pointer), or nullptr.
    static const std::string* NameOf(const std::type_info& type);
    static std::vector<const ComponentType*> All();

  private:
    static void AddType(ComponentType type);
};

}  // namespace pb
