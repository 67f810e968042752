#pragma once
#include <string>
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/core/Value.h"

namespace pb {

class GameObject;

/// One call a button or slider makes when its event fires, written in scene files:
/// `{"target": "/Game", "method": "MenuController.Play", "argument": "2"}`.
/// `method` is "Component.Method" (a reflected method of that registered component type on the
/// target) or a bare "Method" (the first component on the target that has it);
/// "GameObject.SetActive" switches the target itself on or off. `argument` is the text of the
/// arguments: one value ("3", "0.5", "true", "Shop") or a JSON array for several; empty when the
/// method takes none, or to pass the event's own value (a slider's new value).
/// `objectArgument` is passed to a GameObject parameter, or its component named by `argument`
/// to a component parameter.
struct UiBinding {
    Ref<GameObject> target;          ///< the object whose method runs (a path in scene files)
    std::string method;              ///< "Component.Method", "Method" or "GameObject.SetActive"
    std::string argument;            ///< the arguments as text (see above)
    Ref<GameObject> objectArgument;  ///< an object argument

    /// Reflection: the four fields.
    static void Fields(Reflect<UiBinding>& r);
};

/// Runs `bindings` in order. `eventValue` (may be null) goes to one-parameter methods whose binding
/// has no argument. A binding that cannot run (missing target, unknown method, wrong argument) or
/// whose method throws is logged as "<who>: <list>[i]: problem" and the rest still run.
void InvokeBindings(const std::vector<UiBinding>& bindings, const Value* eventValue, const std::string& who,
                    const char* list);

/// Appends "<list>[i]: problem" to `problems` for each of `bindings` that InvokeBindings could not
/// run (the same checks, calling nothing), given that the event passes `eventValue` (may be null):
/// for checking scene and template files.
void CheckBindings(const std::vector<UiBinding>& bindings, const Value* eventValue, const char* list,
                   std::vector<std::string>& problems);

}  // namespace pb
