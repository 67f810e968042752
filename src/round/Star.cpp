/*
 * Plays the chime on enable if source and clip are set.
 */
#include "round/Star.h"

namespace pb {

void Star::OnEnable() {
    if (starASource && greenStarSound) starASource->PlayOneShot(greenStarSound, kVolume);
}

}  // namespace pb
