/*
 * Turns the JSON text of a video into a list of steps sorted by start time. LoadAsset reads the
 * text and passes it to Parse, which runs ReadStep on each entry; ReadStep picks the step kind and
 * uses the small readers above it for placements, colours and target fields. Mistakes do not stop
 * the reading: they gather in one Problems object, so an author sees them together. Parse hands
 * out a clip only if that object is still empty at the end, so a half-filled step does not reach a
 * player.
 */
#include "platform/video/VideoClip.h"

#include <algorithm>

#include "platform/anim/AssetJson.h"

namespace pb {

using nlohmann::json;
using Problems = AssetJson::Problems;

namespace {

// Accepts exactly three numbers in an array; four are refused by the count. `out` keeps its old
// value on failure.
bool ReadVector3(const json& v, Vector3& out) {
    float f[4];
    int n = 0;
    if (!v.is_array() || !AssetJson::Floats(v, f, n) || n != 3) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

/// Euler angles [x, y, z] in degrees, or a quaternion [x, y, z, w].
bool ReadRotation(const json& v, Quaternion& out) {
    float f[4];
    int n = 0;
    if (!v.is_array() || !AssetJson::Floats(v, f, n) || (n != 3 && n != 4)) return false;
    // The count alone decides the meaning: [0, 90, 0] is read as Euler angles, [0, 0, 0, 2] as a
    // quaternion. Normalizing means a hand-typed quaternion need not have unit length before the
    // player blends with it.
    out = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion::Normalize({f[0], f[1], f[2], f[3]});
    return true;
}

// Bare numbers and booleans are turned away before Floats sees them, while arrays and strings go
// through. Alpha is optional: [1, 0, 0] gives (1, 0, 0, 1).
bool ReadColor(const json& v, Color& out) {
    float f[4] = {0, 0, 0, 1};
    int n = 0;
    if (v.is_number() || v.is_boolean() || !AssetJson::Floats(v, f, n) || n < 3) return false;
    out = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
    return true;
}

/// Reads a {"p": [x, y, z], "r": [x, y, z]} placement; returns which parts were there.
void ReadPlacement(const json& j, const std::string& where, bool& hasP, Vector3& p, bool& hasR, Quaternion& r,
                   Problems& problems) {
    // Cleared first, so input that is not an object leaves both parts marked as absent.
    hasP = hasR = false;
    if (!j.is_object()) {
        problems.Add(where, "expected {\"p\": [x, y, z], \"r\": [x, y, z]}, got " + AssetJson::KindOf(j));
        return;
    }
    AssetJson::CheckMembers(j, {"p", "r"}, where, problems);
    if (j.contains("p")) {
        // A malformed part counts as absent and is reported here, so callers need not report it
        // again.
        hasP = ReadVector3(j["p"], p);
        if (!hasP) problems.Add(AssetJson::Join(where, "p"), "expected a list of 3 numbers");
    }
    if (j.contains("r")) {
        hasR = ReadRotation(j["r"], r);
        if (!hasR)
            problems.Add(AssetJson::Join(where, "r"),
                         "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
    }
}

// `step.material` must be read before this call: it decides whether "component" falls back to
// "Renderer" and, when `fieldRequired` is false, whether component and field may be left out. Text
// and frames steps pass true; a fade passes false, because a material colour replaces the field.
void ReadTargetField(const json& s, const std::string& where, VideoClip::Step& step, bool fieldRequired,
                     Problems& problems) {
    step.component =
        AssetJson::String(s, "component", step.material.empty() ? "" : "Renderer", where, problems);
    step.field = AssetJson::String(s, "field", "", where, problems);
    if (fieldRequired || step.material.empty()) {
        if (step.component.empty())
            problems.Add(AssetJson::Join(where, "component"), "missing (the component type)");
        if (step.field.empty())
            problems.Add(AssetJson::Join(where, "field"), "missing (the reflected field to set)");
    }
}

// Fills `step` as far as the input allows and carries on after each problem. The members shared by
// the kinds are read first, then the branch for "type" checks the allowed members and reads its
// own.
void ReadStep(const json& s, const std::string& where, VideoClip::Step& step, Problems& problems) {
    using K = VideoClip::StepKind;
    const std::string type = AssetJson::String(s, "type", "", where, problems);
    step.at = AssetJson::Number(s, "at", 0, where, problems);
    if (step.at < 0) problems.Add(AssetJson::Join(where, "at"), "must not be negative");
    step.target = AssetJson::String(s, "target", "", where, problems);
    // "." is another spelling for the player's own object; the player knows that object as the
    // empty path.
    if (step.target == ".") step.target.clear();
    const std::string ease = AssetJson::String(s, "ease", "linear", where, problems);
    if (ease == "smooth") {
        step.ease = VideoClip::Ease::Smooth;
    } else if (ease != "linear") {
        problems.Add(AssetJson::Join(where, "ease"), "expected \"linear\" or \"smooth\"");
    }
    if (type == "move") {
        step.kind = K::Move;
        AssetJson::CheckMembers(s, {"type", "at", "target", "ease", "duration", "from", "to"}, where,
                                problems);
        step.duration = AssetJson::Number(s, "duration", 0, where, problems);
        if (!s.contains("to")) {
            problems.Add(AssetJson::Join(where, "to"), "missing (the placement to move to)");
        } else {
            ReadPlacement(s["to"], AssetJson::Join(where, "to"), step.movesPosition, step.toPosition,
                          step.movesRotation, step.toRotation, problems);
            // Reports just a literally empty {}. A "to" with a malformed part also ends with both
            // flags false, but ReadPlacement has already complained about it.
            if (!step.movesPosition && !step.movesRotation && s["to"].is_object() && s["to"].empty())
                problems.Add(AssetJson::Join(where, "to"), "needs \"p\", \"r\" or both");
        }
        if (s.contains("from"))
            ReadPlacement(s["from"], AssetJson::Join(where, "from"), step.hasFromPosition, step.fromPosition,
                          step.hasFromRotation, step.fromRotation, problems);
    } else if (type == "text") {
        step.kind = K::Text;
        AssetJson::CheckMembers(s, {"type", "at", "target", "ease", "component", "field", "value"}, where,
                                problems);
        ReadTargetField(s, where, step, true, problems);
        if (!s.contains("value")) problems.Add(AssetJson::Join(where, "value"), "missing (the text to show)");
        step.text = AssetJson::String(s, "value", "", where, problems);
    } else if (type == "fade") {
        step.kind = K::Fade;
        AssetJson::CheckMembers(
            s, {"type", "at", "target", "ease", "component", "field", "material", "duration", "from", "to"},
            where, problems);
        // Has to come before ReadTargetField, which looks at the material to choose its default
        // and its checks.
        step.material = AssetJson::String(s, "material", "", where, problems);
        ReadTargetField(s, where, step, false, problems);
        // Asks whether the member is present instead of testing `step.field`, so "field": ""
        // beside a material is reported too.
        if (!step.material.empty() && s.contains("field"))
            problems.Add(AssetJson::Join(where, "field"), "give \"field\" or \"material\", not both");
        step.duration = AssetJson::Number(s, "duration", 0, where, problems);
        if (!s.contains("to") || !ReadColor(s["to"], step.toColor))
            problems.Add(AssetJson::Join(where, "to"),
                         "expected a colour: [r, g, b(, a)] or \"#RRGGBB(AA)\"");
        if (s.contains("from")) {
            step.hasFromColor = ReadColor(s["from"], step.fromColor);
            if (!step.hasFromColor)
                problems.Add(AssetJson::Join(where, "from"),
                             "expected a colour: [r, g, b(, a)] or \"#RRGGBB(AA)\"");
        }
    } else if (type == "frames") {
        step.kind = K::Frames;
        AssetJson::CheckMembers(s, {"type", "at", "target", "ease", "component", "field", "fps", "images"},
                                where, problems);
        ReadTargetField(s, where, step, true, problems);
        step.fps = AssetJson::Number(s, "fps", 12, where, problems);
        // Written as a negated comparison so that a NaN would fail as well as zero and negative
        // rates.
        if (!(step.fps > 0)) problems.Add(AssetJson::Join(where, "fps"), "must be above 0");
        const json& images = AssetJson::List(s, "images", where, problems);
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (!images[i].is_string())
                problems.Add(AssetJson::At(AssetJson::Join(where, "images"), i), "expected an image name");
            else
                step.images.push_back(images[i].get<std::string>());
        }
        if (step.images.empty()) problems.Add(AssetJson::Join(where, "images"), "needs at least one image");
        // Frames steps have no "duration" member; it follows from the list, so 24 images at 12 fps
        // last 2 s. The guard avoids dividing by zero after a bad fps, which leaves the duration
        // at 0.
        if (step.fps > 0) step.duration = static_cast<float>(step.images.size()) / step.fps;
    } else if (type == "event") {
        step.kind = K::Event;
        AssetJson::CheckMembers(s, {"type", "at", "target", "method", "int", "float", "string"}, where,
                                problems);
        step.method = AssetJson::String(s, "method", "", where, problems);
        if (step.method.empty())
            problems.Add(AssetJson::Join(where, "method"), "missing (the method to call)");
        // "target" is in the list of allowed members above so that it gets this more helpful
        // message.
        if (s.contains("target"))
            problems.Add(AssetJson::Join(where, "target"), "events call the player's own object");
        // Counts the arguments given. With none, `step.argument` keeps its default value; with
        // two, the later one overwrites the earlier, which does no harm because the problem added
        // below rejects the clip.
        int given = 0;
        if (s.contains("int")) step.argument = AssetJson::Integer(s, "int", 0, where, problems), ++given;
        if (s.contains("float")) step.argument = AssetJson::Number(s, "float", 0, where, problems), ++given;
        if (s.contains("string"))
            step.argument = AssetJson::String(s, "string", "", where, problems), ++given;
        if (given > 1) problems.Add(where, "an event takes at most one of \"int\", \"float\" and \"string\"");
    } else {
        problems.Add(AssetJson::Join(where, "type"),
                     (type.empty() ? std::string("missing") : "\"" + type + "\" is not a step type") +
                         " (move, text, fade, frames or event)");
    }
    // Concerns move and fade, which read their duration from the file. Text and event steps keep
    // 0, and frames compute theirs.
    if (step.duration < 0) problems.Add(AssetJson::Join(where, "duration"), "must not be negative");
}

}  // namespace

// `error` is written on failure and left alone on success. Parse starts its own Problems, so the
// messages come either from reading the file or from its content, not from both.
std::shared_ptr<const VideoClip> VideoClip::LoadAsset(const std::string& name, std::string& error) {
    Problems problems;
    problems.file = "video/" + name + ".json";
    std::string text;
    if (!AssetJson::ReadText(problems.file, text, problems)) {
        error = problems.Text();
        return nullptr;
    }
    return Parse(name, text, problems.file, error);
}

std::shared_ptr<const VideoClip> VideoClip::Parse(const std::string& name, std::string_view text,
                                                  const std::string& file, std::string& error) {
    Problems problems;
    problems.file = file;
    json root;
    if (!AssetJson::Parse(text, root, problems)) {
        error = problems.Text();
        return nullptr;
    }
    auto video = std::make_shared<VideoClip>();
    video->name_ = name;
    AssetJson::CheckMembers(root, {"length", "steps"}, "", problems);
    const json& steps = AssetJson::List(root, "steps", "", problems);
    // The latest end of any step, which need not belong to the last one to start: a step at 0
    // lasting 10 s outlasts one at 8 lasting 1 s, giving 10.
    float lastEnd = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string where = AssetJson::At("steps", i);
        if (!steps[i].is_object()) {
            problems.Add(where, "expected an object, got " + AssetJson::KindOf(steps[i]));
            // Skips the broken entry but still checks the ones after it.
            continue;
        }
        Step step;
        ReadStep(steps[i], where, step, problems);
        lastEnd = std::max(lastEnd, step.end());
        video->steps_.push_back(std::move(step));
    }
    // VideoPlayer stops at the first step that lies in the future, so it depends on this order.
    // Sorting after the reading keeps the index in messages such as steps[2] equal to the position
    // in the file.
    std::stable_sort(video->steps_.begin(), video->steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    // A "length" beyond the last step keeps the video running: steps ending at 4 s with a length
    // of 6 add 2 s before the end event or the next loop.
    video->length_ = AssetJson::Number(root, "length", lastEnd, "", problems);
    if (video->length_ + 1e-6f < lastEnd)
        problems.Add("length", "ends before the last step does (at " + std::to_string(lastEnd) + " s)");
    // Catches more than an empty list: a lone text step at 0 also ends at 0, so it needs an
    // explicit "length".
    if (!(video->length_ > 0)) problems.Add("", "a video needs steps or a \"length\" above 0");
    if (!problems.empty()) {
        error = problems.Text();
        return nullptr;
    }
    return video;
}

}  // namespace pb
