/*
 * Turns a component pointer and a member name into a method call, a field address or a list edit,
 * using the type information kept in the component registry. Calls and field lookups share one
 * path: InfoOf gives the type information, the member is looked up in it by name, and a miss goes
 * to WarnOnce before the caller gets false or nullptr. A null component returns before that path
 * starts and is not logged.
 */
#include "platform/core/ReflectedCall.h"

#include <set>
#include <string>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace pb {

void ReflectedCall::WarnOnce(const std::string& key, const std::string& message, Log::Level level) {
    // Lasts for the whole run. The suffixes "/args", "/kind" and "/list" in the keys keep
    // different misses on one member from silencing each other.
    static std::set<std::string> warned;
    if (warned.insert(key).second) Log::Write(level, message);
}

const TypeInfo* ReflectedCall::InfoOf(Component& c) {
    // The dynamic type is tried first; the name is the fallback for a component whose C++ type is
    // not registered itself.
    const ComponentType* type = ComponentRegistry::Find(typeid(c));
    if (!type && !c.TypeName().empty()) type = ComponentRegistry::Find(c.TypeName());
    return type ? type->info : nullptr;
}

Component* ReflectedCall::Find(GameObject* go, std::string_view typeName) {
    return go ? go->GetComponentByName(typeName) : nullptr;
}

Component* ReflectedCall::FindInParents(GameObject* go, std::string_view typeName) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (Component* c = t->gameObject().GetComponentByName(typeName)) return c;
    return nullptr;
}

bool ReflectedCall::Call(Component* c, std::string_view method, const std::vector<Value>& args) {
    if (!c) return false;
    const TypeInfo* info = InfoOf(*c);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    const std::string who =
        (info ? info->name : std::string("an unregistered component")) + "." + std::string(method);
    if (!m) {
        WarnOnce(who, "reflected call: " + who + " is not a callable method; the call is skipped");
        return false;
    }
    if (std::string problem; !m->Accepts(args, &problem)) {
        WarnOnce(who + "/args", "reflected call: " + who + " " + problem + "; the call is skipped",
                 Log::Level::Error);
        return false;
    }
    m->invoke(c, args);
    return true;
}

void* ReflectedCall::Field(Component* c, std::string_view name, FieldKind kind) {
    if (!c) return nullptr;
    const TypeInfo* info = InfoOf(*c);
    const FieldInfo* f = info ? info->FindField(name) : nullptr;
    const std::string who =
        (info ? info->name : std::string("an unregistered component")) + "." + std::string(name);
    if (!f) {
        WarnOnce(who, "reflected call: " + who + " is not a reflected field; it is left alone");
        return nullptr;
    }
    // The kind must match before the address is handed out, because FloatField and BoolField cast
    // it without another test.
    if (f->kind != kind) {
        WarnOnce(who + "/kind", "reflected call: " + who + " holds " + FieldKindName(f->kind) + ", not " +
                                    FieldKindName(kind) + "; it is left alone");
        return nullptr;
    }
    return f->address(c);
}

const FieldInfo* ReflectedCall::ListField(Component* c, std::string_view name) {
    if (!c) return nullptr;
    const TypeInfo* info = InfoOf(*c);
    const FieldInfo* f = info ? info->FindField(name) : nullptr;
    const std::string who =
        (info ? info->name : std::string("an unregistered component")) + "." + std::string(name);
    // Both list editors cast the elements to Ref<GameObject>, so no other list may pass.
    if (!f || f->kind != FieldKind::List || !f->element || f->element->kind != FieldKind::ObjectRef) {
        WarnOnce(who + "/list",
                 "reflected call: " + who + " is not a reflected list of objects; it is left alone");
        return nullptr;
    }
    return f;
}

bool ReflectedCall::AddToObjectList(Component* c, std::string_view name, GameObject* go) {
    const FieldInfo* f = ListField(c, name);
    if (!f || !go) return false;
    void* list = f->address(c);
    const std::size_t n = f->listSize(list);
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<Ref<GameObject>*>(f->listAt(list, i))->get() == go) return true;
    // Resizing may move the elements, so the address of the new slot is asked for afterwards.
    f->listResize(list, n + 1);
    *static_cast<Ref<GameObject>*>(f->listAt(list, n)) = Ref<GameObject>(go);
    return true;
}

bool ReflectedCall::RemoveFromObjectList(Component* c, std::string_view name, GameObject* go) {
    const FieldInfo* f = ListField(c, name);
    if (!f) return false;
    void* list = f->address(c);
    std::size_t n = f->listSize(list);
    // Kept entries move down in one pass and stay in order: removing A from A, B, A, C puts B and
    // C in front, kept ends at 2 and the resize cuts the tail.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto* entry = static_cast<Ref<GameObject>*>(f->listAt(list, i));
        if (go && entry->get() == go) continue;
        if (kept != i) *static_cast<Ref<GameObject>*>(f->listAt(list, kept)) = *entry;
        ++kept;
    }
    f->listResize(list, kept);
    // True means the list was reached, even if nothing matched or `go` is null.
    return true;
}

}  // namespace pb
