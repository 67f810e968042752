/*
 * Holds the steps that the wave modes share. They keep no state here: each function takes the
 * round controller and rewrites its fields, above all level, the speeds and the spawn-rate ramp.
 * The order of calls matters, because NextWaveNumber raises level while RampUp and OpenSaucerSlots
 * pick their values by the level they find.
 */
#include "round/WaveMode.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "round/RoundEndScreen.h"
#include "round/WaveSpawner.h"

namespace pb {

int WaveMode::SaucerCooldownSeconds() const {
    return Random::Range(20, 49);
}

// The number goes up first because ChooseSide tests for wave 5 by the new level. WaveCompleted
// ends the quiet set here after the next record.
void WaveMode::NextWaveNumber(WaveSpawner& ws) {
    ++ws.level;
    if (ws.level == 5 && ws.chungLvl789 == 7) ws.chungMidQuiet = true;
    Log::Warning("next lvl");
    if (ws.sideAtaTime) ws.ChooseSide();
}

// Called with level 2, 3 and 4 on a one-sided arena, this adds 0.05, 0.085 and 0.085, so
// rateIncrementer reaches 0.22.
void WaveMode::RampUp(WaveSpawner& ws) {
    const int level = ws.level;
    if (level % 2 == 0) {
        if (level <= 4) {
            ws.runSpeed += 0.35f;
            ws.chungSpeed += 0.06f;
        } else if (level <= 8) {
            ws.runSpeed += 0.16f;
            ws.chungSpeed += 0.054f;
        } else {
            ws.runSpeed += 0.12f;
            ws.chungSpeed += 0.04f;
        }
    }
    if (ws.lvlSpaceBothSides) {
        if (level <= 6)
            ws.Increment = 0.07f;
        else if (level <= 8)
            ws.Increment = 0.08f;
        else if (level <= 10)
            ws.Increment = 0.03f;
    } else {
        if (level <= 2)
            ws.Increment = 0.05f;
        else if (level <= 4)
            ws.Increment = 0.085f;
        else if (level <= 8)
            ws.Increment = 0.026f;
        else if (level <= 40)
            ws.Increment = 0.02f;
    }
    // Past the last range of a table Increment keeps its old value and is still added.
    ws.rateIncrementer += ws.Increment;
}

void WaveMode::OpenSaucerSlots(WaveSpawner& ws) {
    const int level = ws.level;
    if (ws.ufoTypeLvl4 && level >= 1 && level <= 3) ws.ufosAllowed = level;
    if (ws.ufoTypeLvl5) {
        if (level == 2) ws.ufosAllowed = 1;
        if (level == 4) ws.ufosAllowed = 2;
    }
    if (ws.ufoTypeLvl6) {
        if (level == 2) ws.ufosAllowed = 1;
        if (level == 3) ws.ufosAllowed = 2;
        if (level == 7) ws.ufosAllowed = 3;
    }
}

void WaveMode::EnterEndlessCycle(WaveSpawner& ws, float count, float lower, float upper) {
    ws.infinitMode = true;
    if (ws.dm) ws.dm->AllowShare();
    ws.noPlayChick3 = ws.noPlayChick4 = true;
    // With fewer than two records the records stay as they are; the flags and speed still change.
    if (ws.waves.size() >= 2) {
        ws.waves[0].rate = 0;
        ws.waves[0].count = count;
        ws.waves[0].betweenLower = lower;
        ws.waves[0].betweenUpper = upper;
        ws.waves[1].count = 0;
    }
    ws.timeBetweenMidWaves = 0;  // the first frame of play makes it 1 outside level scene 6
    ws.runSpeed = 2.1f;
}

}  // namespace pb
