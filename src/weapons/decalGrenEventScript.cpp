/*
 * Passes the end of the fade animation on to the blast, searching upwards when none is assigned
 * and doing nothing if none is found.
 */
#include "weapons/decalGrenEventScript.h"

#include "weapons/grenadeExplosionScript.h"

namespace pb {

void decalGrenEventScript::Fields(Reflect<decalGrenEventScript>& r) {
    r.Field("grenEx", &decalGrenEventScript::grenEx).Method("endAnim", &decalGrenEventScript::endAnim);
}

void decalGrenEventScript::endAnim() {
    grenadeExplosionScript* blast = grenEx.get();
    if (!blast) blast = GetComponentInParent<grenadeExplosionScript>();
    if (blast) blast->EventLink();
}

}  // namespace pb
