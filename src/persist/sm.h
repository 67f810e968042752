#pragma once
#include <filesystem>
#include <string_view>

#include "persist/Entries.h"

namespace pb {

/// Reads and writes the save record, one JSON object in "<data folder>/PBBat.comp4".
/// Every Load reads the file afresh; callers load, change and save in one step of game logic and
/// never keep a record across frames. Runs on the game's logic thread.
class sm {
  public:
    /// Folder part of the save file's path, appended to the data folder.
    static constexpr std::string_view directory = "/";
    /// Name of the save file.
    static constexpr std::string_view fileName = "PBBat.comp4";

    /// A new record holding the file's last saved state (an independent copy for the caller).
    /// No file: logs "save file does not exist" and returns a fresh record (all 0, text empty).
    /// A file that is not one JSON object is moved aside (one log line naming the new file) and a
    /// fresh record is returned; a member of the wrong type or range keeps its field fresh (one
    /// log line per member) while the rest loads. Unknown members are ignored.
    static Entries Load();
    /// Replaces the whole file with `en`, creating the data folder if needed. Atomic: after a
    /// crash or power cut at any moment the file holds the old record or the new one. A failed
    /// write is logged and leaves the old file in place.
    static void Save(const Entries& en);
    /// The save file's path: data folder + directory + fileName.
    static std::filesystem::path Path();
};

}  // namespace pb
