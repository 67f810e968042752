#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Sequence.h"

namespace pb {

/// A component that can be switched on and off (`enabled`) and that owns timed sequences.
/// Game classes derive from it.
class Behaviour : public Component {
  public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Switching off runs OnDisable (if it was on); switching on runs OnEnable (and Awake if due).
    /// Sequences keep running while a behaviour is disabled; only deactivation stops them.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    /// Starts a timed sequence owned by this behaviour; its first step runs before this returns.
    /// On an inactive object nothing starts and the handle is empty.
    SequenceHandle StartSequence(Sequence sequence);
    /// Stops one sequence of this behaviour (a finished or unknown one is ignored).
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    /// Number of this behaviour's sequences still running.
    int runningSequences() const;

    /// Calls `fn` once after `delay` seconds of game time. Like a sequence, it is dropped when
    /// the object is deactivated or destroyed.
    void Invoke(std::function<void()> fn, float delay);
    /// Calls `fn` after `delay`, then every `period` seconds of game time. When the period is
    /// shorter than a frame, the calls catch up: every period that has elapsed by the frame's
    /// sequence step is called in that frame, in order (a period ≤ 0 calls once per frame).
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    /// Stops every Invoke / InvokeRepeating of this behaviour.
    void CancelInvoke();
    bool IsInvoking() const { return !invokes_.empty(); }

  protected:
    bool WantsEnabled() const override { return enabled_; }

  private:
    friend class Engine;
    friend class SequenceScheduler;
    Sequence InvokeOnce(std::function<void()> fn, float delay);
    Sequence InvokeLoop(std::function<void()> fn, float delay, float period);

    bool enabled_ = true;
    std::vector<SequenceState*> sequences_;
    std::vector<SequenceHandle> invokes_;
};

}  // namespace pb
