/*
 * Registers the healing spot's flag for reflection as ufoTargetReady.
 */
#include "boss/bossHPoint.h"

namespace pb {

void bossHPoint::Fields(Reflect<bossHPoint>& r) {
    r.Field("ufoTargetReady", &bossHPoint::ufoTargetReady);
}

}  // namespace pb
