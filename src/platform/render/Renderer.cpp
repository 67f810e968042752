/*
 * Gives each renderer its material, copying only on demand. Renderers with equal colours share one
 * constant material from a cache until material() is called, which makes a private copy in own_
 * that takes precedence from then on. ApplyAuthored() runs before either is handed out and carries
 * over changed colour fields.
 */
#include "platform/render/Renderer.h"

#include <array>
#include <map>

#include "platform/render/RenderWorld.h"

namespace pb {

namespace {

/// Materials made from authored colours, shared by every renderer with the same colours.
std::shared_ptr<const Material> AuthoredMaterial(const Color& color, const Color& emission) {
    using Key = std::array<float, 8>;
    // Weak pointers, so the cache keeps no material alive; an expired entry is refilled on the
    // next request for its colours.
    static std::map<Key, std::weak_ptr<const Material>> cache;
    Key key{color.r, color.g, color.b, color.a, emission.r, emission.g, emission.b, emission.a};
    auto& slot = cache[key];
    if (auto live = slot.lock()) return live;
    auto made = std::make_shared<Material>(color);
    if (emission != Color::black) {
        made->SetColor("_EmissionColor", emission);
        made->EnableKeyword("_EMISSION");
    }
    slot = made;
    // Only expired entries go, so the map may stay above 4096; made keeps the new one alive.
    if (cache.size() > 4096) std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
    return made;
}

}  // namespace

Renderer::~Renderer() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void Renderer::ApplyAuthored() const {
    if (applied_ && color == appliedColor_ && emissionColor == appliedEmission_) return;
    if (own_) {
        // Each entry is written only if its field changed, so other edits to the private copy
        // survive.
        if (!applied_ || color != appliedColor_) own_->SetColor("_Color", color);
        if (!applied_ || emissionColor != appliedEmission_) {
            own_->SetColor("_EmissionColor", emissionColor);
            if (emissionColor != Color::black)
                own_->EnableKeyword("_EMISSION");
            else
                own_->DisableKeyword("_EMISSION");
        }
    } else {
        // Shared materials are not altered in place; the renderer switches to another one.
        shared_ = AuthoredMaterial(color, emissionColor);
    }
    appliedColor_ = color;
    appliedEmission_ = emissionColor;
    applied_ = true;
}

Material& Renderer::material() {
    ApplyAuthored();
    if (!own_) own_ = std::make_unique<Material>(*shared_);
    return *own_;
}

const Material& Renderer::sharedMaterial() const {
    ApplyAuthored();
    return own_ ? *own_ : *shared_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> m) {
    // References obtained from material() end here.
    own_.reset();
    if (!m) {
        // Forces ApplyAuthored past its early return, back to the authored colours.
        applied_ = false;
        ApplyAuthored();
        return;
    }
    shared_ = std::move(m);
    // Records the present colours as applied, so the given material stays until color or
    // emissionColor changes.
    appliedColor_ = color;
    appliedEmission_ = emissionColor;
    applied_ = true;
}

bool Renderer::LocalBounds(Vector3& min, Vector3& max) const {
    min = max = Vector3::zero;
    return false;
}

void Renderer::OnEnable() {
    if (RenderWorld* w = RenderWorld::Current()) w->Add(this);
}

void Renderer::OnDisable() {
    if (renderEntry_.world) renderEntry_.world->Remove(this);
}

void Renderer::Fields(Reflect<Renderer>& r) {
    r.Field("color", &Renderer::color)
        .Field("emissionColor", &Renderer::emissionColor)
        .Field("castShadows", &Renderer::castShadows);
}

}  // namespace pb
