#include "platform/anim/ObjectMessage.h"

#include <typeinfo>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace pb {

namespace {

/// Whether `argument` can be handed to a parameter of `kind`.
bool Fits(FieldKind kind, const Value& argument) {
    if (std::holds_alternative<std::monostate>(argument)) return true;
    const bool number = std::holds_alternative<int>(argument) || std::holds_alternative<float>(argument);
    switch (kind) {
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Double:
            return number;
        case FieldKind::Bool:
            return std::holds_alternative<int>(argument) || std::holds_alternative<bool>(argument);
        case FieldKind::String:
            return std::holds_alternative<std::string>(argument);
        default:
            return false;
    }
}

}  // namespace

int ObjectMessage::Send(GameObject& target, const std::string& method, const Value& argument,
                        std::string* problem) {
    // The method may add or remove components; walk a checked snapshot.
    std::vector<Ref<Component>> components;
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
        if (m->params.size() > 1) {
            if (problem)
                *problem = type->name + "." + method + " takes " + std::to_string(m->params.size()) +
                           " arguments; an event passes at most one";
            continue;
        }
        std::vector<Value> args;
        if (m->params.size() == 1) {
            if (!Fits(m->params[0], argument)) {
                if (problem)
                    *problem = type->name + "." + method + " takes " + FieldKindName(m->params[0]) +
                               ", which the event's argument does not fit";
                continue;
            }
            Value arg = argument;
            // Numbers convert inside the reflected call; only a whole number for a flag needs help.
            if (m->params[0] == FieldKind::Bool && std::holds_alternative<int>(arg))
                arg = std::get<int>(arg) != 0;
            args.push_back(std::move(arg));
        }
        m->invoke(c, args);
        ++called;
    }
    return called;
}

}  // namespace pb
