#include "platform/core/ComponentRegistry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <map>
#include <set>

#include "platform/core/Log.h"

namespace pb {

namespace {
struct Registry {
    std::deque<ComponentType> types;  // deque: pointers stay valid as types are added
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
    std::set<std::string, std::less<>> overridden;  // names a test has taken for a stand-in
};
Registry& Get() {
    static Registry r;
    return r;
}

/// The C++ name of a type as written in code ("pb::Target"), for messages.
std::string Readable(const std::type_index& type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : type.name();
    std::free(text);
    return out;
}

/// Points the by-type lookup of `type` at another entry that holds it, or drops it when none does.
void Repoint(Registry& r, const std::type_index& type) {
    r.byType.erase(type);
    for (ComponentType& t : r.types)
        if (t.type == type && r.byName.count(t.name) && r.byName[t.name] == &t) {
            r.byType.emplace(type, &t);
            return;
        }
}
}  // namespace

bool ComponentRegistry::AddType(ComponentType type, bool override) {
    Registry& r = Get();
    // The reflected shape is built before the type has a name; give it the registered one for messages.
    auto nameShape = [](const ComponentType& t) {
        if (t.info && t.info->name.empty()) const_cast<TypeInfo*>(t.info)->name = t.name;
    };
    if (auto it = r.byName.find(type.name); it != r.byName.end()) {
        ComponentType* held = it->second;
        if (held->type == type.type) {
            if (override) r.overridden.insert(type.name);
            return true;
        }
        if (!override) {
            if (r.overridden.count(type.name)) return true;
            Log::Error("component registry: \"" + type.name + "\" is already registered for " +
                       Readable(held->type) + "; " + Readable(type.type) +
                       " cannot take it (give one of them another name)");
            return false;
        }
        // A test's stand-in takes the name over; the entry keeps its address (components point at its name).
        const std::type_index old = held->type;
        *held = std::move(type);
        r.overridden.insert(held->name);
        Repoint(r, old);
        r.byType.emplace(held->type, held);
        nameShape(*held);
        return true;
    }
    r.types.push_back(std::move(type));
    ComponentType* t = &r.types.back();
    if (override) r.overridden.insert(t->name);
    r.byName[t->name] = t;
    r.byType.emplace(t->type, t);
    nameShape(*t);
    return true;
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
