/*
 * Runs a bomb button's charge meter, stock counter and press. Update raises the charge until
 * chargeReady is set, and Press spends it. Derived classes supply the stock, its maximum and the
 * bomb's effect through virtual methods, while the count shown is refreshed from the save record.
 */
#include "weapons/BombButton.h"

#include <algorithm>

#include "persist/Entries.h"
#include "persist/sm.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/RoundContext.h"
#include "round/RoundEvents.h"

namespace pb {

int BombButton::StockOf(Entries& e) const {
    return std::max(0, Stock(e));
}

void BombButton::ShowCount(int held) {
    if (Text* t = countText.get()) t->SetText(std::to_string(held) + "/" + std::to_string(MaxStock()));
}

int BombButton::RefreshCounter() {
    Entries e = sm::Load();
    const int held = StockOf(e);
    ShowCount(held);
    return held;
}

void BombButton::Awake() {
    if (RoundEvents* events = RoundContext::events())
        events->playStarted.Listen(*this, [this](bool) { OnEnable(); });
}

void BombButton::OnEnable() {
    RefreshCounter();
}

void BombButton::Update() {
    if (!BeforeCharge()) return;
    // The charge is tested before it is raised, so it can end just above 1: from 0.99, a 0.02 s
    // frame at rate 0.8 gives 1.006. The next frame that gets here then sets chargeReady.
    if (charge <= 1.0f && !chargeReady) {
        charge += chargeRate * Time::deltaTime();
        ShowCharge();
    } else {
        ShowReady();
        chargeReady = true;
    }
}

void BombButton::ShowCharge() {
    if (Image* img = ButtonImg.get()) {
        img->imageType = ImageType::Filled;
        img->fillAmount = std::clamp(charge, 0.0f, 1.0f);
    }
}

void BombButton::ShowReady() {
    if (Image* img = ButtonImg.get()) {
        img->imageType = ImageType::Simple;
        img->fillAmount = 1.0f;
    }
}

void BombButton::Refuse() {
    if (AudioSource* s = click.get()) s->PlayOneShot(refuseSound);
}

void BombButton::Press() {
    Entries e = sm::Load();
    if (chargeReady) {
        if (StockOf(e) == 0) {
            Refuse();
        } else if (!CanUse()) {
            // The warning is logged once per button, but the refusal sounds at each such press.
            if (!warned_)
                Log::Warning(TypeName() + " on " + gameObject()->Path() +
                             ": the scene gives the bomb nothing to go off with; the bomb is kept");
            warned_ = true;
            Refuse();
        } else {
            charge = 0;
            chargeReady = false;
            ShowCharge();
            UseBomb();
            // Stock returns a reference into e, so this changes the record saved below. StockOf is
            // at least 1 here, so the result cannot go negative.
            Stock(e) = StockOf(e) - 1;
            ShowCount(Stock(e));
        }
    }
    sm::Save(e);
}

}  // namespace pb
