/*
 * Folds each visited object's path, tag, layer, active flag, world pose and reflected component
 * fields into one FNV-1a hash, in the engine's visiting order.
 */
#include "support/StateHash.h"

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldJson.h"

namespace pb::test {

namespace {
void Mix(std::uint64_t& h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;  // FNV-1a
    }
    // An end marker that UTF-8 text cannot contain keeps "ab", "c" from hashing like "a", "bc".
    h ^= 0xff;
    h *= 1099511628211ull;
}
}  // namespace

std::uint64_t StateHash(const Engine& engine) {
    std::uint64_t h = 14695981039346656037ull;
    engine.ForEachObject([&](GameObject& go) {
        Mix(h,
            go.Path() + "|" + go.tag + "|" + std::to_string(go.layer) + "|" + (go.activeSelf() ? "1" : "0"));
        Vector3 p = go.transform().position();
        Quaternion q = go.transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            Mix(h, FieldJson::FloatText(f));
        for (auto& c : go.components()) {
            const ComponentType* type = ComponentRegistry::Find(typeid(*c));
            // Without a registered type there are no reflected fields to write.
            if (!type) continue;
            Mix(h, type->name + FieldJson::WriteObject(*type->info, c.get()).dump());
        }
        return true;
    });
    return h;
}

}  // namespace pb::test
