/*
 * Turns JSON text into typed values while gathering problems instead of stopping at the first.
 * Text is read, parsed and checked to be an object; the typed getters then pull members out of it.
 * A getter stays silent about an absent member, but reports one of the wrong type, and returns the
 * fallback in both cases so the caller can carry on. Success of a load therefore has to be judged
 * by whether the shared Problems is still empty, not by the values returned.
 */
#include "platform/anim/AssetJson.h"

#include "platform/core/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/math/Color.h"

namespace pb {

using nlohmann::json;

void AssetJson::Problems::Add(const std::string& path, const std::string& message) {
    lines.push_back(path.empty() ? file + ": " + message : file + ": " + path + ": " + message);
}

std::string AssetJson::Problems::Text() const {
    std::string out;
    for (const std::string& line : lines) {
        // Puts the newline before each line but the first, so the text has no trailing break.
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

bool AssetJson::ReadText(const std::string& relative, std::string& out, Problems& problems) {
    const auto path = AssetPaths::File(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.Add("", "file not found (" + path.string() + ")");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

std::vector<std::string> AssetJson::NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    const auto dir = AssetPaths::File(folder);
    // The error code turns a missing folder into an empty list instead of an exception.
    if (!std::filesystem::is_directory(dir, ec)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool AssetJson::ReadFile(const std::string& relative, json& out, Problems& problems) {
    std::string text;
    // Parsing is skipped when reading fails, so a missing file gives one problem and not a second
    // about bad JSON.
    return ReadText(relative, text, problems) && Parse(text, out, problems);
}

bool AssetJson::Parse(std::string_view text, json& out, Problems& problems) {
    try {
        // The parser reports syntax errors by throwing; the catch turns them into an ordinary
        // problem with no JSON path.
        out = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        problems.Add("", std::string("not valid JSON (") + e.what() + ")");
        return false;
    }
    // On this failure `out` already holds the parsed value, for instance a list, so callers must
    // heed the result before using it.
    if (!out.is_object()) {
        problems.Add("", "the top level must be one object");
        return false;
    }
    return true;
}

void AssetJson::CheckMembers(const json& object, std::initializer_list<const char*> allowed,
                             const std::string& path, Problems& problems) {
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            known = known || it.key() == a;
        // With path "states[2]" and member "sped" the problem is filed under "states[2].sped".
        if (!known) problems.Add(Join(path, it.key()), "unknown member");
    }
}

std::string AssetJson::KindOf(const json& j) {
    return FieldJson::KindOf(j);
}

float AssetJson::Number(const json& object, const char* key, float fallback, const std::string& path,
                        Problems& problems) {
    // On a value that is not an object, find returns end, so the member counts as absent and the
    // fallback is used.
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        problems.Add(Join(path, key), "expected a number, got " + KindOf(*it));
        return fallback;
    }
    return it->get<float>();
}

int AssetJson::Integer(const json& object, const char* key, int fallback, const std::string& path,
                       Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    // Accepts a float without a fraction: 3.0 passes as 3, while 2.5 floors to 2, differs, and is
    // reported as not whole.
    if (it->is_number_integer() || it->is_number_unsigned() ||
        (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>())) {
        const double d = it->get<double>();
        // The range is tested as a double, which holds each 32-bit integer exactly, because
        // casting an out-of-range double to int is undefined. 2147483647 passes and 2147483648 is
        // reported.
        if (d >= -2147483648.0 && d <= 2147483647.0) return static_cast<int>(d);
        problems.Add(Join(path, key), "whole number out of range");
        return fallback;
    }
    problems.Add(Join(path, key), "expected a whole number, got " + KindOf(*it));
    return fallback;
}

bool AssetJson::Bool(const json& object, const char* key, bool fallback, const std::string& path,
                     Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) {
        problems.Add(Join(path, key), "expected true or false, got " + KindOf(*it));
        return fallback;
    }
    return it->get<bool>();
}

std::string AssetJson::String(const json& object, const char* key, const std::string& fallback,
                              const std::string& path, Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) {
        problems.Add(Join(path, key), "expected text, got " + KindOf(*it));
        return fallback;
    }
    return it->get<std::string>();
}

const json& AssetJson::List(const json& object, const char* key, const std::string& path,
                            Problems& problems) {
    // Static, because the function returns a reference that must outlive the call. A list that is
    // found is returned by reference into `object`, which the caller must keep alive while using
    // it.
    static const json kEmpty = json::array();
    auto it = object.find(key);
    if (it == object.end()) return kEmpty;
    if (!it->is_array()) {
        problems.Add(Join(path, key), "expected a list, got " + KindOf(*it));
        return kEmpty;
    }
    return *it;
}

// Fills only the first `count` entries of `out` and leaves the rest as they were. After false,
// both may be partly written: [1, "x"] leaves out[0] at 1 and count at 2.
bool AssetJson::Floats(const json& value, float out[4], int& count) {
    if (value.is_number()) {
        out[0] = value.get<float>();
        count = 1;
        return std::isfinite(out[0]);
    }
    if (value.is_boolean()) {
        out[0] = value.get<bool>() ? 1.0f : 0.0f;
        count = 1;
        return true;
    }
    if (value.is_string()) {
        Color c;
        if (!Color::FromHex(value.get<std::string>(), c)) return false;
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
        count = 4;
        return true;
    }
    // An empty list is refused as well as one of five or more, so success means a count from 1 to
    // 4.
    if (!value.is_array() || value.empty() || value.size() > 4) return false;
    count = static_cast<int>(value.size());
    for (int i = 0; i < count; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) return false;
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
        // Tested after narrowing to float, so a number that fits a double but becomes infinite as
        // a float is refused.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

}  // namespace pb
