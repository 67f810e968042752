#include "platform/core/TypeInfo.h"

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
