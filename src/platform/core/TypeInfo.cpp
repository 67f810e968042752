#include "platform/core/TypeInfo.h"

#include <cmath>
#include <type_traits>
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
    return "?";
}

const char* ValueKindName(const Value& value) {
    return std::visit(
        [](const auto& v) -> const char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "nothing";
            else if constexpr (std::is_same_v<T, bool>)
                return FieldKindName(FieldKind::Bool);
            else if constexpr (std::is_same_v<T, int>)
                return FieldKindName(FieldKind::Int);
            else if constexpr (std::is_same_v<T, float>)
                return FieldKindName(FieldKind::Float);
            else if constexpr (std::is_same_v<T, double>)
                return FieldKindName(FieldKind::Double);
            else if constexpr (std::is_same_v<T, std::string>)
                return FieldKindName(FieldKind::String);
            else if constexpr (std::is_same_v<T, Vector2>)
                return FieldKindName(FieldKind::Vector2);
            else if constexpr (std::is_same_v<T, Vector3>)
                return FieldKindName(FieldKind::Vector3);
            else if constexpr (std::is_same_v<T, Quaternion>)
                return FieldKindName(FieldKind::Quaternion);
            else if constexpr (std::is_same_v<T, Color>)
                return FieldKindName(FieldKind::Color);
            else
                return FieldKindName(FieldKind::ObjectRef);
        },
        value);
}

bool ValueFits(FieldKind kind, const Value& value) {
    switch (kind) {
        case FieldKind::Bool:
            return std::holds_alternative<bool>(value);
        case FieldKind::Int:
            if (const float* f = std::get_if<float>(&value))
                return std::isfinite(*f) && std::trunc(*f) == *f && std::fabs(*f) < 2147483648.0f;
            return std::holds_alternative<int>(value);
        case FieldKind::Float:
            return std::holds_alternative<float>(value) || std::holds_alternative<int>(value);
        case FieldKind::Double:
            return std::holds_alternative<double>(value) || std::holds_alternative<float>(value) ||
                   std::holds_alternative<int>(value);
        case FieldKind::String:
            return std::holds_alternative<std::string>(value);
        case FieldKind::Vector2:
            return std::holds_alternative<Vector2>(value);
        case FieldKind::Vector3:
            return std::holds_alternative<Vector3>(value);
        case FieldKind::Quaternion:
            return std::holds_alternative<Quaternion>(value);
        case FieldKind::Color:
            return std::holds_alternative<Color>(value);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return std::holds_alternative<ObjectId>(value);
        default:
            return false;  // no Value carries the other kinds
    }
}

bool MethodInfo::Accepts(const std::vector<Value>& args, std::string* problem) const {
    bool fits = args.size() == params.size();
    for (std::size_t i = 0; fits && i < args.size(); ++i)
        fits = ValueFits(params[i], args[i]);
    if (!fits && problem) {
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
    if (fields.size() < 8) {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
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
