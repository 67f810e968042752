#pragma once
// The save record the benchmarks' rounds read, in a scratch data folder of their own.
#include <filesystem>

#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace pb::bench {

/// A fresh save record with map level `level` (1..9) chosen and its level scene active, in the
/// data folder "pb-bench-round" under the temporary folder. Log lines are not echoed.
inline void PrepareRecord(int level = 1) {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "pb-bench-round";
    std::filesystem::create_directories(dir);
    DataFolder::Set(dir);
    Entries e;
    e.SelectLevel = level;
    int* active[] = {&e.Scene1Active, &e.Scene2Active, &e.Scene3Active, &e.Scene4Active, &e.Scene5Active,
                     &e.Scene6Active, &e.Scene7Active, &e.Scene8Active, &e.Scene9Active};
    *active[level - 1] = 1;
    sm::Save(e);
}

}  // namespace pb::bench
