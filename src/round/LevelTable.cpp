/*
 * Reads the level rows from a JSON file, checks them and keeps the result for lookups by map
 * level. Game loads through ReadFile and Parse on its first call, after Forget, or when the file's
 * path has changed; Validate does the same reading but leaves the kept table alone. Problems
 * collect as text in a list passed down the calls, and a single one makes the whole table come
 * back empty.
 */
#include "round/LevelTable.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/JsonRecord.h"
#include "platform/core/Log.h"

namespace pb {

namespace {

/// A number that was given must be finite and not negative.
void CheckAmount(float v, const std::string& where, std::vector<std::string>& problems) {
    // NaN stands for a number left out and passes; a given 0 passes too, while -0.5 is reported.
    if (LevelRow::Given(v) && (!std::isfinite(v) || v < 0))
        problems.push_back(where + ": expected a number of 0 or more");
}

void CheckRow(const LevelRow& row, const std::string& at, std::set<int>& seen,
              std::vector<std::string>& problems) {
    // A level below 1 is not entered in seen, so two rows at 0 both get this message, not the
    // duplicate one.
    if (row.mapLevel < 1)
        problems.push_back(at + ": needs its \"mapLevel\" (1 or more)");
    else if (!seen.insert(row.mapLevel).second)
        problems.push_back(at + ": map level " + std::to_string(row.mapLevel) + " has another row already");
    for (std::size_t i = 0; i < row.waves.size(); ++i) {
        const LevelRow::Record& r = row.waves[i];
        const std::string w = at + ".waves[" + std::to_string(i) + "]";
        CheckAmount(r.count, w + ".count", problems);
        CheckAmount(r.betweenLower, w + ".betweenLower", problems);
        CheckAmount(r.betweenUpper, w + ".betweenUpper", problems);
        // Compared only when the row gives both bounds; a lone betweenLower is not measured
        // against the scene's own upper bound.
        if (LevelRow::Given(r.betweenLower) && LevelRow::Given(r.betweenUpper) &&
            r.betweenLower > r.betweenUpper)
            problems.push_back(w + ": betweenLower is above betweenUpper");
    }
    CheckAmount(row.runSpeed, at + ".runSpeed", problems);
    CheckAmount(row.chungSpeed, at + ".chungSpeed", problems);
    // -1 passes because it is the value of a row that leaves the chance out.
    if (row.e4Chance < -1) problems.push_back(at + ".e4Chance: expected 0 or more (or leave it out)");
}

struct Cached {
    std::filesystem::path path;
    LevelTable table;
};
std::optional<Cached>& Cache() {
    static std::optional<Cached> cache;
    return cache;
}

}  // namespace

LevelTable LevelTable::Parse(std::string_view text, const std::string& where,
                             std::vector<std::string>& problems) {
    // The list may already hold problems, so success is judged by its growth: 2 on entry and 2 at
    // the end keeps the table.
    const std::size_t before = problems.size();
    LevelTable table;
    const JsonReadResult read = JsonRecord::Read(text, table);
    if (!read.parsed) {
        problems.push_back(where + ": " + read.error + " (expected {\"levels\": [ … ]})");
        return {};
    }
    // The list reader stops at its first bad member, so the rows are looked at only once it read them all.
    for (const std::string& p : read.fieldProblems)
        problems.push_back(where + ": " + p);
    if (!read.fieldProblems.empty()) return {};
    if (table.levels.empty()) problems.push_back(where + ": names no levels (expected {\"levels\": [ … ]})");
    std::set<int> seen;
    for (std::size_t i = 0; i < table.levels.size(); ++i)
        CheckRow(table.levels[i], where + ": levels[" + std::to_string(i) + "]", seen, problems);
    if (problems.size() != before) return {};
    return table;
}

LevelTable LevelTable::ReadFile(std::vector<std::string>& problems) {
    std::ifstream in(AssetPaths::File(kFile));
    if (!in) {
        problems.push_back(std::string(kFile) + ": cannot be read");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), kFile, problems);
}

const LevelTable& LevelTable::Game() {
    auto& cache = Cache();
    const std::filesystem::path path = AssetPaths::File(kFile);
    if (!cache || cache->path != path) {
        std::vector<std::string> problems;
        LevelTable table = ReadFile(problems);
        if (!problems.empty()) {
            std::string line;
            for (const std::string& p : problems)
                line += (line.empty() ? "" : "; ") + p;
            Log::Error(line + "; every level runs on its scene's own values");
        }
        // A failed load is kept too, as an empty table, so its error is not logged again at every
        // call.
        cache = Cached{path, std::move(table)};
    }
    // The reference, and row pointers found through it, point into the cache and do not outlast
    // Forget or a reload.
    return cache->table;
}

void LevelTable::Forget() {
    Cache().reset();
}

std::vector<std::string> LevelTable::Validate() {
    std::vector<std::string> problems;
    std::error_code ec;
    // A missing file counts as no problem here, whereas Game logs it as unreadable.
    if (std::filesystem::exists(AssetPaths::File(kFile), ec)) ReadFile(problems);
    return problems;
}

const LevelRow* LevelTable::Find(int mapLevel) const {
    for (const LevelRow& row : levels)
        if (row.mapLevel == mapLevel) return &row;
    return nullptr;
}

}  // namespace pb
