/*
 * Reads the mixer's group tree and parameters from JSON and turns decibel volumes into linear
 * gains. Parse accepts a file only as a whole and stores parents before children, an order
 * ChainGain depends on. Parameters hold no live value of their own: Set and Get go through to the
 * volume of the group they name, which is what ChainGain multiplies.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pb {

using nlohmann::json;

// Gives every new mixer a root at index 0, so ChainGain(0) is valid even when no file could be
// loaded.
AudioMixer::AudioMixer() {
    groups_.push_back(Group{"Master", -1, 0});
}

float AudioMixer::DbToGain(float dB) {
    // Negated so that NaN, for which every comparison is false, also ends as silence. Otherwise 20
    // dB gives 10, 0 dB gives 1 and −20 dB gives 0.1.
    if (!(dB > kSilentDb)) return 0.0f;  // also NaN
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

// Builds into a local mixer and moves it to `out` only at the end, so a failure at any point
// leaves `out` as it was. The first problem found ends the parse.
bool AudioMixer::Parse(const std::string& file, const std::string& text, AudioMixer& out,
                       std::string& error) {
    auto fail = [&](const std::string& where, const std::string& message) {
        error = file + ": " + where + ": " + message;
        return false;
    };
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    if (!root.is_object()) return fail("top level", "expected one JSON object");
    // Unknown members are errors, so a misspelt one is reported instead of silently ignored.
    // "comment" is allowed at this level only, not inside groups or parameters.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "groups" && it.key() != "parameters" && it.key() != "comment")
            return fail(it.key(), "unknown member (expected groups, parameters)");
    AudioMixer made;
    // Drops the constructor's Master; otherwise a file that defines its own would fail as a
    // duplicate, and the file's first group would not be the root.
    made.groups_.clear();
    auto groups = root.find("groups");
    if (groups == root.end() || !groups->is_array() || groups->empty())
        return fail("groups", "expected a list of groups");
    for (std::size_t i = 0; i < groups->size(); ++i) {
        const json& g = (*groups)[i];
        const std::string w = "groups[" + std::to_string(i) + "]";
        if (!g.is_object()) return fail(w, "expected an object with name, parent, volume");
        for (auto it = g.begin(); it != g.end(); ++it)
            if (it.key() != "name" && it.key() != "parent" && it.key() != "volume")
                return fail(w + "." + it.key(), "unknown member (expected name, parent, volume)");
        Group group;
        auto name = g.find("name");
        if (name == g.end() || !name->is_string() || name->get<std::string>().empty())
            return fail(w + ".name", "expected the group's name");
        group.name = name->get<std::string>();
        if (made.FindGroup(group.name) >= 0)
            return fail(w + ".name", "a second group named \"" + group.name + "\"");
        if (auto parent = g.find("parent"); parent != g.end()) {
            if (!parent->is_string()) return fail(w + ".parent", "expected a group name");
            // Searches only the groups already added, so a parent's index is always lower than its
            // child's. That rules out a group being its own parent, and any cycle.
            group.parent = made.FindGroup(parent->get<std::string>());
            if (group.parent < 0)
                return fail(w + ".parent", "no group \"" + parent->get<std::string>() + "\" before this one");
        } else if (!made.groups_.empty()) {
            // The first group cannot name a parent either, as there is nothing yet to find, so a
            // parsed mixer has exactly one root, at index 0.
            return fail(w + ".parent", "missing (only the first group, the root, has no parent)");
        }
        if (auto volume = g.find("volume"); volume != g.end()) {
            if (!volume->is_number()) return fail(w + ".volume", "expected decibels");
            // Out-of-range volumes are clamped, not refused: −100 becomes −80 and 35 becomes 20.
            group.volumeDb = std::clamp(volume->get<float>(), kSilentDb, kMaxDb);
        }
        made.groups_.push_back(std::move(group));
    }
    if (auto params = root.find("parameters"); params != root.end()) {
        if (!params->is_array()) return fail("parameters", "expected a list of parameters");
        for (std::size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            const std::string w = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) return fail(w, "expected an object with name and group");
            for (auto it = p.begin(); it != p.end(); ++it)
                if (it.key() != "name" && it.key() != "group")
                    return fail(w + "." + it.key(), "unknown member (expected name, group)");
            auto name = p.find("name");
            if (name == p.end() || !name->is_string() || name->get<std::string>().empty())
                return fail(w + ".name", "expected the parameter's name");
            auto group = p.find("group");
            if (group == p.end() || !group->is_string()) return fail(w + ".group", "expected a group name");
            Parameter param;
            param.name = name->get<std::string>();
            // All groups are read by now, so a parameter may name any of them.
            param.group = made.FindGroup(group->get<std::string>());
            if (param.group < 0) return fail(w + ".group", "no group \"" + group->get<std::string>() + "\"");
            for (const Parameter& other : made.parameters_) {
                if (other.name == param.name)
                    return fail(w + ".name", "a second parameter \"" + param.name + "\"");
                // One parameter per group: two would overwrite each other's volume, and Get on one
                // would return what was set through the other.
                if (other.group == param.group)
                    return fail(w + ".group", "\"" + other.name + "\" already sets this group's volume");
            }
            // Taken after the clamp above, so the default is always within the range that Set
            // keeps.
            param.defaultDb = made.groups_[static_cast<std::size_t>(param.group)].volumeDb;
            made.parameters_.push_back(std::move(param));
        }
    }
    out = std::move(made);
    return true;
}

AudioMixer AudioMixer::LoadDefault() {
    const auto path = AssetPaths::File("audio/mixer.json");
    std::ifstream in(path);
    AudioMixer mixer;
    if (!in) {
        Log::Error("audio/mixer.json: not found (" + path.string() + "); only the Master group exists");
        return mixer;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // Parse has its own top-level checks for an empty or malformed file, so the read itself is not
    // tested; any failure ends in the one-group mixer.
    if (!Parse("audio/mixer.json", text.str(), mixer, error)) {
        Log::Error(error + "; only the Master group exists");
        return AudioMixer();
    }
    return mixer;
}

bool AudioMixer::SetFloat(const std::string& name, float dB) {
    Engine* engine = Engine::Current();
    return engine && engine->System<AudioSystem>().mixer().Set(name, dB);
}

bool AudioMixer::GetFloat(const std::string& name, float& dB) {
    Engine* engine = Engine::Current();
    return engine && engine->System<AudioSystem>().mixer().Get(name, dB);
}

bool AudioMixer::Set(const std::string& name, float dB) {
    for (const Parameter& p : parameters_)
        if (p.name == name) {
            // Clamp would pass NaN through, so it is stored as silence and Get never returns it.
            groups_[static_cast<std::size_t>(p.group)].volumeDb =
                std::isnan(dB) ? kSilentDb : std::clamp(dB, kSilentDb, kMaxDb);
            return true;
        }
    return false;
}

bool AudioMixer::Get(const std::string& name, float& dB) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) {
            dB = groups_[static_cast<std::size_t>(p.group)].volumeDb;
            return true;
        }
    return false;
}

// Touches only groups that have a parameter; Set has no way to change the others.
void AudioMixer::ResetParameters() {
    for (const Parameter& p : parameters_)
        groups_[static_cast<std::size_t>(p.group)].volumeDb = p.defaultDb;
}

int AudioMixer::FindGroup(const std::string& name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Multiplies gains from the group up to its root: a group at −20 dB under a root at −20 dB gives
// 0.1 × 0.1 = 0.01. One silent ancestor makes the result 0.
float AudioMixer::ChainGain(int index) const {
    float gain = 1;
    // Parents always come before their children, so the walk ends.
    for (int i = index; i >= 0 && i < static_cast<int>(groups_.size());
         i = groups_[static_cast<std::size_t>(i)].parent)
        gain *= DbToGain(groups_[static_cast<std::size_t>(i)].volumeDb);
    // A bad index never enters the loop and would leave the gain at 1, full loudness, so it is
    // turned into 0 here.
    return index >= 0 && index < static_cast<int>(groups_.size()) ? gain : 0.0f;
}

float AudioMixer::ChainGain(const std::string& name) const {
    // An empty name means the group at index 0, whatever the file calls it.
    if (name.empty()) return ChainGain(0);
    const int index = FindGroup(name);
    // Real gains are never negative, so −1 lets a caller tell an unknown group from a silent one.
    return index < 0 ? -1.0f : ChainGain(index);
}

}  // namespace pb
