#pragma once
#include <string>
#include <vector>

namespace pb {

/// The mixer: a tree of groups (Master → SFX → Chick …), each with a volume in decibels, and
/// named parameters that expose a group's volume to game code ("volumeSFX", "ChickSFX",
/// "volumeM"). A source routed to a group is heard at its own volume times the gain of every
/// group from there up to the root. −80 dB (or less) is silence.
///
/// Described by assets/audio/mixer.json; each engine owns one (through AudioSystem), so values
/// set by game code last for the whole run, across scene loads.
class AudioMixer {
  public:
    static constexpr float kSilentDb = -80.0f;  ///< at or below: gain 0
    static constexpr float kMaxDb = 20.0f;      ///< values above are clamped to this

    /// One group: its parent (index into groups(), −1 for a root) and its volume.
    struct Group {
        std::string name;
        int parent = -1;
        float volumeDb = 0;
    };
    /// An exposed parameter: the group whose volume it sets, and that volume as loaded.
    struct Parameter {
        std::string name;
        int group = 0;
        float defaultDb = 0;
    };

    /// A mixer with just the "Master" group and no parameters.
    AudioMixer();

    /// Parses mixer JSON; on failure false with `error` as "file: member.path: what".
    static bool Parse(const std::string& file, const std::string& json, AudioMixer& out, std::string& error);
    /// Loads assets/audio/mixer.json; on any problem logs one error line and returns the default.
    static AudioMixer LoadDefault();

    /// Sets the parameter `name` of the current engine's mixer, in dB (clamped to −80..20);
    /// false when there is no engine or no such parameter.
    static bool SetFloat(const std::string& name, float dB);
    /// Reads the parameter `name` of the current engine's mixer; false (and `dB` untouched) when
    /// there is no engine or no such parameter.
    static bool GetFloat(const std::string& name, float& dB);

    /// This mixer's parameter `name` (see SetFloat).
    bool Set(const std::string& name, float dB);
    /// This mixer's parameter `name` (see GetFloat).
    bool Get(const std::string& name, float& dB) const;
    /// Every parameter back to its loaded value.
    void ResetParameters();

    /// Index of the group named `name`, −1 when there is none.
    int FindGroup(const std::string& name) const;
    /// Linear gain of group `index` times that of all its ancestors (0 for a bad index).
    float ChainGain(int index) const;
    /// ChainGain of the group named `name`; the Master (root) group's for "" ; −1 when unknown.
    float ChainGain(const std::string& name) const;
    /// Groups in file order (parents before children).
    const std::vector<Group>& groups() const { return groups_; }
    /// Exposed parameters in file order.
    const std::vector<Parameter>& parameters() const { return parameters_; }

    /// Linear gain for a level in dB: 10^(dB/20), and exactly 0 at or below −80 dB.
    static float DbToGain(float dB);

  private:
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace pb
