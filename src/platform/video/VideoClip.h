#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace pb {

/// A scripted "video" read from assets/video/<name>.json: a timed list of steps played by a
/// VideoPlayer — camera moves, texts, colour fades, image-frame sequences and method calls.
/// Immutable and shared once loaded. See docs/animation.md for the file format.
class VideoClip {
  public:
    /// The asset kind scene files name for video fields.
    static constexpr const char* kAssetKind = "VideoClip";

    /// What a step does.
    enum class StepKind {
        Move,    ///< blends an object's local position and/or rotation
        Text,    ///< sets a text field of a component (subtitles, captions)
        Fade,    ///< blends a colour field of a component, or a material colour
        Frames,  ///< shows a list of images one after another by setting a text field (image names)
        Event,   ///< calls a method by name on the player's object
    };
    /// How moves and fades progress over their duration.
    enum class Ease {
        Linear,  ///< constant speed
        Smooth,  ///< eases in and out (zero speed at both ends)
    };

    /// One timed step. `target` is an object path: relative to the player's object ("" = the
    /// object itself, "Screen/Caption"), or from the scene root when it starts with '/'.
    struct Step {
        StepKind kind = StepKind::Text;  ///< what the step does
        float at = 0;                    ///< start, seconds from the video's start
        float duration = 0;              ///< Move and Fade: blend time (0 = jump); Frames: images / fps
        Ease ease = Ease::Linear;        ///< Move and Fade: how they progress
        std::string target;              ///< the object the step acts on (see above)
        std::string component;           ///< Text, Fade, Frames: the component type to reach
        std::string field;               ///< Text, Frames: a text field; Fade: a colour field
        std::string material;            ///< Fade: a material colour name instead of a field ("_Color")

        // Move: a missing "from" part starts where the object is when the step begins.
        bool movesPosition = false;    ///< "to" has "p"
        bool movesRotation = false;    ///< "to" has "r"
        bool hasFromPosition = false;  ///< "from" has "p"
        bool hasFromRotation = false;  ///< "from" has "r"
        Vector3 fromPosition;          ///< local position at the start
        Vector3 toPosition;            ///< local position at the end
        Quaternion fromRotation;       ///< local rotation at the start
        Quaternion toRotation;         ///< local rotation at the end

        // Fade: a missing "from" starts at the colour the target has when the step begins.
        bool hasFromColor = false;  ///< "from" was given
        Color fromColor;            ///< colour at the start
        Color toColor;              ///< colour at the end

        std::string text;                 ///< Text
        std::vector<std::string> images;  ///< Frames
        float fps = 12;                   ///< Frames: images a second

        std::string method;  ///< Event
        Value argument;      ///< Event: int, float, text or none

        /// When the step is over, seconds from the video's start.
        float end() const { return at + duration; }
    };

    /// Loads assets/video/<name>.json; nullptr with every problem in `error` (one
    /// "file: JSON path: message" per line) when missing or broken.
    static std::shared_ptr<const VideoClip> LoadAsset(const std::string& name, std::string& error);
    /// Builds a video from JSON text; `file` names the source in messages.
    static std::shared_ptr<const VideoClip> Parse(const std::string& name, std::string_view text,
                                                  const std::string& file, std::string& error);

    /// The name it was loaded by ("Intro").
    const std::string& name() const { return name_; }
    /// Seconds from start to end (the given "length", else the end of the last step).
    float length() const { return length_; }
    /// Sorted by start time; steps starting together keep their order in the file.
    const std::vector<Step>& steps() const { return steps_; }

  private:
    std::string name_;
    float length_ = 0;
    std::vector<Step> steps_;
};

}  // namespace pb
