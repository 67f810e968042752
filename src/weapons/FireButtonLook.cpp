/*
 * Makes the fire button's look follow the gun. Awake stores the built colours, label and scale;
 * LateUpdate then derives the state from the gun and its heat bar and repaints only when it
 * differs from the one last shown. Each repaint starts from the stored values rather than the
 * current ones, so repeated changes don't add up and returning to idle restores the built look.
 */
#include "weapons/FireButtonLook.h"

#include "platform/core/SceneSearch.h"
#include "weapons/Gun.h"
#include "weapons/OverheatBar.h"

namespace pb {

namespace {
/// The same colour without its hue, a little lighter (a dead button).
Color Greyed(const Color& c) {
    // The weights add up to 1, so channels from 0 to 1 give a grey from 0 to 1 and a result from
    // 0.35 to 0.8. Pure red, for example, has grey 0.3 and becomes 0.35 + 0.45 * 0.3 = 0.485.
    // Alpha is kept.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float v = 0.35f + 0.45f * grey;
    return Color{v, v, v, c.a};
}

Color Shaded(const Color& c, float factor) {
    return Color{c.r * factor, c.g * factor, c.b * factor, c.a};
}
}  // namespace

void FireButtonLook::Fields(Reflect<FireButtonLook>& r) {
    r.Field("gun", &FireButtonLook::gun)
        .Field("bar", &FireButtonLook::bar)
        .Field("parts", &FireButtonLook::parts)
        .Field("label", &FireButtonLook::label)
        .Field("pressedScale", &FireButtonLook::pressedScale)
        .Field("pressedShade", &FireButtonLook::pressedShade)
        .Field("overheatText", &FireButtonLook::overheatText)
        .Field("overheatFontSize", &FireButtonLook::overheatFontSize);
}

void FireButtonLook::Awake() {
    partColors_.clear();
    // A missing part still gets an entry, white, so that partColors_ and parts share the same
    // indices.
    for (const Ref<Image>& part : parts)
        partColors_.push_back(part ? part->color : Color::white);
    if (Text* t = label.get()) {
        labelColor_ = t->color;
        labelOutline_ = t->outlineColor;
        labelText_ = t->text;
        labelSize_ = t->fontSize;
    }
    scale_ = transform().localScale();
    remembered_ = true;
}

void FireButtonLook::Start() {
    if (!gun) gun = SceneSearch::First<Gun>();
}

FireButtonState FireButtonLook::State() const {
    const Gun* g = gun.get();
    if (!g) return FireButtonState::Idle;
    const OverheatBar* heat = bar ? bar.get() : g->o.get();
    // Tested before buttonPressed, so a button held during the lock-out shows as overheated, not
    // pressed.
    if (heat && heat->activeP) return FireButtonState::Overheated;
    return g->buttonPressed ? FireButtonState::Pressed : FireButtonState::Idle;
}

void FireButtonLook::LateUpdate() {
    const FireButtonState now = State();
    if (now != shown_) Show(now);
}

void FireButtonLook::Show(FireButtonState state) {
    // Without the values stored by Awake, a repaint would write default colours, an empty label
    // and size 0. shown_ stays unchanged too, so the next LateUpdate tries again.
    if (!remembered_) return;
    shown_ = state;
    // Bounded by both lists, since parts is public and may grow after Awake has stored the
    // colours.
    for (std::size_t i = 0; i < parts.size() && i < partColors_.size(); ++i) {
        Image* part = parts[i].get();
        if (!part) continue;
        const Color& built = partColors_[i];
        part->color = state == FireButtonState::Pressed      ? Shaded(built, pressedShade)
                      : state == FireButtonState::Overheated ? Greyed(built)
                                                             : built;
    }
    if (Text* t = label.get()) {
        const bool hot = state == FireButtonState::Overheated;
        t->text = hot ? overheatText : labelText_;
        t->fontSize = hot ? overheatFontSize : labelSize_;
        t->color = labelColor_;
        t->outlineColor = hot ? Greyed(labelOutline_) : labelOutline_;
    }
    const float s = state == FireButtonState::Pressed ? pressedScale : 1.0f;
    transform().SetLocalScale(scale_ * s);
}

}  // namespace pb
