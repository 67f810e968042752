#pragma once
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "weapons/BombButton.h"

namespace pb {

class AudioSource;

/// The freeze-bomb button of the weapon HUD (the stock is the save record's "freLvl", at most 4;
/// the meter and the press are BombButton's). A bomb plays the freeze sound and makes a copy of
/// the frost wave `frostWave` where `frostOrigin` (the player's camera) stands, turned as it is;
/// the wave (frostBombPartParentScript) does the rest. Each counter refresh writes
/// "fre is <stock>" to the log.
class freezeBombScript : public BombButton {
  public:
    /// The most freeze bombs the stock holds.
    static constexpr int kMaxStock = 4;

    Ref<AudioSource> freezeSoundSource;  ///< the freeze sound
    AssetRef<Template> frostWave;        ///< the frost wave's template
    Ref<GameObject> frostOrigin;         ///< where a wave starts, and its heading (empty: this object)
    Ref<GameObject> lastWave;            ///< the wave made last (for testers)

    /// The button.
    void FreBombClicked() { Press(); }
    /// The counter from the record ("3/4"), and the log line.
    void UpdateFreCounterTxt();
    /// The counter (and its log line) whenever the button is shown.
    void OnEnable() override;

    static void Fields(Reflect<freezeBombScript>& r);

  protected:
    int& Stock(Entries& e) const override;
    int MaxStock() const override { return kMaxStock; }
    /// The wave's template.
    bool CanUse() const override { return frostWave.get() != nullptr; }
    void UseBomb() override;
};

}  // namespace pb
