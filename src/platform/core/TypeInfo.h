#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Value.h"

namespace pb {

class Component;
struct TypeInfo;

/// What a reflected field holds.
enum class FieldKind {
    Bool,
    Int,  ///< int, or an enum stored as int
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    ObjectRef,     ///< Ref<GameObject>
    ComponentRef,  ///< Ref<SomeComponent>
    Asset,         ///< AssetRef<SomeAsset>
    Struct,        ///< a nested record with its own Fields
    List,          ///< std::vector of any of these
};

/// Name of a field kind, for messages ("int", "list" …).
const char* FieldKindName(FieldKind kind);
/// Name of the kind a Value holds, in the same words ("int", "string" …; "nothing" for none).
const char* ValueKindName(const Value& value);
/// Whether `value` can be handed to a parameter of `kind` without losing anything: a value of that
/// kind, an int for a float or double, a float for a double, a float holding a whole number for an
/// int, an object id (or the null id) for an object or component reference. Nothing else converts:
/// "nothing" fits no parameter.
bool ValueFits(FieldKind kind, const Value& value);

/// One reflected public field. `address` maps an owner object to the field; for list
/// elements it is not used (ops act on the element pointer directly).
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    std::function<void*(void*)> address;

    const TypeInfo* structType = nullptr;  ///< Struct: the record's fields
    std::shared_ptr<FieldInfo> element;    ///< List: what each element holds
    std::function<std::size_t(const void*)> listSize;
    std::function<void(void*, std::size_t)> listResize;
    std::function<void*(void*, std::size_t)> listAt;

    /// ComponentRef: stores `c` if it has the referenced type; false otherwise.
    std::function<bool(void*, Component*)> assignComponent;
    /// ComponentRef: the component currently referenced (nullptr if none).
    std::function<Component*(const void*)> readComponent;
    /// Asset: resolves a name into the field; false with an error when it cannot.
    std::function<bool(void*, const std::string&, std::string&)> assignAsset;
    /// Asset: the name currently held.
    std::function<std::string(const void*)> assetName;
    std::string assetKind;  ///< Asset: what kind of asset ("Template", "Model" …)

    /// Game code that runs in every level uses this reference (Reflect::Needed): --validate-assets
    /// reports a scene that leaves it empty. Loading does not check it.
    bool needed = false;
    /// The animator triggers game code sets on the component this field holds (Reflect::Triggers):
    /// --validate-assets reports one that nothing on that component reacts to.
    std::vector<std::string> triggers;
};

/// One reflected callable method. Arguments arrive as Values of the listed kinds.
struct MethodInfo {
    std::string name;
    std::vector<FieldKind> params;  ///< the kind of each parameter, in order
    std::function<Value(void*, const std::vector<Value>&)> invoke;

    /// Whether `args` fit the parameters (as many, each ValueFits its parameter). When they do not
    /// and `problem` is given, it says so with both lists: "takes (float, int), given (float, string)".
    bool Accepts(const std::vector<Value>& args, std::string* problem = nullptr) const;
    /// The parameter kinds as "(float, int)", for messages.
    std::string Signature() const;
};

/// The reflected shape of a record or component type: its fields in declaration order and its
/// callable methods. Built once per type (see Reflect) and never changed afterwards.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;

  private:
    mutable std::unordered_map<std::string_view, std::size_t> fieldIndex_;  ///< built on the first lookup
};

}  // namespace pb
