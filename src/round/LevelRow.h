#pragma once
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Reflect.h"

namespace pb {

/// One map level's tuning of the round (a row of assets/settings/levels.json). A number left out
/// of the file keeps the scene's own value; the two kinds of chickens come only where the row
/// lets them.
struct LevelRow {
    /// Stands for "not given" in a number (JSON has no way to write it).
    static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();
    /// Whether a number was given in the file.
    static bool Given(float v) { return !std::isnan(v); }

    /// The tuning of one of the scene's wave records, by position.
    struct Record {
        float count = kKeep;         ///< enemies the record spawns
        float betweenLower = kKeep;  ///< lower bound of the spawn rate, enemies per second
        float betweenUpper = kKeep;  ///< upper bound of the spawn rate

        static void Fields(Reflect<Record>& r) {
            r.Field("count", &Record::count)
                .Field("betweenLower", &Record::betweenLower)
                .Field("betweenUpper", &Record::betweenUpper);
        }
    };

    int mapLevel = 0;           ///< the save record's SelectLevel the row is for (1 or more)
    std::vector<Record> waves;  ///< the scene's first records, in order
    float runSpeed = kKeep;     ///< the running chickens' speed
    float chungSpeed = kKeep;   ///< the big chickens' speed
    int e4Chance = -1;          ///< a big chicken may come when the spawn draw falls below it; -1 keeps
    bool jumpers = false;       ///< jumping chickens come
    bool bigChickens = false;   ///< big chickens come

    static void Fields(Reflect<LevelRow>& r) {
        r.Field("mapLevel", &LevelRow::mapLevel)
            .Field("waves", &LevelRow::waves)
            .Field("runSpeed", &LevelRow::runSpeed)
            .Field("chungSpeed", &LevelRow::chungSpeed)
            .Field("e4Chance", &LevelRow::e4Chance)
            .Field("jumpers", &LevelRow::jumpers)
            .Field("bigChickens", &LevelRow::bigChickens);
    }
};

}  // namespace pb
