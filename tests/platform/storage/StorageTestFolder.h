/*
 * Gives storage tests a folder of their own, and file helpers that go around the storage code
 * being tested. The constructor changes the shared data folder and log, and the destructor resets
 * the data folder, so two of these must not overlap in one process.
 */
#pragma once
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace pb::test {

/// A fresh, empty data folder for one storage test, removed afterwards; also quiets and clears the log.
class StorageTestFolder {
  public:
    StorageTestFolder() {
        // The process id separates test programs running side by side; the counter separates
        // folders within one.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("pbstorage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        DataFolder::Set(path_);
        Log::SetEcho(false);
        Log::Clear();
    }
    ~StorageTestFolder() {
        DataFolder::Set({});
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    StorageTestFolder(const StorageTestFolder&) = delete;
    StorageTestFolder& operator=(const StorageTestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    /// File names in the folder, sorted.
    std::vector<std::string> Names() const {
        // Top level only, with subfolders listed by name too.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

// A missing file also reads as an empty string.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace pb::test
