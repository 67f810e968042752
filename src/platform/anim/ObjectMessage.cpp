/*
 * Calls a reflected method by name on the components of one object, passing at most one argument.
 * Send and Check both find a component's method list through its runtime type and leave the fit of
 * the argument to Arguments, so a dry check judges by the same rule as a real call.
 */
#include "platform/anim/ObjectMessage.h"

#include <typeinfo>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace pb {

bool ObjectMessage::Arguments(const std::string& typeName, const MethodInfo& m, const Value& argument,
                              std::vector<Value>& args, std::string* problem) {
    args.clear();
    if (m.params.size() > 1) {
        if (problem)
            *problem = typeName + "." + m.name + " takes " + std::to_string(m.params.size()) +
                       " arguments; an event passes at most one";
        return false;
    }
    // A method without parameters takes any event: the argument is dropped and no problem is
    // reported.
    if (m.params.empty()) return true;
    Value arg = argument;
    // An event carries no flag of its own: a whole number stands for one. No argument passes the
    // parameter's zero value.
    if (m.params[0] == FieldKind::Bool && std::holds_alternative<int>(arg)) arg = std::get<int>(arg) != 0;
    // No argument skips the fit test but is still pushed below, so a one-parameter method gets a
    // list of one entry.
    if (!std::holds_alternative<std::monostate>(arg) && !m.Accepts({arg})) {
        if (problem)
            *problem = typeName + "." + m.name + " takes " + FieldKindName(m.params[0]) +
                       ", which the event's argument (" + ValueKindName(arg) + ") does not fit";
        return false;
    }
    args.push_back(std::move(arg));
    return true;
}

int ObjectMessage::Send(GameObject& target, const std::string& method, const Value& argument,
                        std::string* problem) {
    // The method may add or remove components; walk a checked snapshot.
    std::vector<Ref<Component>> components;
    // A component destroyed by an earlier call reads as null in the loop below and is passed over;
    // one added meanwhile is not called.
    for (auto& c : target.components())
        components.emplace_back(c.get());
    int called = 0;
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c) continue;
        const ComponentType* type = ComponentRegistry::Find(typeid(*c));
        if (!type || !type->info) continue;
        const MethodInfo* m = type->info->FindMethod(method);
        if (!m) continue;
        std::vector<Value> args;
        // A misfit does not end the walk. With several misfits `problem` holds the last reason,
        // and a later success does not clear it.
        if (!Arguments(type->name, *m, argument, args, problem)) continue;
        m->invoke(c, args);
        ++called;
    }
    return called;
}

std::vector<std::string> ObjectMessage::Check(const GameObject& target, const std::string& method,
                                              const Value& argument) {
    std::vector<std::string> problems;
    for (auto& c : target.components()) {
        const ComponentType* type = ComponentRegistry::Find(typeid(*c));
        const MethodInfo* m = type && type->info ? type->info->FindMethod(method) : nullptr;
        std::vector<Value> args;
        if (std::string problem; m && !Arguments(type->name, *m, argument, args, &problem))
            problems.push_back(problem);
    }
    return problems;
}

}  // namespace pb
