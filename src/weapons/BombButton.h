#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class AudioSource;
class Image;
class Text;
struct Entries;

/// What the two bomb buttons of the weapon HUD share: the stock in the save record, its counter
/// ("2/3"), the charge meter and the press.
///
/// The meter fills at `chargeRate` per second of game time (0.8: 1.25 s from empty to full) and
/// shows on the button image, cut as a filling ring while it charges and whole once the bomb is
/// ready. A press while charging does nothing. A press when ready with no bomb in stock plays
/// the refusal click and keeps the charge; with a bomb it empties the meter, uses the bomb and
/// takes it from the stock. The record is loaded at each press and saved after it.
///
/// A damaged record's negative stock counts as none (no bomb, shown as 0), so it never lets the
/// player use bombs that were not bought; a scene that lacks what the bomb needs refuses the press
/// (with one log line) rather than take a bomb that does nothing.
class BombButton : public Behaviour {
  public:
    /// Charge per second of game time.
    static constexpr float kChargeRate = 0.8f;

    Ref<Text> countText;              ///< the stock followed by "/" and the most the stock holds
    Ref<AudioSource> click;           ///< plays the refusal click
    AssetRef<AudioClip> refuseSound;  ///< the refusal click
    Ref<Image> ButtonImg;             ///< the button image: a filling ring while charging
    float charge = 0;                 ///< 0..1 (a step past 1 makes the bomb ready)
    float chargeRate = kChargeRate;   ///< charge per second of game time
    bool chargeReady = false;         ///< full: a press uses a bomb

    /// Listens for the round's start (PLAY), when the counter shows the stock bought in the shop.
    void Awake() override;
    /// The counter shows the stock whenever the button is shown.
    void OnEnable() override;
    /// The meter (see the class comment).
    void Update() override;

  protected:
    /// The stock this button uses in the record.
    virtual int& Stock(Entries& e) const = 0;
    /// The most the stock holds (the counter's "/3" or "/4").
    virtual int MaxStock() const = 0;
    /// Whether the scene gave the bomb what it needs (the drop point and blast, the wave's
    /// template); without it a press is refused like an empty stock and keeps the bomb.
    virtual bool CanUse() const = 0;
    /// The bomb goes off (its drop, its wave).
    virtual void UseBomb() = 0;
    /// The per-frame step before the meter; false skips the meter this frame.
    virtual bool BeforeCharge() { return true; }

    /// The press (see the class comment).
    void Press();
    /// Sets the counter from the record; returns the stock shown.
    int RefreshCounter();
    /// Stock shown for a record (a negative stock is none).
    int StockOf(Entries& e) const;

  private:
    void Refuse();
    void ShowCount(int held);
    void ShowCharge();
    void ShowReady();

    bool warned_ = false;  ///< the missing scene parts were logged
};

}  // namespace pb
