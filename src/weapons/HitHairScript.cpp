/*
 * Picks the sprite and size of a hit marker for a weapon. CheckHitHair takes the weapon number
 * from the save record and hands it to CheckHitHairFor, which writes to the image and its
 * transform.
 */
#include "weapons/HitHairScript.h"

#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "weapons/WeaponNumber.h"

namespace pb {

void HitHairScript::Fields(Reflect<HitHairScript>& r) {
    r.Field("SGCHair", &HitHairScript::SGCHair)
        .Field("DefaultHair", &HitHairScript::DefaultHair)
        .Field("GLHair", &HitHairScript::GLHair)
        .Field("Cross", &HitHairScript::Cross)
        .Method("CheckHitHair", &HitHairScript::CheckHitHair);
}

void HitHairScript::CheckHitHair() {
    CheckHitHairFor(sm::Load().WeaponActive);
}

void HitHairScript::CheckHitHairFor(int weapon) {
    Image* image = Cross.get();
    if (!image) return;
    Transform& marker = image->transform();
    switch (weapon) {
        case kMachineGun:
        case kSniperRifle:
            // The scale is left as the last shotgun or grenade launcher call set it, so after the
            // shotgun it is still 0.7.
            image->sprite = DefaultHair;
            break;
        case kShotgun:
            image->sprite = SGCHair;
            marker.SetLocalScale(Vector3{0.7f, 0.7f, 0.7f});
            break;
        case kGrenadeLauncher:
            image->sprite = GLHair;
            marker.SetLocalScale(Vector3::one);
            break;
        default:
            break;
    }
}

}  // namespace pb
