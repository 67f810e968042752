/*
 * Keeps built meshes under their content hash in two independent stores: a short list in memory
 * behind a mutex, and one file per hash on disk. Neither store fills the other, so a caller that
 * loads from disk must store the bytes in memory itself. A file is read back only after its
 * header, length and checksum have been verified.
 */
#include "platform/nav/NavMeshCacheInternal.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace pb {

namespace {

constexpr char kMagic[8] = {'P', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFileVersion = 1;
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 4 + 8 + 8 + 8;  // magic, version, hash, length, checksum
constexpr std::size_t kMemoryEntries = 8;

struct MemoryCache {
    std::mutex mutex;
    std::deque<std::pair<std::uint64_t, NavMeshCache::Bytes>> entries;  // oldest first
};

// Created on first use, which C++ makes thread-safe, so there is no dependence on static
// initialisation order.
MemoryCache& Memory() {
    static MemoryCache cache;
    return cache;
}

// 64-bit FNV-1a over the payload, meant to notice accidental damage. Changing it makes existing
// files fail the comparison in FindOnDisk.
std::uint64_t Checksum(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Writes the low byte first whatever the machine's byte order: 1 in 4 bytes becomes 01 00 00 00.
void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reverses Put. The cast to unsigned char keeps bytes above 127 from being sign-extended over the
// higher ones. The caller must make sure that the range lies inside `in`.
std::uint64_t Get(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]))
             << (8 * i);
    return v;
}

}  // namespace

NavMeshCache::Bytes NavMeshCache::FindInMemory(std::uint64_t hash) {
    MemoryCache& m = Memory();
    std::lock_guard lock(m.mutex);
    // A hit does not move the entry, so eviction follows the order of storing, not of use.
    for (auto& [h, bytes] : m.entries)
        if (h == hash) return bytes;
    return nullptr;
}

void NavMeshCache::StoreInMemory(std::uint64_t hash, Bytes bytes) {
    MemoryCache& m = Memory();
    std::lock_guard lock(m.mutex);
    // Storing a hash again replaces its entry and makes it the newest. A ninth hash pushes out the
    // oldest, but anyone still holding those bytes keeps them alive through the shared pointer.
    std::erase_if(m.entries, [hash](const auto& e) { return e.first == hash; });
    m.entries.emplace_back(hash, std::move(bytes));
    while (m.entries.size() > kMemoryEntries)
        m.entries.pop_front();
}

void NavMeshCache::ClearMemory() {
    MemoryCache& m = Memory();
    std::lock_guard lock(m.mutex);
    m.entries.clear();
}

std::filesystem::path NavMeshCache::PathFor(std::uint64_t hash) {
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(hash));
    return DataFolder::Get() / "navmesh-cache" / name;
}

NavMeshCache::Bytes NavMeshCache::FindOnDisk(std::uint64_t hash) {
    const auto path = PathFor(hash);
    std::error_code ec;
    // A missing file is an ordinary miss and is not logged.
    if (!std::filesystem::exists(path, ec)) return nullptr;
    const auto text = AtomicFile::Read(path);
    if (!text) return nullptr;
    const std::string& s = *text;
    auto damaged = [&path](const char* why) {
        Log::Warning("nav mesh: cache file " + path.string() + " is damaged (" + why + "); rebuilding");
        return nullptr;
    };
    // The size test comes first, so the 36 header bytes can be read below without further checks.
    if (s.size() < kHeaderSize || std::memcmp(s.data(), kMagic, sizeof(kMagic)) != 0)
        return damaged("bad header");
    std::size_t at = sizeof(kMagic);
    if (Get(s, at, 4) != kFileVersion) return damaged("unknown version");
    at += 4;
    if (Get(s, at, 8) != hash) return damaged("hash does not match its name");
    at += 8;
    const std::uint64_t length = Get(s, at, 8);
    at += 8;
    const std::uint64_t sum = Get(s, at, 8);
    at += 8;
    // Must precede the checksum, which reads `length` bytes: a wrong length would run past the end
    // of the string.
    if (length != s.size() - kHeaderSize) return damaged("wrong length");
    const auto* payload = reinterpret_cast<const unsigned char*>(s.data() + kHeaderSize);
    if (Checksum(payload, length) != sum) return damaged("checksum mismatch");
    return std::make_shared<const std::vector<unsigned char>>(payload, payload + length);
}

bool NavMeshCache::StoreOnDisk(std::uint64_t hash, const std::vector<unsigned char>& bytes) {
    // The fields must keep the order and widths in which FindOnDisk reads them; a change of layout
    // needs a new kFileVersion.
    std::string out(kMagic, sizeof(kMagic));
    Put(out, kFileVersion, 4);
    Put(out, hash, 8);
    Put(out, bytes.size(), 8);
    Put(out, Checksum(bytes.data(), bytes.size()), 8);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return AtomicFile::Write(PathFor(hash), out);
}

}  // namespace pb
