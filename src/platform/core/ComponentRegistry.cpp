#include "platform/core/ComponentRegistry.h"

#include <deque>
#include <map>

namespace pb {

namespace {
struct Registry {
    std::deque<ComponentType> types;  // deque: pointers stay valid as types are added
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};
Registry& Get() {
    static Registry r;
    return r;
}
}  // namespace

void ComponentRegistry::AddType(ComponentType type) {
    Registry& r = Get();
    if (r.byName.count(type.name)) return;
    r.types.push_back(std::move(type));
    ComponentType* t = &r.types.back();
    // The reflected shape is built before the type has a name; give it the registered one for messages.
    if (t->info && t->info->name.empty()) const_cast<TypeInfo*>(t->info)->name = t->name;
    r.byName[t->name] = t;
    r.byType.emplace(t->type, t);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Registry& r = Get();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
    Registry& r = Get();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

const std::string* ComponentRegistry::NameOf(const std::type_info& type) {
    const ComponentType* t = Find(type);
    return t ? &t->name : nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& t : Get().types)
        out.push_back(&t);
    return out;
}

}  // namespace pb
