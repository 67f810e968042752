/*
 * Turns the round controller's requests into calls on the scene's lamps and lifts. It keeps no
 * state: the lamps, the chosen side and the scene flags are read from the WaveSpawner passed in,
 * while lifts are found by tag and components looked up at each call.
 */
#include "round/ArenaMachinery.h"

#include <string>

#include "platform/core/GameObject.h"
#include "round/LiftRider.h"
#include "round/LiftZone.h"
#include "round/WarningLamps.h"
#include "round/WaveSpawner.h"
#include "round/elevatorSpawn.h"

namespace pb {

void ArenaMachinery::ShowSide(WaveSpawner& ws, bool right) {
    WarningLamps* lamps = ws.warnLights.get();
    if (!lamps) return;
    // Lamp 2 is the right side and lamp 1 the left.
    if (right) {
        lamps->ShowLight2(false, false);
        lamps->ShowLight2(true, false);
        lamps->ShowLight1(false, false);
    } else {
        lamps->ShowLight1(false, false);
        lamps->ShowLight1(true, false);
        lamps->ShowLight2(false, false);
    }
}

void ArenaMachinery::BothSidesFast(WaveSpawner& ws) {
    if (WarningLamps* lamps = ws.warnLights.get()) {
        lamps->ShowLight1(true, true);
        lamps->ShowLight2(true, true);
    }
}

void ArenaMachinery::LightFirstSide(const WaveSpawner& ws) {
    WarningLamps* lamps = ws.warnLights.get();
    if (!lamps) return;
    // Any value other than 1 or 2 lights nothing.
    if (ws.holdLvl6Lights == 2)
        lamps->ShowLight2(true, true);
    else if (ws.holdLvl6Lights == 1)
        lamps->ShowLight1(true, true);
}

void ArenaMachinery::ToEndless(WaveSpawner& ws) {
    if (ws.scene6) {
        if (WarningLamps* lamps = ws.warnLights.get()) {
            lamps->ShowLight1(false, false);
            lamps->ShowLight2(false, false);
        }
        BothSidesFast(ws);
        // From here on waves are no longer held to one side.
        ws.sideAtaTime = false;
    }
    if (ws.scene9) {
        for (int n = 1; n <= 4; ++n) {
            // Tags "elev1" to "elev3" get 3.7 and "elev4" gets 3.0.
            const float speed = n == 4 ? kEndlessLastLiftSpeed : kEndlessLiftSpeed;
            for (GameObject* g : GameObject::FindGameObjectsWithTag("elev" + std::to_string(n)))
                if (LiftZone* zone = g->GetComponent<LiftZone>()) zone->SetLiftSpeed(speed);
        }
    }
}

void ArenaMachinery::HandLiftNumber(const GameObject& point, GameObject& chicken) {
    LiftRider* rider = chicken.GetComponent<LiftRider>();
    if (!rider) return;
    const elevatorSpawn* lift = point.GetComponent<elevatorSpawn>();
    // A point without a lift passes 0 explicitly instead of skipping the call.
    rider->TakeLiftNumber(lift ? lift->eleNum : 0);
}

}  // namespace pb
