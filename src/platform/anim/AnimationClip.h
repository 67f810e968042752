#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace pb {

/// A timed animation read from assets/anim/clips/<name>.json: tracks that move, turn, scale,
/// show and hide child objects, tint their materials or drive float fields of their components,
/// and events that call methods by name at given times. Immutable and shared once loaded; an
/// Animator plays it. See docs/animation.md for the file format.
class AnimationClip {
  public:
    /// The asset kind scene files name for clip fields.
    static constexpr const char* kAssetKind = "AnimationClip";

    /// How a track moves from one key to the next (set on the earlier key).
    enum class Interpolation {
        Linear,    ///< straight blend
        Constant,  ///< holds the earlier key's value until the next key
        Smooth,    ///< eases out of the earlier key and into the next (zero slope at both)
    };

    /// What a track drives on its target object.
    enum class Property {
        LocalPosition,     ///< 3 values, local units
        LocalEulerAngles,  ///< 3 values, degrees, each blended on its own (no wrap-around)
        LocalRotation,     ///< 4 values, a quaternion [x, y, z, w], blended along the short arc
        LocalScale,        ///< 3 values
        Active,            ///< 1 value: the object is active while it is 0.5 or more; never blended
        MaterialColor,     ///< 4 values (r, g, b, a): a named colour of a renderer's material
        ComponentFloat,    ///< 1 value: a reflected float field of a component
    };

    /// One key: the value from `time` (seconds from the clip's start) on.
    struct Key {
        float time = 0;
        std::array<float, 4> value{};
        Interpolation interpolation = Interpolation::Linear;
    };

    /// One animated property of one object below the animator.
    struct Track {
        std::string path;  ///< relative path from the animator's object ("" = the object itself)
        Property property = Property::LocalPosition;
        std::string
            component;       ///< MaterialColor: the renderer's type name; ComponentFloat: the component type
        std::string member;  ///< MaterialColor: the colour name ("_Color"); ComponentFloat: the field name
        int width = 3;       ///< how many of a key's values are used (1, 3 or 4)
        std::vector<Key> keys;  ///< sorted by time, at least one
        int channel = 0;        ///< the same target and property share a channel in every clip (blending)

        /// The track's value at `time` seconds: the first key's before it, the last key's after it.
        std::array<float, 4> Evaluate(float time) const;
        /// "Body/Wing:localPosition" and the like, for messages.
        std::string Describe() const;
    };

    /// A method called by name on the animator's object when playback passes `time`.
    struct Event {
        float time = 0;      ///< seconds from the clip's start, 0..length
        std::string method;  ///< a reflected method of any component on the animator's object
        Value argument;      ///< int, float, text, or std::monostate for none
    };

    /// Loads assets/anim/clips/<name>.json; nullptr with every problem in `error` when the file is
    /// missing or broken ("anim/clips/Run.json: tracks[1].keys[0].v: …", one per line).
    static std::shared_ptr<const AnimationClip> LoadAsset(const std::string& name, std::string& error);
    /// Builds a clip from JSON text (as LoadAsset does with the file's contents); `file` names the
    /// source in messages.
    static std::shared_ptr<const AnimationClip> Parse(const std::string& name, std::string_view text,
                                                      const std::string& file, std::string& error);

    /// The name it was loaded by ("TestDie").
    const std::string& name() const { return name_; }
    /// Duration in seconds (> 0).
    float length() const { return length_; }
    /// Whether playback starts over at the end (a controller state may override it).
    bool loop() const { return loop_; }
    /// Every track, in file order.
    const std::vector<Track>& tracks() const { return tracks_; }
    /// Sorted by time; events at the same time keep their order in the file.
    const std::vector<Event>& events() const { return events_; }

  private:
    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

}  // namespace pb
