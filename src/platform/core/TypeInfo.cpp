/*
 * Checks dynamically typed arguments against the parameter kinds of reflected methods, words the
 * message when they do not fit, and finds fields and methods by name. A Value's alternative is
 * first translated to a FieldKind through a table; both the fitting rules and the messages build
 * on that translation.
 */
#include "platform/core/TypeInfo.h"

#include <cmath>
#include <iterator>
#include <variant>

namespace pb {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Vector2:
            return "vector2";
        case FieldKind::Vector3:
            return "vector3";
        case FieldKind::Vector4:
            return "vector4";
        case FieldKind::Quaternion:
            return "quaternion";
        case FieldKind::Color:
            return "color";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Asset:
            return "asset name";
        case FieldKind::Struct:
            return "object";
        case FieldKind::List:
            return "list";
    }
    // Reached only by a number outside the enum. The switch has no default, so compilers can warn
    // when a new kind lacks a name.
    return "?";
}

namespace {
/// The kind of field a Value's alternative corresponds to, in the order of Value's alternatives
/// (the first, std::monostate, is none: see HeldKind).
constexpr FieldKind kValueKinds[] = {FieldKind::Bool,    FieldKind::Bool,     FieldKind::Int,
                                     FieldKind::Float,   FieldKind::Double,   FieldKind::String,
                                     FieldKind::Vector2, FieldKind::Vector3,  FieldKind::Quaternion,
                                     FieldKind::Color,   FieldKind::ObjectRef};
// The table is indexed by Value::index(), so a float, at index 3, finds Float. This checks the
// length only: a new alternative must also go into the table at the same position.
static_assert(std::size(kValueKinds) == std::variant_size_v<Value>, "one kind per Value alternative");

/// The kind `value` holds; false when it holds nothing.
bool HeldKind(const Value& value, FieldKind& kind) {
    // Entry 0 of the table is just a filler, so an empty value must stop here or it would pass as
    // a bool. `kind` is left unset.
    if (std::holds_alternative<std::monostate>(value)) return false;
    kind = kValueKinds[value.index()];
    return true;
}
}  // namespace

const char* ValueKindName(const Value& value) {
    FieldKind kind;
    return HeldKind(value, kind) ? FieldKindName(kind) : "nothing";
}

bool ValueFits(FieldKind kind, const Value& value) {
    FieldKind given;
    if (!HeldKind(value, given)) return false;
    if (given == kind) return true;
    switch (kind) {
        case FieldKind::Int:
            // 3.0 fits an int, 3.5 does not. The limit is 2^31, one past the largest int, and is
            // exclusive because a float cannot represent that largest int exactly.
            if (const float* f = std::get_if<float>(&value))
                return std::isfinite(*f) && std::trunc(*f) == *f && std::fabs(*f) < 2147483648.0f;
            return false;
        case FieldKind::Float:
            return given == FieldKind::Int;
        case FieldKind::Double:
            return given == FieldKind::Int || given == FieldKind::Float;
        case FieldKind::ComponentRef:
            return given == FieldKind::ObjectRef;  // an ObjectId carries a component as well
        default:
            // No Value alternative maps to Vector4, Asset, Struct or List, so a method with such a
            // parameter cannot accept its arguments.
            return false;
    }
}

bool MethodInfo::Accepts(const std::vector<Value>& args, std::string* problem) const {
    bool fits = args.size() == params.size();
    for (std::size_t i = 0; fits && i < args.size(); ++i)
        fits = ValueFits(params[i], args[i]);
    if (!fits && problem) {
        // The message lists the kinds of all arguments, not just the first misfit, and also covers
        // a wrong count. On success `problem` is left untouched.
        std::string given = "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            given += std::string(i ? ", " : "") + ValueKindName(args[i]);
        *problem = "takes " + Signature() + ", given " + given + ")";
    }
    return fits;
}

std::string MethodInfo::Signature() const {
    std::string out = "(";
    for (std::size_t i = 0; i < params.size(); ++i)
        out += std::string(i ? ", " : "") + FieldKindName(params[i]);
    return out + ")";
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // Short lists are scanned directly; the hash index is built only from 8 fields up.
    if (fields.size() < 8) {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    // Only a change in the number of fields triggers a rebuild, and the keys are views into the
    // field names. Fields must therefore not be renamed, replaced or moved after the first lookup.
    // With duplicate names emplace keeps the first, as the scan above does.
    if (fieldIndex_.size() != fields.size()) {
        fieldIndex_.clear();
        for (std::size_t i = 0; i < fields.size(); ++i)
            fieldIndex_.emplace(fields[i].name, i);
    }
    auto it = fieldIndex_.find(n);
    return it == fieldIndex_.end() ? nullptr : &fields[it->second];
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

}  // namespace pb
