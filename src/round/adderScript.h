#pragma once
#include "platform/core/Behaviour.h"

namespace pb {

class Money;

/// Sits on the counter's "+ " adder next to its animator: the end of the adder's pop calls
/// sendToMon (an animation event), which clears the adder on the money counter.
class adderScript : public Behaviour {
  public:
    /// The counter to clear (not owned). Empty: the Money above this object, else the one on the
    /// object tagged "MoneyController".
    Ref<Money> mon;

    /// Finds the counter when none is set.
    void Awake() override;
    /// The pop has ended: Money.CoinAdder(0, true).
    void sendToMon();

    /// Reflection: `mon` and sendToMon (the animation event).
    static void Fields(Reflect<adderScript>& r);

  private:
    bool warned_ = false;
};

}  // namespace pb
