#pragma once
// Engine-internal: reading the animation and video data files. Game code never includes this header.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pb {

/// Small helpers for the hand-written JSON data files of the animation and video modules
/// (clips, controllers, videos). Every problem is collected as "file: JSON path: message" so one
/// broken file reports everything wrong with it at once.
class AssetJson {
  public:
    /// The problems found in one file. `file` is the path below the asset root, for messages.
    struct Problems {
        std::string file;                ///< "anim/clips/Run.json"
        std::vector<std::string> lines;  ///< one "file: path: message" per problem

        /// Adds one problem at JSON path `path` ("states[2].clip"; empty for the whole file).
        void Add(const std::string& path, const std::string& message);
        bool empty() const { return lines.empty(); }
        /// Every line joined with newlines.
        std::string Text() const;
    };

    /// The names of the .json files in `folder` below the asset root, sorted ("anim/clips" → "Run" …).
    static std::vector<std::string> NamesIn(const std::string& folder);
    /// Loads every file in `folder` as a T (T::LoadAsset) and returns every problem found, one
    /// "file: JSON path: message" per entry: the asset check of one kind of file.
    template <class T>
    static std::vector<std::string> CheckEvery(const std::string& folder) {
        std::vector<std::string> problems;
        for (const std::string& name : NamesIn(folder)) {
            std::string error;
            if (!T::LoadAsset(name, error)) problems.push_back(error);
        }
        return problems;
    }

    /// Reads `relative` (below the asset root) as one JSON object. False, with the reason in
    /// `problems`, when the file is missing, is not valid JSON, or its top level is not an object.
    static bool ReadFile(const std::string& relative, nlohmann::json& out, Problems& problems);
    /// Reads `relative` (below the asset root) as text; false with a problem when it is missing.
    static bool ReadText(const std::string& relative, std::string& out, Problems& problems);
    /// Parses `text` as one JSON object (same rules as ReadFile).
    static bool Parse(std::string_view text, nlohmann::json& out, Problems& problems);

    /// Reports every member of `object` whose name is not in `allowed` (catches typos).
    static void CheckMembers(const nlohmann::json& object, std::initializer_list<const char*> allowed,
                             const std::string& path, Problems& problems);
    /// `object[key]` as a finite number; `fallback` when absent; a problem when of the wrong type.
    static float Number(const nlohmann::json& object, const char* key, float fallback,
                        const std::string& path, Problems& problems);
    /// `object[key]` as a whole number; `fallback` when absent.
    static int Integer(const nlohmann::json& object, const char* key, int fallback, const std::string& path,
                       Problems& problems);
    /// `object[key]` as true/false; `fallback` when absent.
    static bool Bool(const nlohmann::json& object, const char* key, bool fallback, const std::string& path,
                     Problems& problems);
    /// `object[key]` as text; `fallback` when absent.
    static std::string String(const nlohmann::json& object, const char* key, const std::string& fallback,
                              const std::string& path, Problems& problems);
    /// `object[key]` as a list; an empty list when absent; a problem when not a list.
    static const nlohmann::json& List(const nlohmann::json& object, const char* key, const std::string& path,
                                      Problems& problems);
    /// Reads 1..4 finite numbers (a number alone counts as one) into `out`; false when it does not fit.
    /// Colours may also be "#RRGGBB" / "#RRGGBBAA" text (then 4 values).
    static bool Floats(const nlohmann::json& value, float out[4], int& count);
    /// A JSON value's kind in words, for messages ("a list", "text" …).
    static std::string KindOf(const nlohmann::json& value);
    /// "path.key" (or "key" at the top level).
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    /// "path[i]".
    static std::string At(const std::string& path, std::size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }
};

}  // namespace pb
