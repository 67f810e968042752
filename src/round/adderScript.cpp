/*
 * Passes an animation event on to a Money counter. Awake looks for the counter once; if that found
 * none, each event looks again above this object.
 */
#include "round/adderScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "round/Money.h"
#include "round/RoundContext.h"

namespace pb {

void adderScript::Fields(Reflect<adderScript>& r) {
    r.Field("mon", &adderScript::mon).Method("sendToMon", &adderScript::sendToMon);
}

void adderScript::Awake() {
    if (mon) return;
    mon = GetComponentInParent<Money>();
    if (!mon) mon = RoundContext::money();
}

void adderScript::sendToMon() {
    if (!mon) mon = GetComponentInParent<Money>();
    if (mon) {
        mon->CoinAdder(0, true);
    } else if (!warned_) {
        // The flag keeps a repeating animation event from logging the same warning each time.
        warned_ = true;
        Log::Warning("adderScript " + gameObject()->Path() + ": no money counter to clear the adder on");
    }
}

}  // namespace pb
