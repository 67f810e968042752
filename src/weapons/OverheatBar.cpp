/*
 * Runs one pass per frame over a shared heat value: it cools the heat first, then derives the
 * glow, the lock-out, the muzzle colour and the fill's colour from the cooled value. The lock-out
 * is remembered state, not a plain function of the heat, so the later steps read activeP instead
 * of testing a threshold. Start comes first because it takes the rate from the save record and the
 * fill's own colour, and ShowFill leaves the colour alone until that has been taken.
 */
#include "weapons/OverheatBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace pb {

float OverheatBar::heat = 0;

namespace {
/// The cool-down a fresh game starts with (heat per second).
constexpr float kBaseHeatRate = 0.24f;

// Six significant digits at most, so 0.24f prints as "0.24" and not as its longer double value; a
// NaN still gives readable text for the warning.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
}  // namespace

void OverheatBar::Fields(Reflect<OverheatBar>& r) {
    r.Field("activeP", &OverheatBar::activeP)
        .Field("FullBar2", &OverheatBar::FullBar2)
        .Field("redBlur", &OverheatBar::redBlur)
        .Field("redBlurParts", &OverheatBar::redBlurParts)
        .Field("redBlurAnimator", &OverheatBar::redBlurAnimator)
        .Field("heatRate", &OverheatBar::heatRate)
        .Field("colorChange", &OverheatBar::colorChange)
        .Field("OHSound", &OverheatBar::OHSound)
        .Field("color", &OverheatBar::color)
        .Field("color2", &OverheatBar::color2)
        .Field("muzRend", &OverheatBar::muzRend)
        .Field("trigHeatSound", &OverheatBar::trigHeatSound)
        .Field("lockColor", &OverheatBar::lockColor)
        .Field("lockFlashColor", &OverheatBar::lockFlashColor)
        .Field("lockFlashHz", &OverheatBar::lockFlashHz)
        .Method("LoadSceneStart", &OverheatBar::LoadSceneStart)
        .Method("UpdateOverheatBar", &OverheatBar::UpdateOverheatBar)
        .Method("GetHeat", &OverheatBar::GetHeat)
        .Method("SetHeat", &OverheatBar::SetHeat);
}

void OverheatBar::Start() {
    LoadSceneStart();
}

void OverheatBar::LoadSceneStart() {
    UpdateOverheatBar();
    // Taken once only: a later call during a lock-out would otherwise store one of the flash reds
    // as the fill's normal colour.
    if (Image* fill = FullBar2.get(); fill && !fillColorTaken_) {
        fillColor_ = fill->color;
        fillColorTaken_ = true;
    }
    // Both colours share the mesh's red, green and blue, so a lock-out changes nothing but the
    // alpha.
    if (MeshRenderer* m = muzRend.get()) {
        const Color c = m->sharedMaterial().color();
        color = Color{c.r, c.g, c.b, 0};
        color2 = Color{c.r, c.g, c.b, 1};
    }
}

void OverheatBar::UpdateOverheatBar() {
    const float rate = sm::Load().ohNew;
    // A rate of zero would never end a lock-out and a negative one would heat the gun by itself.
    // NaN needs the isfinite test, since it compares false with everything.
    if (!std::isfinite(rate) || rate <= 0) {
        Log::Warning("OverheatBar: the save record has no machine-gun cool-down (ohNew " + Number(rate) +
                     "); using " + Number(kBaseHeatRate));
        heatRate = kBaseHeatRate;
        return;
    }
    heatRate = rate;
}

void OverheatBar::Update() {
    heat -= heatRate * Time::deltaTime();
    // Only the displayed fill is capped at 1. The heat keeps any excess, so at 0.24 per second a
    // heat of 1.2 shows a full bar for about 0.83 s before it starts to drop.
    if (Image* fill = FullBar2.get()) fill->fillAmount = std::clamp(heat, 0.0f, 1.0f);
    if (heat <= 0) heat = 0;

    if (heat >= kFlashHeat) {
        if (Animator* a = redBlurAnimator.get()) {
            a->SetEnabled(true);
            a->SetBool("FlashingBool", true);
        }
    } else if (heat >= kGlowHeat) {
        if (Animator* a = redBlurAnimator.get()) {
            a->SetBool("FlashingBool", false);
            a->SetEnabled(false);
        }
        // A heat of 0.5 gives an alpha of 0.2. The animator is switched off just before, so the
        // flashing does not compete with this value.
        colorChange = heat - kGlowHeat;
        SetGlowAlpha(colorChange);
    }

    // Between the two thresholds neither branch runs and activeP keeps its value: a gun heating
    // through 0.5 still fires, one cooling through 0.5 stays locked. From 0.99 down to 0.05 at
    // 0.24 per second takes about 3.9 s.
    if (heat >= kLockHeat) {
        if (MeshRenderer* m = muzRend.get()) m->SetEnabled(false);
        activeP = true;
        if (!trigHeatSound) {
            if (GameObject* s = OHSound.get()) s->SetActive(true);
            trigHeatSound = true;
        }
    } else if (heat <= kReleaseHeat) {
        activeP = false;
        if (GameObject* s = OHSound.get()) s->SetActive(false);
        trigHeatSound = false;
    }

    if (MeshRenderer* m = muzRend.get()) {
        const Color& want = activeP ? color : color2;
        if (m->sharedMaterial().color() != want) m->material().SetColor(want);
    }
    // Comes after the thresholds, so the fill reacts in the same frame in which a lock-out begins
    // or ends.
    ShowFill();
}

void OverheatBar::ShowFill() {
    Image* fill = FullBar2.get();
    if (!fill || !fillColorTaken_) return;
    if (!activeP) {
        // Rewinding here makes each lock-out start at phase 0, on the bright red.
        flashClock_ = 0;
        fill->color = fillColor_;
        return;
    }
    // Starts on the bright red, then alternates every half period.
    const float phase = flashClock_ * lockFlashHz;
    // At 4 flashes per second a cycle lasts 0.25 s: after 0.15 s the phase is 0.6, dark red; after
    // 0.3 s it is 1.2, whose fraction 0.2 is bright again.
    fill->color = (phase - std::floor(phase)) < 0.5f ? lockFlashColor : lockColor;
    flashClock_ += Time::deltaTime();
}

void OverheatBar::SetGlowAlpha(float alpha) {
    if (Image* glow = redBlur.get()) glow->color.a = alpha;
    for (auto& ref : redBlurParts)
        if (Image* part = ref.get()) part->color.a = alpha;
    // The flash pulses the glow through its canvas group (clips drive float fields); once the
    // heat is back in the steady band only the alpha above shows.
    if (Animator* a = redBlurAnimator.get())
        if (auto* group = a->GetComponent<CanvasGroup>()) group->alpha = 1;
}

}  // namespace pb
