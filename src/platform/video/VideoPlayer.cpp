/*
 * Plays a VideoClip by moving a clock and applying the steps it has reached. Update feeds the
 * frame time to Advance, which has ApplyUpTo run each started, unfinished step through ApplyStep
 * and then either ends the video or loops it. `states_` holds one entry per step of
 * `playingClip_`, and Rewind rebuilds it whenever the clip or the run changes. Event steps and end
 * handlers may stop, restart or destroy the player, so the code checks a Ref to itself and the
 * clip it holds after such calls before touching members again.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/render/MaterialAccess.h"
#include "platform/anim/ObjectMessage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"

namespace pb {

namespace {

// Slack for comparing the summed frame times with step times stored as floats, so a sum landing a
// hair short of a start or end still counts as there.
constexpr double kEps = 1e-5;
/// A frame never loops a video more often than this (a tiny video in a long frame).
constexpr int kMaxLoopsPerFrame = 100;

/// The reflected field `name` of kind `kind` on the `type` component of `go`; nullptr (and `why`)
/// when there is none.
void* FieldOf(GameObject& go, const std::string& type, const std::string& name, FieldKind kind,
              std::string& why) {
    Component* c = go.GetComponentByName(type);
    if (!c) {
        why = go.Path() + " has no " + type;
        return nullptr;
    }
    // Tries the component's actual class first, then the type name that was asked for if that
    // class is not registered.
    const ComponentType* t = ComponentRegistry::Find(typeid(*c));
    if (!t) t = ComponentRegistry::Find(type);
    const FieldInfo* f = t && t->info ? t->info->FindField(name) : nullptr;
    if (!f) {
        why = type + " has no reflected field \"" + name + "\"";
        return nullptr;
    }
    // The callers cast the returned address to std::string or Color, which is valid only because
    // the kind is matched here.
    if (f->kind != kind) {
        why = type + "." + name + " is " + FieldKindName(f->kind) + ", not " + FieldKindName(kind);
        return nullptr;
    }
    return f->address(c);
}

}  // namespace

// Listing Play, Pause and Stop as methods makes them callable by name, so an event step of the
// video can stop its own player.
void VideoPlayer::Fields(Reflect<VideoPlayer>& r) {
    r.Field("clip", &VideoPlayer::clip)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("useUnscaledTime", &VideoPlayer::useUnscaledTime)
        .Field("endEvent", &VideoPlayer::endEvent)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

// Keyed by the full text, so a step that fails again in each loop is logged once.
void VideoPlayer::WarnOnce(const std::string& message) {
    if (!warned_.insert(message).second) return;
    Log::Warning("VideoPlayer on " + (gameObject() ? gameObject()->Path() : std::string("?")) + ": " +
                 message);
}

// The flag limits the automatic start to the first enable; disabling and enabling the player later
// does not start the video again.
void VideoPlayer::OnEnable() {
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        if (clip) Play();
    }
}

void VideoPlayer::Update() {
    if (playing_) Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Fresh states let each step run again and take a new starting value. Objects already changed by
// steps are not put back.
void VideoPlayer::Rewind() {
    time_ = 0;
    states_.assign(playingClip_ ? playingClip_->steps().size() : 0, StepState{});
}

void VideoPlayer::Play() {
    if (playing_) return;
    if (!clip) {
        WarnOnce(clip.name.empty() ? "Play: no video set"
                                   : "Play: video \"" + clip.name + "\" is not loaded");
        return;
    }
    // Starts over for another clip, at the end, or when no states exist; otherwise a paused video
    // goes on from `time_`. The clip comparison comes first because the second test dereferences
    // `playingClip_`.
    if (playingClip_ != clip.asset || time_ + kEps >= playingClip_->length() || states_.empty()) {
        playingClip_ = clip.asset;
        Rewind();
    }
    // Must be set before ApplyUpTo, which gives up after one step when the player is not playing.
    // Applying at once shows the steps at 0 without waiting for the next Update.
    playing_ = true;
    ApplyUpTo(time_);
}

void VideoPlayer::Pause() {
    // Time and states stay, so a half-finished blend resumes from its original starting value.
    playing_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    Rewind();
}

void VideoPlayer::Advance(double seconds) {
    if (!playing_ || !playingClip_) return;
    const Ref<VideoPlayer> self(this);
    // Holds the clip alive while its steps run, even if a handler switches to another one.
    const std::shared_ptr<const VideoClip> keep = playingClip_;
    const double length = keep->length();
    time_ += std::max(0.0, seconds);
    // Time left over when the loop limit is reached stays in `time_` for the next call.
    for (int loops = 0; loops < kMaxLoopsPerFrame; ++loops) {
        ApplyUpTo(std::min(time_, length));
        if (!self || !playing_ || playingClip_ != keep) return;  // a step stopped or changed it
        if (time_ + kEps < length) return;
        if (!isLooping) {
            // Settled before the handlers run, so one that calls Play finds a finished video and
            // starts it from 0.
            time_ = length;
            playing_ = false;
            ReachedEnd();
            return;
        }
        // Saved before Rewind clears the clock. With a length of 2 s and `time_` at 5, the passes
        // leave 3 and then 1, and the end is announced twice.
        const double rest = std::max(0.0, time_ - length);
        Rewind();
        time_ = rest;
        ReachedEnd();
        if (!self || !playing_ || playingClip_ != keep) return;
    }
}

void VideoPlayer::ReachedEnd() {
    const Ref<VideoPlayer> self(this);
    if (!endEvent.empty() && gameObject()) {
        std::string problem;
        if (ObjectMessage::Send(*gameObject(), endEvent, Value{}, &problem) == 0)
            WarnOnce("end event \"" + endEvent + "\": " +
                     (problem.empty() ? "no component on the object has a reflected method of that name"
                                      : problem));
    }
    // The method just sent may have destroyed the player, so `self` is tested before the callback
    // member is read.
    if (self && loopPointReached) {
        auto callback = loopPointReached;  // the callback may replace itself
        callback(*this);
    }
}

GameObject* VideoPlayer::Resolve(const std::string& path) const {
    GameObject* self = gameObject();
    if (path.empty()) return self;
    if (path.front() != '/') {
        Transform* t = self->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // From the scene root, active or not (an intro often switches its own objects on).
    const std::string rest = path.substr(1);
    // "/Intro/Camera" splits into the root "Intro" and the child path "Camera"; "/Intro" has no
    // second slash and names the root itself.
    const auto slash = rest.find('/');
    const std::string rootName = rest.substr(0, slash);
    for (GameObject* root : Engine::Current()->roots()) {
        if (root->name != rootName) continue;
        if (slash == std::string::npos) return root;
        // Roots may share a name, so a root lacking the child does not end the search.
        if (Transform* t = root->transform().Find(rest.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void VideoPlayer::ApplyUpTo(double t) {
    const Ref<VideoPlayer> self(this);
    const std::shared_ptr<const VideoClip> keep = playingClip_;
    const auto& steps = keep->steps();
    for (std::size_t i = 0; i < steps.size() && i < states_.size(); ++i) {
        if (steps[i].at > t + kEps) break;  // sorted by start
        // Unfinished steps are applied again on each call. After a long frame, the steps it passed
        // run in start order, so the later one wins where two set the same field.
        if (states_[i].done) continue;
        ApplyStep(steps[i], states_[i], t);
        // An event step may stop, rewind or destroy the player.
        if (!self || playingClip_ != keep || !playing_) return;
    }
}

void VideoPlayer::ApplyStep(const VideoClip::Step& step, StepState& state, double t) {
    using K = VideoClip::StepKind;
    const std::string where =
        "video \"" + playingClip_->name() + "\" step at " + std::to_string(step.at) + " s";
    if (step.kind == K::Event) {
        // Marked before the call: the method may rewind or switch the clip, which replaces
        // `states_` and can leave `state` dangling. It also keeps a nested Play from sending this
        // event again.
        state.done = true;
        std::string problem;
        if (ObjectMessage::Send(*gameObject(), step.method, step.argument, &problem) == 0)
            WarnOnce(where + ": \"" + step.method + "\": " +
                     (problem.empty() ? "no component on the object has a reflected method of that name"
                                      : problem));
        return;
    }
    GameObject* go = state.object.get();
    // The path is resolved on the first pass only; later passes stay with the object found then.
    if (!state.started) {
        go = Resolve(step.target);
        if (!go) {
            WarnOnce(where + ": no object at \"" + step.target + "\"");
            state.done = true;
            return;
        }
        state.object = go;
    }
    if (!go) {
        state.done = true;  // destroyed while the step ran
        return;
    }
    // For a step at 2 s lasting 4 s, t = 3 gives 0.25. A duration of 0 goes straight to the end
    // value.
    float p =
        step.duration > 0 ? static_cast<float>(std::clamp((t - step.at) / step.duration, 0.0, 1.0)) : 1.0f;
    // Uses the same test that marks the step done below; without it a blend could finish slightly
    // short of its target.
    if (t + kEps >= step.end()) p = 1;
    const float e = step.ease == VideoClip::Ease::Smooth ? Mathf::SmoothStep(0, 1, p) : p;
    std::string why;
    switch (step.kind) {
        case K::Move: {
            Transform& tr = go->transform();
            // Taken once. Reading the current placement on later passes would restart the blend
            // from its own last result.
            if (!state.started) {
                state.fromPosition = step.hasFromPosition ? step.fromPosition : tr.localPosition();
                state.fromRotation = step.hasFromRotation ? step.fromRotation : tr.localRotation();
            }
            if (step.movesPosition) {
                const Vector3& a = state.fromPosition;
                const Vector3& b = step.toPosition;
                tr.SetLocalPosition({a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.z + (b.z - a.z) * e});
            }
            if (step.movesRotation)
                tr.SetLocalRotation(Quaternion::Slerp(state.fromRotation, step.toRotation, e));
            break;
        }
        case K::Text: {
            auto* field =
                static_cast<std::string*>(FieldOf(*go, step.component, step.field, FieldKind::String, why));
            if (field) *field = step.text;
            break;
        }
        case K::Fade: {
            Color* colour = nullptr;
            Material* material = nullptr;
            if (step.material.empty()) {
                colour = static_cast<Color*>(FieldOf(*go, step.component, step.field, FieldKind::Color, why));
            } else {
                material = MaterialAccess::Of(*go, step.component);
                if (!material)
                    why = MaterialAccess::Find(step.component)
                              ? go->Path() + " has no " + step.component
                              : "no material access is registered for \"" + step.component + "\"";
            }
            // Nothing to write to; `why` is set by now, so the step is reported and dropped after
            // the switch.
            if (!colour && !material) break;
            if (!state.started)
                state.fromColor = step.hasFromColor ? step.fromColor
                                  : colour          ? *colour
                                                    : material->GetColor(step.material);
            const Color c = Color::Lerp(state.fromColor, step.toColor, e);
            if (colour)
                *colour = c;
            else
                material->SetColor(step.material, c);
            break;
        }
        case K::Frames: {
            const int n = static_cast<int>(step.images.size());
            // At 12 fps, 0.25 s into the step gives image 3. At the very end of 24 images the
            // result is 24, which the clamp brings back to 23. The upper bound is valid because
            // Parse refuses an empty list.
            const int frame =
                std::clamp(static_cast<int>(std::floor((t - step.at) * step.fps + kEps)), 0, n - 1);
            if (frame != state.lastFrame) {
                auto* field = static_cast<std::string*>(
                    FieldOf(*go, step.component, step.field, FieldKind::String, why));
                if (field) *field = step.images[static_cast<std::size_t>(frame)];
                state.lastFrame = frame;
            }
            break;
        }
        case K::Event:
            break;
    }
    // Set after the switch because the cases above use it to recognise the first pass.
    state.started = true;
    if (!why.empty()) {
        WarnOnce(where + ": " + why);
        // A failed step is not tried again until Rewind gives it a new state.
        state.done = true;
        return;
    }
    if (t + kEps >= step.end()) state.done = true;
}

}  // namespace pb
