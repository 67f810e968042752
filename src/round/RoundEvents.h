#pragma once
#include "round/RoundEvent.h"

namespace pb {

/// What the round's classes tell each other. Each event names who raises it; listeners subscribe
/// through RoundContext::Events() when they are created and are forgotten with the scene.
struct RoundEvents {
    /// The start menu's PLAY: the round begins. `fireTutorial`: this round opens with the machine
    /// gun's fire tutorial. Raised by the start menu; the round controller starts its cycle and the
    /// gun listens for the tutorial's hold.
    RoundEvent<bool> playStarted;
    /// The machine gun's fire tutorial was passed (the button held 0.5 s). Raised by the gun; the
    /// round controller ends its tutorial hold.
    RoundEvent<> fireTutorialDone;
    /// The round controller opens (true) or closes (false) the machine-gun tutorial screen. The gun
    /// stops listening and adds no heat while it is open; its end makes the player hittable again.
    RoundEvent<bool> fireTutorialScreen;
    /// A big chicken's stomp shakes the ground (raised by the round controller per shake); the
    /// camera's big shaker shakes.
    RoundEvent<> groundShake;
    /// The player's last hit (the fall, or the round lost after it). `reviveUnused`: the revive has
    /// not been used this round, so the win sequence waits. Raised by the player.
    RoundEvent<bool> playerDied;
    /// The player came back from the revive. Raised by the player.
    RoundEvent<> playerRevived;
    /// A wave record was completed (its enemies spawned, the arena clear); `wave` is the displayed
    /// wave number at that moment. Raised by the round controller (the army-chicken event will
    /// listen).
    RoundEvent<int> waveCompleted;
    /// An enemy was killed: a running chicken's corpse falls, or an exploding runner blows. Raised
    /// with the death's reward (the kill sound); the camera's soft shaker gives the kill shake.
    RoundEvent<> enemyKilled;
};

}  // namespace pb
