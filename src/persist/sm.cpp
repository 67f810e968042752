#include "persist/sm.h"

#include <mutex>
#include <optional>
#include <string>

#include "platform/core/JsonRecord.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace pb {

namespace {

// The last cleanly parsed file: its path, its exact text and the record it gave. Load still reads
// the file every time and reuses the record only when the bytes are identical, so a save, another
// process's change or a new data folder is always seen; only the parse is skipped.
struct LastParsed {
    std::mutex mutex;
    bool valid = false;
    std::filesystem::path path;
    std::string text;
    Entries record;
};

LastParsed& TheLastParsed() {
    static LastParsed last;
    return last;
}

}  // namespace

std::filesystem::path sm::Path() {
    std::string path = DataFolder::Get().string();
    path += directory;
    path += fileName;
    return path;
}

Entries sm::Load() {
    const std::filesystem::path path = Path();
    std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) {
        Log::Info("save file does not exist");
        return Entries{};
    }
    LastParsed& last = TheLastParsed();
    {
        std::lock_guard lock(last.mutex);
        if (last.valid && last.path == path && last.text == *text) return last.record;
    }
    Entries en;
    JsonReadResult result = JsonRecord::Read(*text, en);
    if (!result.parsed) {
        // Keep the bytes for inspection and start over; the caller always gets a usable record.
        const std::filesystem::path moved = AtomicFile::MoveAside(path);
        Log::Warning(
            "save file " + path.string() + " is damaged (" + result.error + "); " +
            (moved.empty() ? std::string("could not move it aside") : "moved it to " + moved.string()) +
            "; starting a fresh record");
        return Entries{};
    }
    for (const std::string& problem : result.fieldProblems)
        Log::Warning("save file: ignoring member " + problem + "; the field keeps its fresh value");
    if (result.fieldProblems.empty()) {
        // A file with bad members is parsed (and reported) again on every load.
        std::lock_guard lock(last.mutex);
        last.valid = true;
        last.path = path;
        last.text = std::move(*text);
        last.record = en;
    }
    return en;
}

void sm::Save(const Entries& en) {
    AtomicFile::Write(Path(), JsonRecord::Write(en));
}

}  // namespace pb
