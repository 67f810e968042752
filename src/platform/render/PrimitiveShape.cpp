/*
 * Converts between shape values and their names, using one table for both directions.
 */
#include "platform/render/PrimitiveShape.h"

#include <cctype>
#include <string>

namespace pb {

namespace {
// Indexed by the enum's value, so the order must match PrimitiveShape.
constexpr const char* kNames[kPrimitiveShapeCount] = {"box",      "sphere", "capsule",
                                                      "cylinder", "cone",   "plane"};
}

bool ParsePrimitiveShape(std::string_view name, PrimitiveShape& out) {
    std::string lower(name);
    // std::tolower is undefined for negative values, hence the unsigned char step.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An accepted alias; PrimitiveShapeName still answers "box".
    if (lower == "cube") lower = "box";
    for (int i = 0; i < kPrimitiveShapeCount; ++i)
        if (lower == kNames[i]) {
            out = static_cast<PrimitiveShape>(i);
            return true;
        }
    return false;
}

const char* PrimitiveShapeName(PrimitiveShape shape) {
    int i = static_cast<int>(shape);
    return i >= 0 && i < kPrimitiveShapeCount ? kNames[i] : "?";
}

}  // namespace pb
