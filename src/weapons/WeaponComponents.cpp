/*
 * Fills the component registry with the weapon classes, each under a string equal to its class
 * name, and hands the two static meter values to SharedStatics with their reset value. One call to
 * RegisterWeaponComponents covers the aiming components too, as it calls their registration
 * itself. A new weapon component needs its header included here and its own Add line.
 */
#include "weapons/WeaponComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SharedStatics.h"
#include "weapons/CameraShaker.h"
#include "weapons/CameraShaker2.h"
#include "weapons/Crosshair.h"
#include "weapons/FireButtonLook.h"
#include "weapons/Gun.h"
#include "weapons/GunGL.h"
#include "weapons/GunKick.h"
#include "weapons/GunSG.h"
#include "weapons/GunSN.h"
#include "weapons/HitHairScript.h"
#include "weapons/OverheatBar.h"
#include "weapons/SlowMoScript.h"
#include "weapons/ZoomButton.h"
#include "weapons/decalGrenEventScript.h"
#include "weapons/grenadeExplosionScript.h"
#include "weapons/grenadeLauncherModelScript.h"
#include "weapons/grenadeScript.h"
#include "weapons/pelletScript.h"
#include "weapons/chiBombExplodeScript.h"
#include "weapons/chiBombScript.h"
#include "weapons/csParticleMove.h"
#include "weapons/freezeBombScript.h"
#include "weapons/freezeZoneScript.h"
#include "weapons/frostBombPartParentScript.h"

namespace pb {

// Declared by hand instead of through a header, so the definition has to keep this exact signature
// in namespace pb or the program won't link.
void RegisterAimComponents();

void RegisterWeaponComponents() {
    ComponentRegistry::Add<pelletScript>("pelletScript");
    ComponentRegistry::Add<Gun>("Gun");
    ComponentRegistry::Add<GunSG>("GunSG");
    ComponentRegistry::Add<GunKick>("GunKick");
    ComponentRegistry::Add<FireButtonLook>("FireButtonLook");
    ComponentRegistry::Add<OverheatBar>("OverheatBar");
    ComponentRegistry::Add<Crosshair>("Crosshair");
    ComponentRegistry::Add<HitHairScript>("HitHairScript");
    ComponentRegistry::Add<CameraShaker>("CameraShaker");
    ComponentRegistry::Add<CameraShaker2>("CameraShaker2");
    RegisterAimComponents();
    // OverheatBar's own Start does not write the heat, so a cold gun at scene load rests on the
    // 0.0f given here. The pointer stays valid because the value is a static member.
    SharedStatics::Add("OverheatBar.heat", &OverheatBar::heat, 0.0f);
    // The sniper rifle, its scope button and its slow-motion meter.
    ComponentRegistry::Add<GunSN>("GunSN");
    ComponentRegistry::Add<ZoomButton>("ZoomButton");
    ComponentRegistry::Add<SlowMoScript>("SlowMoScript");
    // The meter also zeroes its charge in OnEnable and Start, so switching it on again within a
    // scene empties it without this entry.
    SharedStatics::Add("SlowMoScript.charge", &SlowMoScript::charge, 0.0f);
    // The grenade launcher, its grenades, their blasts and scorch marks.
    ComponentRegistry::Add<GunGL>("GunGL");
    ComponentRegistry::Add<grenadeScript>("grenadeScript");
    ComponentRegistry::Add<grenadeExplosionScript>("grenadeExplosionScript");
    ComponentRegistry::Add<decalGrenEventScript>("decalGrenEventScript");
    ComponentRegistry::Add<grenadeLauncherModelScript>("grenadeLauncherModelScript");
    // The bombs: the two buttons, the chicken bomb's blast, the frost wave and the ground frost.
    ComponentRegistry::Add<chiBombScript>("chiBombScript");
    ComponentRegistry::Add<chiBombExplodeScript>("chiBombExplodeScript");
    ComponentRegistry::Add<freezeBombScript>("freezeBombScript");
    ComponentRegistry::Add<frostBombPartParentScript>("frostBombPartParentScript");
    ComponentRegistry::Add<csParticleMove>("csParticleMove");
    ComponentRegistry::Add<freezeZoneScript>("freezeZoneScript");
}

}  // namespace pb
