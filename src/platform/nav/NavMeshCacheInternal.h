#pragma once

// Platform-internal: only .cpp files under src/platform/nav include this header.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace pb {

/// Built nav meshes by content hash: in memory for the rest of the run (a few, most recent kept),
/// and on disk in the data folder's "navmesh-cache" folder for the builds worth keeping. Disk
/// files carry a magic, the hash, the length and a checksum; a damaged one is reported and
/// ignored (the caller rebuilds and overwrites it).
class NavMeshCache {
  public:
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

    /// The mesh bytes stored in memory for `hash`, or nullptr.
    static Bytes FindInMemory(std::uint64_t hash);
    /// Keeps `bytes` in memory for `hash`.
    static void StoreInMemory(std::uint64_t hash, Bytes bytes);
    /// Forgets everything held in memory.
    static void ClearMemory();
    /// The bytes stored on disk for `hash`; nullptr when there is no file, or (with one log line)
    /// when the file is damaged.
    static Bytes FindOnDisk(std::uint64_t hash);
    /// Writes `bytes` to disk for `hash` (atomically); false with a log line on failure.
    static bool StoreOnDisk(std::uint64_t hash, const std::vector<unsigned char>& bytes);
    /// The file used for `hash`.
    static std::filesystem::path PathFor(std::uint64_t hash);
};

}  // namespace pb
