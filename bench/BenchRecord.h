#pragma once
// The save record the benchmarks' rounds read, in a scratch data folder of their own.
#include <filesystem>

#include "persist/LevelRoute.h"
#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace pb::bench {

/// A fresh save record with map level `level` (1..10) chosen and its level's flags set, in the
/// data folder "pb-bench-round" under the temporary folder. Log lines are not echoed.
inline void PrepareRecord(int level = 1) {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "pb-bench-round";
    std::filesystem::create_directories(dir);
    DataFolder::Set(dir);
    Entries e;
    LevelRoute::SetLevel(e, level - 1);
    sm::Save(e);
}

}  // namespace pb::bench
