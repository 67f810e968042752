// Cost of loading and saving the save record. Many game steps load it more than once, so the
// in-memory path (read + parse, serialise + replace without disk flushes) must stay small; the
// flushed save is measured on its own because its cost is the disk's, not ours.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "persist/Entries.h"
#include "persist/sm.h"
#include "platform/core/JsonRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace pb {
namespace {

// Every field non-zero, and a notification text of about 80 characters.
Entries FullRecord() {
    Entries e;
    int n = 1;
    for (const FieldInfo& f : TypeInfoOf<Entries>().fields) {
        void* p = f.address(&e);
        if (f.kind == FieldKind::Int) *static_cast<int*>(p) = n * 12345;
        if (f.kind == FieldKind::Float) *static_cast<float*>(p) = static_cast<float>(n) * 0.37f;
        ++n;
    }
    e.frNew = 5.5f;
    e.ohNew = 0.24f;
    e.notifBodyTxt = "Les poulets sont de retour ! Reviens défendre la ferme et gagne ta récompense 🐔";
    return e;
}

// A scratch data folder holding a saved full record, for the life of the program.
struct Scratch {
    Scratch() {
        Log::SetEcho(false);
        folder = std::filesystem::temp_directory_path() / ("pbbench-save-" + std::to_string(::getpid()));
        DataFolder::Set(folder);
        sm::Save(FullRecord());
    }
    ~Scratch() {
        DataFolder::Set({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// sm::Load of an unchanged file: the file is read and compared with the last parsed text.
void BM_SmLoad(benchmark::State& state) {
    TheScratch();
    for (auto _ : state) {
        Entries e = sm::Load();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_SmLoad);

// Read and parse, as the first load after a save does (the cache is bypassed).
void BM_ReadAndParse(benchmark::State& state) {
    TheScratch();
    const std::filesystem::path path = sm::Path();
    for (auto _ : state) {
        Entries e;
        JsonReadResult r = JsonRecord::Read(*AtomicFile::Read(path), e);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_ReadAndParse);

void BM_ParseOnly(benchmark::State& state) {
    TheScratch();
    const std::string text = JsonRecord::Write(FullRecord());
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        Entries e;
        JsonReadResult r = JsonRecord::Read(text, e);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_ParseOnly);

void BM_SerialiseOnly(benchmark::State& state) {
    const Entries e = FullRecord();
    for (auto _ : state) {
        std::string text = JsonRecord::Write(e);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SerialiseOnly);

// sm::Save without the two disk flushes: serialise, temporary file, rename.
void BM_SmSaveNoSync(benchmark::State& state) {
    TheScratch();
    const Entries e = FullRecord();
    const std::filesystem::path path = sm::Path();
    for (auto _ : state)
        benchmark::DoNotOptimize(AtomicFile::WriteNoSync(path, JsonRecord::Write(e)));
}
BENCHMARK(BM_SmSaveNoSync);

// The file replacement alone, without serialising and without flushes.
void BM_WriteNoSyncOnly(benchmark::State& state) {
    TheScratch();
    const std::string text = JsonRecord::Write(FullRecord());
    const std::filesystem::path path = sm::Path();
    for (auto _ : state)
        benchmark::DoNotOptimize(AtomicFile::WriteNoSync(path, text));
}
BENCHMARK(BM_WriteNoSyncOnly);

// The real sm::Save, flushes included: bounded by the disk.
void BM_SmSaveFlushed(benchmark::State& state) {
    TheScratch();
    const Entries e = FullRecord();
    for (auto _ : state)
        sm::Save(e);
}
BENCHMARK(BM_SmSaveFlushed)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
