/*
 * Turns a clip's JSON text into an immutable, shared clip and samples its tracks at a given time.
 * Parsing gathers problems instead of stopping at the first bad member, and the clip is handed out
 * only if the list is still empty at the end. A track's property is settled before its keys,
 * because it fixes how many numbers a key needs. Keys and events are sorted after reading; the
 * binary search in sampling depends on the key order. Channel numbers come from one table shared
 * by all clips parsed in the run.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <map>

#include "platform/anim/AssetJson.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace pb {

using nlohmann::json;

namespace {

/// The same target and property get the same channel in every clip, so a cross-fade can pair
/// the tracks of two clips without comparing text each frame. Clips load on the main thread.
int ChannelOf(const std::string& key) {
    // Numbers start at 1, so 0 stays the mark of a track without a channel, and entries are never
    // removed. For a known key emplace inserts nothing and returns the stored entry: with two keys
    // in the map a third gets 3, and asking again for the first still yields 1.
    static std::map<std::string, int> channels;
    auto [it, added] = channels.emplace(key, static_cast<int>(channels.size()) + 1);
    return it->second;
}

// These names go into the channel key as well as into messages, so two properties with the same
// name here could end up sharing a channel.
const char* PropertyName(AnimationClip::Property p) {
    switch (p) {
        case AnimationClip::Property::LocalPosition:
            return "localPosition";
        case AnimationClip::Property::LocalEulerAngles:
            return "localEulerAngles";
        case AnimationClip::Property::LocalRotation:
            return "localRotation";
        case AnimationClip::Property::LocalScale:
            return "localScale";
        case AnimationClip::Property::Active:
            return "active";
        case AnimationClip::Property::MaterialColor:
            return "material";
        case AnimationClip::Property::ComponentFloat:
            return "field";
    }
    return "?";
}

// Leaves the output untouched when the text is unknown, so the caller's default survives a bad
// name.
bool ParseInterpolation(const std::string& text, AnimationClip::Interpolation& out) {
    if (text == "linear") {
        out = AnimationClip::Interpolation::Linear;
    } else if (text == "constant") {
        out = AnimationClip::Interpolation::Constant;
    } else if (text == "smooth") {
        out = AnimationClip::Interpolation::Smooth;
    } else {
        return false;
    }
    return true;
}

/// Reads "property" (and "component") of a track; false with a problem when it names nothing known.
bool ParseProperty(const json& t, const std::string& where, AnimationClip::Track& track,
                   AssetJson::Problems& problems) {
    using P = AnimationClip::Property;
    const std::string prop = AssetJson::String(t, "property", "", where, problems);
    static const std::pair<const char*, P> kTransform[] = {{"localPosition", P::LocalPosition},
                                                           {"localEulerAngles", P::LocalEulerAngles},
                                                           {"localRotation", P::LocalRotation},
                                                           {"localScale", P::LocalScale},
                                                           {"active", P::Active}};
    for (auto& [name, p] : kTransform)
        if (prop == name) {
            track.property = p;
            // One number for active, four for a quaternion, three for the other transform values;
            // ParseKeys refuses keys with a different count.
            track.width = p == P::Active ? 1 : (p == P::LocalRotation ? 4 : 3);
            if (t.contains("component"))
                problems.Add(AssetJson::Join(where, "component"), "only for material colours");
            return true;
        }
    // The prefix is nine characters long, so "material._Color" gives the member "_Color", while a
    // bare "material." falls through and is refused below. This test must come before the general
    // split at the dot, which would take "material" for a component type.
    if (prop.rfind("material.", 0) == 0 && prop.size() > 9) {
        track.property = P::MaterialColor;
        track.member = prop.substr(9);
        track.component = AssetJson::String(t, "component", "Renderer", where, problems);
        track.width = 4;
        return true;
    }
    // Splits at the first dot and needs text on both sides: "Lamp.glow" gives component "Lamp" and
    // member "glow", and "Lamp.a.b" gives member "a.b".
    const auto dot = prop.find('.');
    if (dot != std::string::npos && dot > 0 && dot + 1 < prop.size()) {
        track.property = P::ComponentFloat;
        track.component = prop.substr(0, dot);
        track.member = prop.substr(dot + 1);
        track.width = 1;
        if (t.contains("component"))
            problems.Add(AssetJson::Join(where, "component"), "only for material colours");
        return true;
    }
    problems.Add(AssetJson::Join(where, "property"),
                 prop.empty()
                     ? "missing (localPosition, localEulerAngles, localRotation, localScale, active, "
                       "material.<colour> or <Component>.<field>)"
                     : "\"" + prop +
                           "\" is not an animatable property (localPosition, localEulerAngles, "
                           "localRotation, localScale, active, material.<colour> or <Component>.<field>)");
    return false;
}

void ParseKeys(const json& t, const std::string& where, AnimationClip::Track& track,
               AnimationClip::Interpolation trackInterpolation, AssetJson::Problems& problems) {
    const json& keys = AssetJson::List(t, "keys", where, problems);
    const std::string keysPath = AssetJson::Join(where, "keys");
    // The array test limits this message to a list that is really empty, as opposed to a member of
    // another type.
    if (keys.empty() && t.contains("keys") && t["keys"].is_array())
        problems.Add(keysPath, "needs at least one key");
    if (!t.contains("keys")) problems.Add(keysPath, "missing");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string kp = AssetJson::At(keysPath, k);
        const json& kj = keys[k];
        if (!kj.is_object()) {
            problems.Add(kp, "expected an object with \"time\" and \"value\", got " + AssetJson::KindOf(kj));
            continue;
        }
        AssetJson::CheckMembers(kj, {"time", "value", "interpolation"}, kp, problems);
        AnimationClip::Key key;
        key.time = AssetJson::Number(kj, "time", 0, kp, problems);
        if (!kj.contains("time")) problems.Add(AssetJson::Join(kp, "time"), "missing");
        if (key.time < 0) problems.Add(AssetJson::Join(kp, "time"), "must not be negative");
        key.interpolation = trackInterpolation;
        if (kj.contains("interpolation") &&
            !ParseInterpolation(AssetJson::String(kj, "interpolation", "", kp, problems), key.interpolation))
            problems.Add(AssetJson::Join(kp, "interpolation"),
                         "expected \"linear\", \"constant\" or \"smooth\"");
        // Overrides whatever the key or the track asked for, so blending never produces a value
        // between on and off.
        if (track.property == AnimationClip::Property::Active)
            key.interpolation = AnimationClip::Interpolation::Constant;
        auto v = kj.find("value");
        int count = 0;
        float values[4] = {0, 0, 0, 1};
        const bool colour = track.property == AnimationClip::Property::MaterialColor;
        // Floats runs before the count is compared because it is what stores the count. The count
        // must equal the track's width, except that a colour may have three numbers. The last two
        // tests turn away a boolean outside an active track and text outside a colour even when
        // the count would fit.
        if (v == kj.end()) {
            problems.Add(AssetJson::Join(kp, "value"), "missing");
        } else if (!AssetJson::Floats(*v, values, count) ||
                   !(count == track.width || (colour && count == 3)) ||
                   (v->is_boolean() && track.property != AnimationClip::Property::Active) ||
                   (v->is_string() && !colour)) {
            std::string want = track.width == 1 ? "one number"
                               : colour         ? "3 or 4 numbers (r, g, b[, a]) or \"#RRGGBB[AA]\""
                                                : "a list of " + std::to_string(track.width) + " numbers";
            if (track.property == AnimationClip::Property::Active) want = "true/false (or 0/1)";
            problems.Add(AssetJson::Join(kp, "value"), "expected " + want + ", got " + AssetJson::KindOf(*v));
        } else {
            // Three colour numbers mean an opaque colour: [1, 0, 0] is stored as 1, 0, 0, 1.
            if (colour && count == 3) values[3] = 1;
            for (int i = 0; i < 4; ++i)
                key.value[static_cast<std::size_t>(i)] = values[i];
            // Slerp in Evaluate expects unit quaternions, so the length is fixed once here: [0, 0,
            // 0, 2] is stored as 0, 0, 0, 1.
            if (track.property == AnimationClip::Property::LocalRotation) {
                Quaternion q = Quaternion::Normalize({values[0], values[1], values[2], values[3]});
                key.value = {q.x, q.y, q.z, q.w};
            }
        }
        track.keys.push_back(key);
    }
    // Keys with equal times stay in file order, which lets a pair of them make a jump: with 0 at 0
    // s, 0 at 1 s, 5 at 1 s and 5 at 2 s, the value becomes 5 at 1 s.
    std::stable_sort(
        track.keys.begin(), track.keys.end(),
        [](const AnimationClip::Key& a, const AnimationClip::Key& b) { return a.time < b.time; });
}

// False only for an entry that is not an object. An event with other problems still returns true,
// so its time takes part in the later checks.
bool ParseEvent(const json& e, const std::string& ep, AnimationClip::Event& event,
                AssetJson::Problems& problems) {
    if (!e.is_object()) {
        problems.Add(ep, "expected an object with \"time\" and \"method\", got " + AssetJson::KindOf(e));
        return false;
    }
    AssetJson::CheckMembers(e, {"time", "method", "int", "float", "string"}, ep, problems);
    event.time = AssetJson::Number(e, "time", 0, ep, problems);
    if (!e.contains("time")) problems.Add(AssetJson::Join(ep, "time"), "missing");
    if (event.time < 0) problems.Add(AssetJson::Join(ep, "time"), "must not be negative");
    event.method = AssetJson::String(e, "method", "", ep, problems);
    if (event.method.empty()) problems.Add(AssetJson::Join(ep, "method"), "missing (the method to call)");
    // Counts the argument members present. With both "int" and "string" the later one overwrites
    // the argument, the count reaches 2 and the clip is refused; with none the argument keeps its
    // empty default.
    int given = 0;
    if (e.contains("int")) {
        event.argument = AssetJson::Integer(e, "int", 0, ep, problems);
        ++given;
    }
    if (e.contains("float")) {
        event.argument = AssetJson::Number(e, "float", 0, ep, problems);
        ++given;
    }
    if (e.contains("string")) {
        event.argument = AssetJson::String(e, "string", "", ep, problems);
        ++given;
    }
    if (given > 1) problems.Add(ep, "an event takes at most one of \"int\", \"float\" and \"string\"");
    return true;
}

}  // namespace

std::array<float, 4> AnimationClip::Track::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The end tests leave only times strictly between the first and last key, so the search
    // returns neither begin nor end and both neighbours exist. It finds the first key later than
    // the time: with keys at 0, 1 and 2 s, time 1 picks the pair at 1 and 2 s.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    // For keys at 1 s and 3 s, time 1.5 gives f = 0.25, so a linear track going from 10 to 20
    // yields 12.5.
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    switch (a.interpolation) {
        case Interpolation::Constant:
            return a.value;
        case Interpolation::Smooth:
            f = Mathf::SmoothStep(0, 1, f);
            break;
        case Interpolation::Linear:
            break;
    }
    // Blending the four numbers separately would not keep the quaternion at unit length.
    if (property == Property::LocalRotation) {
        Quaternion q = Quaternion::Slerp({a.value[0], a.value[1], a.value[2], a.value[3]},
                                         {b.value[0], b.value[1], b.value[2], b.value[3]}, f);
        return {q.x, q.y, q.z, q.w};
    }
    std::array<float, 4> out{};
    // All four numbers are blended whatever the width; those beyond the width carry no meaning.
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

// The default case covers the transform properties and active, which need no component name. An
// empty path is shown as a dot, so a scale track on the animator's own object reads
// ".:localScale".
std::string AnimationClip::Track::Describe() const {
    std::string what;
    switch (property) {
        case Property::MaterialColor:
            what = component + ".material." + member;
            break;
        case Property::ComponentFloat:
            what = component + "." + member;
            break;
        default:
            what = PropertyName(property);
            break;
    }
    return (path.empty() ? std::string(".") : path) + ":" + what;
}

// Reports only a failed read itself; once the text is there, Parse starts its own problem list
// under the same file name.
std::shared_ptr<const AnimationClip> AnimationClip::LoadAsset(const std::string& name, std::string& error) {
    AssetJson::Problems problems;
    problems.file = "anim/clips/" + name + ".json";
    std::string text;
    if (!AssetJson::ReadText(problems.file, text, problems)) {
        error = problems.Text();
        return nullptr;
    }
    return Parse(name, text, problems.file, error);
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const std::string& name, std::string_view text,
                                                          const std::string& file, std::string& error) {
    AssetJson::Problems problems;
    problems.file = file;
    json root;
    // Text that is not readable JSON ends the work at once, because there is no root to examine.
    if (!AssetJson::Parse(text, root, problems)) {
        error = problems.Text();
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = name;
    AssetJson::CheckMembers(root, {"length", "loop", "tracks", "events"}, "", problems);
    clip->loop_ = AssetJson::Bool(root, "loop", false, "", problems);

    const json& tracks = AssetJson::List(root, "tracks", "", problems);
    float lastTime = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string where = AssetJson::At("tracks", i);
        const json& t = tracks[i];
        if (!t.is_object()) {
            problems.Add(where, "expected an object, got " + AssetJson::KindOf(t));
            continue;
        }
        AssetJson::CheckMembers(t, {"path", "property", "component", "interpolation", "keys"}, where,
                                problems);
        Track track;
        track.path = AssetJson::String(t, "path", "", where, problems);
        // A dot and an empty path both mean the animator's own object and must be stored alike, or
        // one target would get two channels.
        if (track.path == ".") track.path.clear();
        if (!track.path.empty() && track.path.front() == '/')
            problems.Add(AssetJson::Join(where, "path"),
                         "must be relative to the animator's object (no leading '/')");
        // Without a known property there is no width to check the keys against, so the track is
        // dropped here while the remaining tracks are still examined.
        if (!ParseProperty(t, where, track, problems)) continue;
        Interpolation interpolation = Interpolation::Linear;
        if (t.contains("interpolation") &&
            !ParseInterpolation(AssetJson::String(t, "interpolation", "", where, problems), interpolation))
            problems.Add(AssetJson::Join(where, "interpolation"),
                         "expected \"linear\", \"constant\" or \"smooth\"");
        ParseKeys(t, where, track, interpolation, problems);
        if (!track.keys.empty()) lastTime = std::max(lastTime, track.keys.back().time);
        // The line breaks keep the parts apart. Without them component "ab" with member "c" and
        // component "a" with member "bc" would give the same key.
        track.channel = ChannelOf(track.path + "\n" + PropertyName(track.property) + "\n" + track.component +
                                  "\n" + track.member);
        // Within a clip a repeated channel means the same property of the same target is driven
        // twice. The comparison runs before the track is added, so it never meets itself.
        for (const Track& other : clip->tracks_)
            if (other.channel == track.channel)
                problems.Add(where, "animates " + track.Describe() + " a second time");
        clip->tracks_.push_back(std::move(track));
    }

    const json& events = AssetJson::List(root, "events", "", problems);
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event event;
        if (ParseEvent(events[i], AssetJson::At("events", i), event, problems)) {
            lastTime = std::max(lastTime, event.time);
            clip->events_.push_back(std::move(event));
        }
    }
    std::stable_sort(clip->events_.begin(), clip->events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });

    // Without a "length" the clip ends at its latest key or event: a last key at 1 s and an event
    // at 1.5 s make it 1.5 s long.
    clip->length_ = AssetJson::Number(root, "length", lastTime, "", problems);
    // A clip whose keys all lie at time 0, with no later event and no "length", is refused here
    // because its default length is 0.
    if (!(clip->length_ > 0))
        problems.Add(root.contains("length") ? "length" : "",
                     "the clip needs a length above 0 seconds (give \"length\", or keys after time 0)");
    // The small margin lets through an event that passes the end by rounding alone. Only events
    // are held to the length; a key beyond it is accepted and still shapes the blend up to the
    // end.
    for (std::size_t i = 0; i < clip->events_.size(); ++i)
        if (clip->events_[i].time > clip->length_ + 1e-6f)
            problems.Add("events", "the event \"" + clip->events_[i].method + "\" at " +
                                       std::to_string(clip->events_[i].time) +
                                       " s lies after the clip's end");
    if (!problems.empty()) {
        error = problems.Text();
        return nullptr;
    }
    return clip;
}

}  // namespace pb
