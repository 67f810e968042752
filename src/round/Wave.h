#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace pb {

/// One wave record of the round controller: how many enemies it spawns and at what rate.
struct Wave {
    std::string name;       ///< read by nothing
    Ref<GameObject> enemy;  ///< handed to the spawn steps; does not choose what spawns
    Ref<GameObject> enemy2;
    float count = 0;         ///< enemies this record spawns (a fraction; compounds by 1.05 per wave)
    float betweenLower = 0;  ///< lower bound of the spawn rate, enemies per second
    float betweenUpper = 0;  ///< upper bound of the spawn rate
    float rate = 0;          ///< the rate drawn for the last spawn

    static void Fields(Reflect<Wave>& r) {
        r.Field("name", &Wave::name)
            .Field("enemy", &Wave::enemy)
            .Field("enemy2", &Wave::enemy2)
            .Field("count", &Wave::count)
            .Field("betweenLower", &Wave::betweenLower)
            .Field("betweenUpper", &Wave::betweenUpper)
            .Field("rate", &Wave::rate);
    }
};

/// State of the wave cycle.
enum class SpawnState : int { SPAWNING = 0, WAITING = 1, COUNTING = 2 };

}  // namespace pb
