/*
 * Turns the text of a UI binding into a call on a component of the target object. InvokeBindings
 * and CheckBindings both send each binding through Prepare, which gets the target, has Resolve
 * pick the component and method, and has Arguments convert the text or the event's value into
 * Values for the method's parameters. The outcome is a Plan: InvokeBindings carries it out,
 * CheckBindings drops it, so both judge a binding by the same rules. Failures travel up as text in
 * `error`, and the two public functions put the list name and index in front.
 */
#include "platform/ui/UiBinding.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldJson.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace pb {

// The strings are the keys used in scene files, so changing one breaks files already written,
// while renaming only the C++ member does not.
void UiBinding::Fields(Reflect<UiBinding>& r) {
    r.Field("target", &UiBinding::target)
        .Field("method", &UiBinding::method)
        .Field("argument", &UiBinding::argument)
        .Field("objectArgument", &UiBinding::objectArgument);
}

namespace {

using nlohmann::json;

/// Finds the component and reflected method a binding names; false with `error` when it cannot.
bool Resolve(GameObject& target, const std::string& method, Component*& component, const MethodInfo*& info,
             std::string& error) {
    // Only the first dot splits the name: "A.B.C" means component "A" and method "B.C".
    const auto dot = method.find('.');
    if (dot == std::string::npos) {
        // A bare name goes to the first component, in component order, whose registered type has
        // the method, so reordering components can change which one is called. Unregistered types
        // are skipped.
        for (auto& c : target.components()) {
            const ComponentType* type = ComponentRegistry::Find(typeid(*c));
            if (!type) continue;
            if (const MethodInfo* m = type->info->FindMethod(method)) {
                component = c.get();
                info = m;
                return true;
            }
        }
        error = "no component on " + target.Path() + " has a callable method " + method;
        return false;
    }
    const std::string typeName = method.substr(0, dot), name = method.substr(dot + 1);
    Component* c = target.GetComponentByName(typeName);
    if (!c) {
        error = target.Path() + " has no component " + typeName;
        return false;
    }
    // The type registered under the written name is tried first; the component's own type is used
    // only when that name is not registered.
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) type = ComponentRegistry::Find(typeid(*c));
    const MethodInfo* m = type ? type->info->FindMethod(name) : nullptr;
    if (!m) {
        error = typeName + " has no callable method " + name;
        return false;
    }
    component = c;
    info = m;
    return true;
}

/// Builds the argument list for `m`; false with `error` when the binding does not fit it.
bool Arguments(const UiBinding& b, const MethodInfo& m, const Value* eventValue, std::vector<Value>& args,
               std::string& error) {
    const std::size_t n = m.params.size();
    // Sized up front because the code below writes args by index. A method without parameters
    // accepts the binding whatever `argument` says.
    args.assign(n, Value{});
    if (n == 0) return true;
    // References are passed as ids, not pointers. For a component parameter `argument` is a
    // component name on the object, not a value to parse.
    auto objectValue = [&](FieldKind kind, Value& out) {
        GameObject* go = b.objectArgument.get();
        if (!go) return false;
        if (kind == FieldKind::ObjectRef) {
            out = go->id();
            return true;
        }
        Component* c = b.argument.empty() ? nullptr : go->GetComponentByName(b.argument);
        if (!c) return false;
        out = c->id();
        return true;
    };
    // `objectArgument` counts only for a method whose single parameter is an object or component;
    // in other cases the text or the event value decides.
    if (n == 1 && (m.params[0] == FieldKind::ObjectRef || m.params[0] == FieldKind::ComponentRef) &&
        b.objectArgument) {
        if (objectValue(m.params[0], args[0])) return true;
        error = "objectArgument " + b.objectArgument->Path() + " has no component \"" + b.argument + "\"";
        return false;
    }
    // The event's value is used only when there is no text and exactly one parameter, and it must
    // already have a kind the method accepts.
    if (b.argument.empty()) {
        if (n == 1 && eventValue) {
            args[0] = *eventValue;
            if (m.Accepts(args)) return true;
            error = std::string("the method takes ") + FieldKindName(m.params[0]) + " and the event gives " +
                    ValueKindName(*eventValue) + " (" + FieldJson::FromValue(*eventValue).dump() + ")";
            return false;
        }
        error = "the method takes " + std::to_string(n) + " argument(s) and the binding gives none";
        return false;
    }
    // With the last argument false, malformed text gives a discarded value instead of throwing.
    json parsed = json::parse(b.argument, nullptr, false);
    std::vector<json> items;
    // For a String parameter the text 3 parses as a number and so stays "3", while a quoted "Shop"
    // loses its quotes. For other kinds the parsed JSON is used, and text that does not parse goes
    // on as a JSON string for ToValue to judge.
    if (n == 1) {
        // Plain words are text: "Shop" needs no quotes.
        if (m.params[0] == FieldKind::String && !(parsed.is_string()))
            items.push_back(json(b.argument));
        else
            items.push_back(parsed.is_discarded() ? json(b.argument) : parsed);
    } else {
        // Here n is at least 2. For two parameters `[1, 2]` fits; `1, 2` does not parse, is not an
        // array and is refused.
        if (!parsed.is_array() || parsed.size() != n) {
            error = "the method takes " + std::to_string(n) + " arguments; write them as a JSON array";
            return false;
        }
        for (auto& item : parsed)
            items.push_back(item);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!FieldJson::ToValue(m.params[i], items[i], args[i])) {
            // Counted from 1 in the message: items[0] is "argument 1".
            error = "argument " + std::to_string(i + 1) + " (" + items[i].dump() + ") should be " +
                    FieldKindName(m.params[i]);
            return false;
        }
    return true;
}

