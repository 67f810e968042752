#pragma once
#include <string>
#include <string_view>

namespace pb {

/// The persistent key-value preferences store: a handful of settings kept outside the save
/// record. Everything lives in one file, "<data folder>/prefs.json", rewritten atomically on
/// every change, so there is nothing to flush. Each key holds one typed value (whole number,
/// number or text); setting a key replaces its value and its type, and a getter asked for a key
/// that holds another type returns its default. An unreadable file is moved aside (one log line)
/// and the store starts empty. Safe to call from any thread.
///
/// The file and ToJson share one shape: an object of keys, each an object with one member naming
/// the type, sorted by key: {"timesAppOpen":{"int":3},"volume":{"float":0.5},"UserAge":{"string":"21"}}
class PlayerPrefs {
  public:
    /// Stores a whole number under `key`.
    static void SetInt(const std::string& key, int value);
    /// The whole number under `key`; `def` when the key is missing or holds another type.
    static int GetInt(const std::string& key, int def = 0);
    /// Stores a number under `key`. NaN and infinities are refused with a log line (key unchanged).
    static void SetFloat(const std::string& key, float value);
    /// The number under `key`; `def` when the key is missing or holds another type.
    static float GetFloat(const std::string& key, float def = 0.0f);
    /// Stores a UTF-8 text under `key`.
    static void SetString(const std::string& key, const std::string& value);
    /// The text under `key`; `def` when the key is missing or holds another type.
    static std::string GetString(const std::string& key, const std::string& def = "");
    /// Whether `key` holds a value of any type.
    static bool HasKey(const std::string& key);
    /// Removes `key` (nothing happens when it is missing).
    static void DeleteKey(const std::string& key);
    /// Removes every key.
    static void DeleteAll();
    /// Nothing to do: every change has already been written. Kept for callers that flush.
    static void Save();
    /// Every entry, in the file's shape (see the class comment).
    static std::string ToJson();
    /// Forgets the in-memory copy and reads the file of the current data folder again. The store
    /// also does this by itself whenever the data folder has changed since it last read.
    static void Reload();
};

}  // namespace pb
