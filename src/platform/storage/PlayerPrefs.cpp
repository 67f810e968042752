/*
 * Keeps typed preferences in one in-memory map, loaded from prefs.json on first use and written
 * back whole after a change. Calls that read or edit the map lock the single store and let
 * EnsureLoaded pick up a changed data folder first. EnsureLoaded and the helpers ending in Locked
 * expect the caller to hold the mutex; it is not recursive, so they must not lock it again. The
 * setters share Set, the typed getters share Get, and the file and ToJson both take their text
 * from TextLocked.
 */
#include "platform/storage/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

namespace pb {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Entry = std::variant<int, float, std::string>;

struct Store {
    std::mutex mutex;
    bool loaded = false;
    fs::path folder;  // the data folder the entries were read from
    std::map<std::string, Entry> entries;
    bool unsaved = false;  // the last write failed: the next change retries even if unchanged
};

Store& TheStore() {
    static Store store;
    return store;
}

fs::path FileIn(const fs::path& folder) {
    return folder / "prefs.json";
}

// One stored member back into an entry; false (with `why`) when it is not one of our shapes.
bool ParseEntry(const json& value, Entry& out, std::string& why) {
    if (!value.is_object() || value.size() != 1) {
        why = "expected an object with one member \"int\", \"float\" or \"string\"";
        return false;
    }
    const auto it = value.begin();
    const json& v = it.value();
    if (it.key() == "int") {
        if (!v.is_number_integer()) {
            why = "\"int\" is not a whole number";
            return false;
        }
        // Unsigned values are compared as unsigned, because a huge one would wrap when read as
        // long long: 18446744073709551615 would become -1 and pass the range test. The parser
        // stores non-negative whole numbers as unsigned, so 2147483648 is refused by the first
        // comparison and -5 is checked by the second.
        if (v.is_number_unsigned() ? v.get<unsigned long long>() >
                                         static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                   : (v.get<long long>() < std::numeric_limits<int>::min() ||
                                      v.get<long long>() > std::numeric_limits<int>::max())) {
            why = "\"int\" is outside the 32-bit range";
            return false;
        }
        out = static_cast<int>(v.get<long long>());
        return true;
    }
    if (it.key() == "float") {
        // Whole numbers are accepted too, so {"float":1} loads as 1.0. A value like 1e39 is finite
        // as a double but above the largest float, so it is refused before the cast.
        if (!v.is_number() || !std::isfinite(v.get<double>()) ||
            std::fabs(v.get<double>()) > std::numeric_limits<float>::max()) {
            why = "\"float\" is not a finite 32-bit number";
            return false;
        }
        out = static_cast<float>(v.get<double>());
        return true;
    }
    if (it.key() == "string") {
        if (!v.is_string()) {
            why = "\"string\" is not text";
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    why = "unknown type \"" + it.key() + "\"";
    return false;
}

// Marks the store as loaded before reading, so a missing or damaged file also counts as loaded and
// is not tried again on each call.
void LoadLocked(Store& s) {
    s.entries.clear();
    s.folder = DataFolder::Get();
    s.loaded = true;
    s.unsaved = false;
    const fs::path path = FileIn(s.folder);
    std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) return;  // no preferences yet
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        const char* why = doc.is_discarded() ? "not valid JSON" : "not a JSON object";
        fs::path moved = AtomicFile::MoveAside(path);
        Log::Warning(
            "preferences file " + path.string() + " is damaged (" + why + "); " +
            (moved.empty() ? std::string("could not move it aside") : "moved it to " + moved.string()) +
            "; starting with no preferences");
        return;
    }
    // A bad entry costs only itself; it does not enter the map, so the next write leaves it out of
    // the file.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        Entry entry;
        std::string why;
        if (ParseEntry(it.value(), entry, why))
            s.entries[it.key()] = std::move(entry);
        else
            Log::Warning("preferences: ignoring key \"" + it.key() + "\": " + why);
    }
}

// Reads the file on first use and again whenever the data folder has changed.
void EnsureLoaded(Store& s) {
    if (!s.loaded || s.folder != DataFolder::Get()) LoadLocked(s);
}

std::string TextLocked(const Store& s) {
    json doc = json::object();
    for (const auto& [key, entry] : s.entries) {
        if (const int* i = std::get_if<int>(&entry))
            doc[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&entry))
            doc[key] = {{"float", FieldJson::FloatAsDouble(*f)}};
        else
            doc[key] = {{"string", std::get<std::string>(entry)}};
    }
    // Invalid UTF-8 in a key or text is written as U+FFFD rather than refused.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A failed write keeps the new value in memory and sets the flag, which makes Set write again even
// for an equal value.
void WriteLocked(Store& s) {
    s.unsaved = !AtomicFile::Write(FileIn(s.folder), TextLocked(s));
}

void Set(const std::string& key, Entry value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.entries.find(key);
    // The comparison covers the type as well: an int 1 and a float 1 are different entries, so a
    // change of type alone is still written.
    if (it != s.entries.end() && it->second == value && !s.unsaved) return;  // unchanged: no write
    s.entries[key] = std::move(value);
    WriteLocked(s);
}

template <class T>
T Get(const std::string& key, const T& def) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return def;
    // Nothing is converted: an int 3 asked for as a float gives null here and the caller gets the
    // default.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
    return Get<int>(key, def);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // JSON has no form for NaN or infinity, so such a value could not be read back.
    if (!std::isfinite(value)) {
        Log::Warning("preferences: refusing to store a non-finite number under \"" + key + "\"");
        return;
    }
    Set(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    return Get<float>(key, def);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return Get<std::string>(key, def);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.entries.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.entries.erase(key) != 0) WriteLocked(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    s.entries.clear();
    // Written even when the map was already empty, so a successful call leaves an empty object in
    // the file.
    WriteLocked(s);
}

void PlayerPrefs::Save() {}

std::string PlayerPrefs::ToJson() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return TextLocked(s);
}

void PlayerPrefs::Reload() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Skips EnsureLoaded, which would do nothing while the folder is unchanged; values whose last
    // write failed are dropped here.
    LoadLocked(s);
}

}  // namespace pb
