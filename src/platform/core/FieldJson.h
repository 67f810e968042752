#pragma once
// Engine-internal: JSON conversions of reflected fields. Game code never includes this header.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace pb {

class GameObject;

/// A reference field whose target is a path, resolved after the whole scene or template is built.
struct PendingRef {
    const FieldInfo* field = nullptr;  ///< ObjectRef or ComponentRef
    void* address = nullptr;
    std::string path;
    std::string where;            ///< file and JSON path, for messages
    GameObject* scope = nullptr;  ///< root that relative paths start from
};

/// Reads and writes reflected fields as JSON. Refs are queued (if `refs` is given) rather than
/// resolved; assets are resolved at once.
class FieldJson {
  public:
    /// Sets the field at `address` from `value`. On a type mismatch returns false with `error`
    /// (the field keeps its value).
    static bool Read(const FieldInfo& field, void* address, const nlohmann::json& value, std::string& error,
                     std::vector<PendingRef>* refs, const std::string& where, GameObject* scope);
    /// Sets every member of `object` on a record of `type`. Unknown members are errors when
    /// `strict`, else ignored. Every problem is appended to `errors` as "where.member: message".
    static void ReadObject(const TypeInfo& type, void* record, const nlohmann::json& object, bool strict,
                           std::vector<std::string>& errors, std::vector<PendingRef>* refs,
                           const std::string& where, GameObject* scope,
                           const std::vector<std::string>& skipMembers = {});
    /// The field's value as JSON (floats as the shortest text that reads back the same).
    static nlohmann::json Write(const FieldInfo& field, const void* address);
    static nlohmann::json WriteObject(const TypeInfo& type, const void* record);
    /// Appends `value` as compact JSON text to `out`, with floats written in their shortest form.
    static void AppendCompact(std::string& out, const FieldInfo& field, const void* address);
    /// Appends `text` as a JSON string.
    static void AppendText(std::string& out, const std::string& text);
    /// What a JSON value is, in words for messages ("a whole number", "text" …).
    static std::string KindOf(const nlohmann::json& j);
    /// A float as the shortest decimal text that reads back to the same 32-bit value.
    static std::string FloatText(float f);
    /// A float widened to the double with the same shortest text (0.24f → 0.24).
    static double FloatAsDouble(float f);
    /// Converts a JSON value to a method argument of the given kind; false when it does not fit.
    static bool ToValue(FieldKind kind, const nlohmann::json& j, Value& out);
    static nlohmann::json FromValue(const Value& v);
};

}  // namespace pb
