#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace pb {

template <class T>
class Reflect;

/// Moves progress that older versions of the game kept in the preferences store into the save
/// record. The launch controller runs it on the first launch of this version ("trans" still 0) when
/// the preferences hold any of the keys it copies, so a record with progress of its own is never
/// replaced.
class transferPrefs : public Behaviour {
  public:
    /// Replaces the save record with a new one holding the preferences' values: each key of Keys()
    /// goes into the record field of the same name (whole number or decimal, as the field is); a key
    /// missing from the store reads 0, and every field not in the list stays 0.
    void GoTransfer();

    /// The preference keys the transfer copies.
    static const std::vector<std::string>& Keys();
    /// Whether the preferences store holds any key the transfer copies.
    static bool OldProgressFound();

    static void Fields(Reflect<transferPrefs>& r);
};

}  // namespace pb
