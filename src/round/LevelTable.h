#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"
#include "round/LevelRow.h"

namespace pb {

/// The per-level tuning of the round controller, read from assets/settings/levels.json
/// (`{"levels": [row, …]}`, format in docs/engine-core.md). A file with any problem counts as
/// no table at all, so a round never runs on half a row.
class LevelTable {
  public:
    std::vector<LevelRow> levels;  ///< one row per map level, any order

    static void Fields(Reflect<LevelTable>& r) { r.Field("levels", &LevelTable::levels); }

    /// The path of the file below the asset root.
    static constexpr const char* kFile = "settings/levels.json";

    /// Reads a table from JSON text. Every problem is appended to `problems` as "where: …";
    /// when there is any, the table comes back empty.
    static LevelTable Parse(std::string_view text, const std::string& where,
                            std::vector<std::string>& problems);
    /// The game's table, read at first use (and again when the asset root moves). A missing or
    /// broken file logs one error and gives an empty table: every level keeps its scene's values.
    static const LevelTable& Game();
    /// Drops the table read by Game() so the next call reads the file again.
    static void Forget();
    /// The problems of the game's file, for --validate-assets (empty when all is well; an asset
    /// folder without the file has nothing to check, though a round there logs that it is missing).
    static std::vector<std::string> Validate();

    /// The row for a map level; nullptr when the table has none.
    const LevelRow* Find(int mapLevel) const;

  private:
    static LevelTable ReadFile(std::vector<std::string>& problems);
};

}  // namespace pb
