#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "round/WarningLamps.h"

namespace pb {

class AudioSource;
class GameObject;
class MeshRenderer;
class WaveSpawner;

/// Level scene 6's side lamps, left (1) and right (2): switched on, a lamp waits (2 s, or 0.2 to
/// 0.9 s in fast mode), sounds its alarm and flashes eleven times (the last flash held 0.8 s), then
/// stays lit until it is switched off. The right lamp stays dark for 0.2 s after its alarm starts.
/// Switching a lamp on again starts its sequence over; switching it off ends the sequence, so a lamp
/// put out stays out.
class warningLightScript : public WarningLamps {
  public:
    /// The normal wait before a lamp starts, seconds.
    static constexpr float kNormalDelay = 2.0f;
    /// The fast wait is drawn between these, seconds.
    static constexpr float kFastDelayMin = 0.2f;
    static constexpr float kFastDelayMax = 0.9f;
    /// One half of a flash, seconds.
    static constexpr float kBlink = 0.2f;
    /// The last flash is held this long, seconds.
    static constexpr float kLastHold = 0.8f;
    /// Flashes of a sequence.
    static constexpr int kFlashes = 11;

    Ref<AudioSource> aud1, aud2;           ///< the alarms, left and right
    Ref<GameObject> lightObj1, lightObj2;  ///< the lamps' light objects
    Ref<MeshRenderer> mat1, mat2;          ///< the lamps' glass, whose material glows ("_EMISSION") while lit
    Ref<WaveSpawner> ws;                   ///< the round controller (found at the first frame)

    /// First frame: hands itself to the round controller; both lamps dark.
    void Start() override;

    void ShowLight1(bool onOff, bool fastMode) override;
    void ShowLight2(bool onOff, bool fastMode) override;

    /// Whether lamp 1 or 2 is lit now (the console, tests).
    bool IsLit(int lamp);

    static void Fields(Reflect<warningLightScript>& r);

  private:
    void Show(int lamp, bool onOff, bool fastMode);
    void SetLamp(int lamp, bool lit);
    Sequence LampSequence(int lamp, bool fastMode);

    SequenceHandle running_[2] = {};  ///< each lamp's sequence (stopping a finished one does nothing)
};

}  // namespace pb
