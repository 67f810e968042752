#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"

namespace pb {

/// Outcome of JsonRecord::Read.
struct JsonReadResult {
    bool parsed = false;  ///< false when the text is not one JSON object (record untouched)
    std::string error;    ///< why it did not parse
    std::vector<std::string> fieldProblems;  ///< members skipped for a wrong type or range
};

/// JSON text of plain reflected records (the save record and the like).
class JsonRecord {
  public:
    /// One JSON object, no whitespace, fields in declaration order; floats in the shortest text
    /// that reads back to the same 32-bit value (5.5, 0.24); strings UTF-8 with JSON escapes.
    template <class T>
    static std::string Write(const T& record) {
        return WriteType(TypeInfoOf<T>(), &record);
    }
    /// Tolerant read: members matched by name in any order, unknown members ignored, missing
    /// members keep their current value; a member of the wrong type or an int outside 32 bits
    /// leaves the field unchanged and is named in fieldProblems.
    template <class T>
    static JsonReadResult Read(std::string_view text, T& record) {
        return ReadType(TypeInfoOf<T>(), text, &record);
    }

    static std::string WriteType(const TypeInfo& type, const void* record);
    static JsonReadResult ReadType(const TypeInfo& type, std::string_view text, void* record);
};

}  // namespace pb