/// What one binding will do when its event fires.
struct Plan {
    // These are raw pointers, so a plan holds only until the next handler runs, which may destroy
    // the objects. Make it just before use.
    GameObject* target = nullptr;
    bool setActive = false;  ///< GameObject.SetActive(active) on the target
    bool active = false;
    // Filled in only when setActive is false.
    Component* component = nullptr;
    const MethodInfo* method = nullptr;
    std::vector<Value> args;
};

/// Works out the call `b` makes with `eventValue`; false with `error` when it cannot be made.
bool Prepare(const UiBinding& b, const Value* eventValue, Plan& plan, std::string& error) {
    plan.target = b.target.get();
    if (!plan.target) {
        error = b.method.empty() ? "the binding is empty" : "the target of " + b.method + " is missing";
        return false;
    }
    // Handled before Resolve, which would otherwise look for a component called "GameObject".
    if (b.method == "GameObject.SetActive") {
        json parsed = json::parse(b.argument, nullptr, false);
        plan.setActive = true;
        if (parsed.is_boolean()) {
            plan.active = parsed.get<bool>();
            return true;
        }
        // Text wins over the event: a bool event value counts only when `argument` is empty.
        if (b.argument.empty() && eventValue && std::holds_alternative<bool>(*eventValue)) {
            plan.active = std::get<bool>(*eventValue);
            return true;
        }
        error = "GameObject.SetActive needs \"true\" or \"false\"";
        return false;
    }
    // The order matters: Arguments dereferences plan.method, which is set only once Resolve has
    // succeeded.
    return Resolve(*plan.target, b.method, plan.component, plan.method, error) &&
           Arguments(b, *plan.method, eventValue, plan.args, error);
}

}  // namespace

void InvokeBindings(const std::vector<UiBinding>& bindings, const Value* eventValue, const std::string& who,
                    const char* list) {
    // A call may change the list it came from (or destroy its owner): run a copy.
    const std::vector<UiBinding> calls = bindings;
    // Each binding is prepared right before it runs, so it is resolved against whatever the
    // earlier calls left behind. Only the list is copied; `eventValue`, `who` and `list` must stay
    // valid until the loop ends.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const UiBinding& b = calls[i];
        auto problem = [&](const std::string& message) {
            Log::Error(who + ": " + list + "[" + std::to_string(i) + "]: " + message);
        };
        Plan plan;
        std::string error;
        if (!Prepare(b, eventValue, plan, error)) {
            problem(error);
            continue;
        }
        if (plan.setActive) {
            plan.target->SetActive(plan.active);
            continue;
        }
        try {
            plan.method->invoke(plan.component, plan.args);
        } catch (const std::exception& e) {
            problem(b.method + " failed: " + e.what());
        }
    }
}

void CheckBindings(const std::vector<UiBinding>& bindings, const Value* eventValue, const char* list,
                   std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        Plan plan;
        std::string error;
        if (!Prepare(bindings[i], eventValue, plan, error))
            problems.push_back(std::string(list) + "[" + std::to_string(i) + "]: " + error);
    }
}

}  // namespace pb
