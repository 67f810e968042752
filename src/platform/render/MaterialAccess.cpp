/*
 * Maps component type names to functions that return their material, so callers can reach it
 * without knowing the C++ type.
 */
#include "platform/render/MaterialAccess.h"

#include <map>

#include "platform/core/GameObject.h"

namespace pb {

namespace {
// Built on first call, so registration does not depend on static initialisation order; std::less<>
// lets Find search by string_view without making a std::string.
std::map<std::string, MaterialAccess::Getter, std::less<>>& Getters() {
    static std::map<std::string, MaterialAccess::Getter, std::less<>> getters;
    return getters;
}
}  // namespace

void MaterialAccess::Register(const std::string& componentType, Getter getter) {
    if (getter) Getters()[componentType] = getter;
}

MaterialAccess::Getter MaterialAccess::Find(std::string_view componentType) {
    auto& getters = Getters();
    auto it = getters.find(componentType);
    return it == getters.end() ? nullptr : it->second;
}

Material* MaterialAccess::Of(GameObject& object, std::string_view componentType) {
    Getter getter = Find(componentType);
    if (!getter) return nullptr;
    Component* c = object.GetComponentByName(componentType);
    return c ? getter(*c) : nullptr;
}

}  // namespace pb
