#pragma once
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace pb {

/// A screen that offers a rewarded video and must learn when none can be shown (the end-of-round
/// screen's coin reward and skip-level button). The screen makes itself the scene's offer when it
/// opens; the ad controller, which sits in a sibling folder and plays the videos, tells it here.
class RewardOffer {
  public:
    virtual ~RewardOffer() = default;

    /// No video of reward `kind` can be shown now: nothing is paid, the offer stays.
    virtual void RewardUnavailable(int kind) = 0;

    /// The offer on screen now; nullptr when none, or once the object that made it is gone.
    static RewardOffer* Current() { return owner_ ? current_ : nullptr; }
    /// Makes `offer` the one the ad controller answers, for as long as `owner` lives.
    static void SetCurrent(RewardOffer* offer, Object& owner) {
        current_ = offer;
        owner_ = Ref<Object>(&owner);
    }
    /// Withdraws `offer` if it is the current one (its screen closes or goes away).
    static void Withdraw(const RewardOffer* offer) {
        if (current_ != offer) return;
        current_ = nullptr;
        owner_ = Ref<Object>();
    }

  private:
    inline static RewardOffer* current_ = nullptr;
    inline static Ref<Object> owner_;
};

}  // namespace pb
