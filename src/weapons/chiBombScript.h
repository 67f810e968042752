#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "weapons/BombButton.h"

namespace pb {

class AudioSource;
class chiBombExplodeScript;

/// The chicken-bomb button of the weapon HUD (the stock is the save record's "chiLvl", at most 3;
/// the meter and the press are BombButton's). A bomb drops the barrel `ChiBarrelObj` from 10
/// metres above the drop point `chiSpawn` with the drop sound; it falls 60 metres a second (a
/// metre per frame at 60 frames a second) and, once at or below the floor (height 0), it is
/// parked 5 metres below the drop point again and the blast `explosion` goes off at the drop
/// point (chiBombExplodeScript). While the barrel is above the floor the meter waits.
///
/// The barrel falls in game time: a paused game holds it in the air.
class chiBombScript : public BombButton {
  public:
    /// Height above the drop point a bomb starts from, and depth below it where the barrel waits.
    static constexpr float kDropHeight = 10.0f;
    static constexpr float kParkDepth = 5.0f;
    /// Fall speed, metres per second of game time.
    static constexpr float kFallSpeed = 60.0f;
    /// The most chicken bombs the stock holds.
    static constexpr int kMaxStock = 3;

    Ref<GameObject> chiSpawn;           ///< the drop point, on the floor in front of the player
    Ref<GameObject> ChiBarrelObj;       ///< the falling barrel
    Ref<GameObject> explosion;          ///< the blast object (switched on at the landing)
    Ref<chiBombExplodeScript> chiEx;    ///< its blast (empty: the one on `explosion`)
    Ref<AudioSource> barrelDropSource;  ///< the drop sound
    bool explodeOnce = false;           ///< a dropped barrel goes off when it lands

    /// An empty meter at 0.8 a second, the barrel parked.
    void Start() override;

    /// The button.
    void ChiBombClicked() { Press(); }
    /// The counter from the record ("2/3").
    void UpdateChiCounterTxt() { RefreshCounter(); }

    static void Fields(Reflect<chiBombScript>& r);

  protected:
    int& Stock(Entries& e) const override;
    int MaxStock() const override { return kMaxStock; }
    /// A drop point and a blast.
    bool CanUse() const override;
    void UseBomb() override;
    bool BeforeCharge() override;

  private:
    void Park();
    void Blast();
};

}  // namespace pb
