#pragma once
// Shared by the save-record tests and the killed-writer helper program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "persist/Entries.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/storage/DataFolder.h"

namespace pb::test {

/// A fresh, empty data folder for one test, removed afterwards; also quiets and clears the log.
class ScratchDataFolder {
  public:
    ScratchDataFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("pbsave-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        DataFolder::Set(path_);
        Log::SetEcho(false);
        Log::Clear();
    }
    ~ScratchDataFolder() {
        DataFolder::Set({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// The whole content of a file ("" when missing).
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Names of the files in `folder` that contain `part`.
inline std::vector<std::string> FilesContaining(const std::filesystem::path& folder,
                                                const std::string& part) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(part) != std::string::npos)
            names.push_back(e.path().filename());
    return names;
}

/// Field-by-field equality through the record's reflected fields; floats must match bit for bit.
inline ::testing::AssertionResult SameRecord(const Entries& a, const Entries& b) {
    for (const FieldInfo& f : TypeInfoOf<Entries>().fields) {
        const void* pa = f.address(const_cast<Entries*>(&a));
        const void* pb = f.address(const_cast<Entries*>(&b));
        bool same = true;
        std::string shown;
        switch (f.kind) {
            case FieldKind::Int:
                same = *static_cast<const int*>(pa) == *static_cast<const int*>(pb);
                shown = std::to_string(*static_cast<const int*>(pa)) + " vs " +
                        std::to_string(*static_cast<const int*>(pb));
                break;
            case FieldKind::Float:
                same = std::memcmp(pa, pb, sizeof(float)) == 0;
                shown = std::to_string(*static_cast<const float*>(pa)) + " vs " +
                        std::to_string(*static_cast<const float*>(pb));
                break;
            case FieldKind::String:
                same = *static_cast<const std::string*>(pa) == *static_cast<const std::string*>(pb);
                shown = "\"" + *static_cast<const std::string*>(pa) + "\" vs \"" +
                        *static_cast<const std::string*>(pb) + "\"";
                break;
            default:
                return ::testing::AssertionFailure() << f.name << " has an unexpected type";
        }
        if (!same) return ::testing::AssertionFailure() << f.name << ": " << shown;
    }
    return ::testing::AssertionSuccess();
}

/// The record the killed-writer helper saves as its i-th record: every whole-number field holds
/// i (or a value derived from it), so a record mixed from two saves is easy to spot.
inline Entries WriterRecord(int i) {
    Entries e;
    int n = 0;
    for (const FieldInfo& f : TypeInfoOf<Entries>().fields) {
        void* p = f.address(&e);
        if (f.kind == FieldKind::Int) *static_cast<int*>(p) = i + 1000 * (n % 7);
        if (f.kind == FieldKind::Float)
            *static_cast<float*>(p) = static_cast<float>(i) + 0.24f * static_cast<float>(n);
        ++n;
    }
    e.MoneyBank = i;
    e.TotalKeys = i;
    e.KeyLevel1 = i % 3;
    e.notifBodyTxt =
        "Record " + std::to_string(i) + ": the chickens are back, and they brought friends. Come play!";
    return e;
}

}  // namespace pb::test
