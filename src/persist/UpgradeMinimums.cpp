/*
 * Lifts each bought-upgrade value in a save record to its floor and leaves larger values alone, so
 * a second run on the same record changes nothing and returns false.
 */
#include "persist/UpgradeMinimums.h"

namespace pb {

namespace {
template <typename T>
void RaiseTo(T& value, T least, bool& changed) {
    if (value >= least) return;
    value = least;
    changed = true;
}
}  // namespace

bool UpgradeMinimums::Raise(Entries& e) {
    bool changed = false;
    RaiseTo(e.frNew, kFireRate, changed);
    RaiseTo(e.frsnNew, kSniperRate, changed);
    RaiseTo(e.ohNew, kCoolDown, changed);
    RaiseTo(e.chNew, kCharge, changed);
    RaiseTo(e.blNew, kPellets, changed);
    RaiseTo(e.dmNew, kPelletDamage, changed);
    RaiseTo(e.hNew, kHealth, changed);
    return changed;
}

}  // namespace pb
