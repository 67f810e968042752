#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pb {

/// Whole-file reads and crash-safe whole-file writes for the small files the game keeps in its
/// data folder (the save record, the preferences). A write goes to a temporary file beside the
/// target and is renamed over it, so a reader (or the next launch after a crash or power cut)
/// sees either the old bytes or the new ones, never a mix.
class AtomicFile {
  public:
    /// Replaces `path` with `bytes`: writes a temporary file in the same folder, flushes it to the
    /// disk, renames it over `path`, then flushes the folder. Missing folders are created.
    /// Returns true once the new bytes are in place. On failure logs one line, removes the
    /// temporary file, leaves any old file at `path` untouched and returns false.
    static bool Write(const std::filesystem::path& path, std::string_view bytes);
    /// Write without the two disk flushes: still all-or-nothing for other readers and for a
    /// killed process, but not for a power cut. For measuring the in-memory cost only.
    static bool WriteNoSync(const std::filesystem::path& path, std::string_view bytes);
    /// The whole content of `path`; nullopt when there is no such file (or, with one log line,
    /// when it exists but cannot be read).
    static std::optional<std::string> Read(const std::filesystem::path& path);
    /// Renames a damaged file to an unused name beside it ("<name>.damaged-YYYYMMDD-HHMMSS", then
    /// "-2", "-3" … if taken) so its bytes are kept for inspection. Never deletes or overwrites
    /// anything. Returns the new path, or an empty path (with one log line) on failure.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);
};

}  // namespace pb
