#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pb {

/// The development log. Lines quoted by the game's rules go here and change nothing else.
/// Every line is kept in memory (bounded) so tests and the automation console can read it;
/// lines are echoed to stderr when echo is on. Safe to call from any thread.
class Log {
  public:
    enum class Level { Info, Warning, Error };

    /// Appends one line at the given level.
    static void Write(Level level, std::string_view line);
    static void Info(std::string_view line) { Write(Level::Info, line); }
    static void Warning(std::string_view line) { Write(Level::Warning, line); }
    static void Error(std::string_view line) { Write(Level::Error, line); }

    /// All lines written since the last call to TakeNew (or since start), oldest first.
    static std::vector<std::string> TakeNew();
    /// Every line still held, oldest first (at most the last 10,000).
    static std::vector<std::string> All();
    /// Number of lines held that equal `line` exactly.
    static std::size_t Count(std::string_view line);
    /// Forgets every held line.
    static void Clear();
    /// Whether lines are also written to stderr (default: on).
    static void SetEcho(bool echo);

  private:
    struct State;
    static State& Get();
};

}  // namespace pb
