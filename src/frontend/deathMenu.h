#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace pb {

/// The end-of-round screen. This part holds the data other systems read and set: the number of
/// displayed waves per level index, and the boss and share flags. Showing the screen, banking and
/// progress arrive with the end-of-round screen's own work.
class deathMenu : public Behaviour {
public:
    /// Displayed waves per `lvlnum` (0..9); every entry at least 1.
    std::vector<int> targets;
    bool isBossMode = false;
    bool canOpenShare = false;

    /// targets[lvlnum], or 0 when the index is outside the table (callers skip their step).
    int TargetFor(int lvlnum) const {
        return lvlnum >= 0 && lvlnum < static_cast<int>(targets.size()) ? targets[static_cast<std::size_t>(lvlnum)]
                                                                         : 0;
    }

    static void Fields(Reflect<deathMenu>& r) {
        r.Field("targets", &deathMenu::targets)
            .Field("isBossMode", &deathMenu::isBossMode)
            .Field("canOpenShare", &deathMenu::canOpenShare);
    }
};

}  // namespace pb
