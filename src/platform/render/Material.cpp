/*
 * Looks up material colours by name, with defaults for unset ones, and shows emission only while
 * its keyword is on.
 */
#include "platform/render/Material.h"

namespace pb {

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    if (it != colors_.end()) return it->second;
    return name == "_Color" ? Color::white : Color::black;
}

Color Material::shownEmission() const {
    return IsKeywordEnabled("_EMISSION") ? GetColor("_EmissionColor") : Color::black;
}

}  // namespace pb
