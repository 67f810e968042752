#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/math/Color.h"

namespace pb {

/// Surface look of a renderer: named colours ("_Color" is the base colour, "_EmissionColor" the
/// HDR glow shown while the "_EMISSION" keyword is on), named floats and keywords. A Material is
/// a plain value: renderers hold a shared one from a model or scene, and make their own copy the
/// first time game code asks for `material()`.
class Material {
  public:
    Material() = default;
    explicit Material(const Color& base) { SetColor("_Color", base); }

    void SetColor(const std::string& name, const Color& c) {
        colors_[name] = c;
        ++version_;
    }
    /// The colour, or `fallback` when unset (white for "_Color", black otherwise by default).
    Color GetColor(const std::string& name) const;
    bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
    void SetFloat(const std::string& name, float v) {
        floats_[name] = v;
        ++version_;
    }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    void EnableKeyword(const std::string& k) {
        keywords_.insert(k);
        ++version_;
    }
    void DisableKeyword(const std::string& k) {
        keywords_.erase(k);
        ++version_;
    }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }

    /// Base colour shorthand ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    /// Emission actually shown: "_EmissionColor" while "_EMISSION" is on, else black.
    Color shownEmission() const;

    /// Changes whenever anything is set; renderers use it to batch identical materials.
    unsigned version() const { return version_; }

  private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::set<std::string> keywords_;
    unsigned version_ = 0;
};

}  // namespace pb
