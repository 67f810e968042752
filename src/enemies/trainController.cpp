/*
 * Runs two trains and the crossing lamps from two endless sequences and a per-frame update. The
 * sequences decide when: they wait, place a train on the first point of its path and raise its go
 * flag. Update does the moving, advancing the path index as points are reached and clearing the
 * flag at the end of the run. A stop of train 2 interrupts this: its index stays at 1 until
 * TriggerChickDrop(false) is called or stops are switched off. The sequences and Update ask
 * CheckTracks before they use a path.
 */
#include "enemies/trainController.h"

#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace pb {

void trainController::Fields(Reflect<trainController>& r) {
    r.Field("StartColor", &trainController::StartColor)
        .Field("EndColor", &trainController::EndColor)
        .Field("time", &trainController::time)
        .Field("goingForward", &trainController::goingForward)
        .Field("isCycling", &trainController::isCycling)
        .Field("LightMat", &trainController::LightMat)
        .Field("on", &trainController::on)
        .Field("off", &trainController::off)
        .Field("intensity", &trainController::intensity)
        .Field("doOnce", &trainController::doOnce)
        .Field("l1", &trainController::l1)
        .Field("l2", &trainController::l2)
        .Field("track1Points", &trainController::track1Points)
        .Field("track2Points", &trainController::track2Points)
        .Field("track2PointsBack", &trainController::track2PointsBack)
        .Field("LBPoints", &trainController::LBPoints)
        .Field("LFPoints", &trainController::LFPoints)
        .Field("RBPoints", &trainController::RBPoints)
        .Field("RFPoints", &trainController::RFPoints)
        .Field("BSPoints", &trainController::BSPoints)
        .Field("FSPoints", &trainController::FSPoints)
        .Field("train1Obj", &trainController::train1Obj)
        .Field("train2Obj", &trainController::train2Obj)
        .Field("train1Interval", &trainController::train1Interval)
        .Field("train2Interval", &trainController::train2Interval)
        .Field("backwards", &trainController::backwards)
        .Field("train1Go", &trainController::train1Go)
        .Field("train2Go", &trainController::train2Go)
        .Field("speed", &trainController::speed)
        .Field("tp", &trainController::tp)
        .Field("tp2", &trainController::tp2)
        .Field("lightFlashing", &trainController::lightFlashing)
        .Field("crossingSource", &trainController::crossingSource)
        .Field("train2Source", &trainController::train2Source)
        .Field("doorOpen", &trainController::doorOpen)
        .Field("move", &trainController::move)
        .Field("trainAnim", &trainController::trainAnim)
        .Triggers({"open", "close"})
        .Field("dropChicks", &trainController::dropChicks)
        .Field("dropOnce", &trainController::dropOnce)
        .Field("permanentOff", &trainController::permanentOff)
        .Field("train1DelayOnce", &trainController::train1DelayOnce)
        .Field("menuMode", &trainController::menuMode)
        .Method("TriggerChickDrop", &trainController::TriggerChickDrop)
        .Method("CycleMaterial", &trainController::CycleMaterial)
        .Method("SwitchOffStops", &trainController::SwitchOffStops)
        .Method("SetMenuMode", &trainController::SetMenuMode);
}

void trainController::Start() {
    PaintLamps(StartColor, 0, 0);
    if (train2Source) train2Source->volume = kRunVolume;
    if (train1Obj) train1Obj->SetActive(false);
    if (train2Obj) train2Obj->SetActive(false);
    // Checked here so that a bad path is reported at start-up. The loops start whatever the
    // result: bell and lamps still run while the trains stay hidden.
    CheckTracks();
    StartSequence(Train1Loop());
    StartSequence(Train2Loop());
}

bool trainController::CheckTracks() {
    if (tracksChecked_) return tracksOk_;
    tracksChecked_ = true;
    std::string problems;
    const auto need = [&](const std::vector<Ref<GameObject>>& points, std::size_t n, const char* name) {
        std::size_t have = 0;
        for (const auto& p : points)
            if (p) ++have;
        // An empty entry fails the list even when enough others are filled: five entries with one
        // empty give have = 4, less than 5, although only 4 are needed. The movement code relies
        // on this when it dereferences entries without a null check.
        if (have < points.size() || points.size() < n)
            problems +=
                std::string(problems.empty() ? "" : ", ") + name + " needs " + std::to_string(n) + " points";
    };
    need(track1Points, 4, "track1Points");
    need(track2Points, 3, "track2Points");
    need(track2PointsBack, 3, "track2PointsBack");
    tracksOk_ = problems.empty();
    if (!tracksOk_)
        Log::Error("trainController on " + gameObject()->Path() + ": " + problems +
                   "; the trains stay in the depot");
    return tracksOk_;
}

// --- Crossing lamps ---------------------------------------------------------------------------------

void trainController::PaintLamps(const Color& c, float glow, float light) {
    for (const auto& lamp : LightMat) {
        Renderer* r = lamp.get();
        if (!r) continue;
        Material& m = r->material();
        m.SetColor("_Color", c);
        m.SetColor("_EmissionColor", Color::Lerp(Color::black, EndColor, glow));
        if (glow > 0)
            m.EnableKeyword("_EMISSION");
        else
            m.DisableKeyword("_EMISSION");
    }
    if (l1) l1->intensity = light;
    if (l2) l2->intensity = light;
}

void trainController::CycleMaterial(Color startColor, Color endColor, float cycleTime, float lOn,
                                    float lOff) {
    StartSequence(Fade(startColor, endColor, cycleTime, lOn, lOff));
}

Sequence trainController::Fade(Color startColor, Color endColor, float cycleTime, float lOn, float lOff) {
    isCycling = true;
    if (cycleTime <= 0) {  // no time to fade in: the end colour at once
        PaintLamps(endColor, lOff / kLampOn, lOff);
    } else {
        float c = 0;
        while (c < cycleTime) {
            c += Time::deltaTime();
            // The clamp makes the last step paint exactly the end colour when a frame overshoots
            // cycleTime.
            const float f = std::fmin(c / cycleTime, 1.0f);
            // Here lOn is the light at the start and lOff the light at the end. Fading from 0 to
            // 1.8 with f = 0.2 gives 0.36, and dividing by kLampOn turns that into a glow of 0.2.
            const float light = lOn + (lOff - lOn) * f;
            PaintLamps(Color::Lerp(startColor, endColor, f), light / kLampOn, light);
            co_await NextFrame{};
        }
    }
    isCycling = false;
    // Each finished fade flips the direction, which makes successive pulses alternate between on
    // and off.
    goingForward = !goingForward;
}

void trainController::PulseLamps() {
    if (!lightFlashing || isCycling) return;
    if (goingForward)
        CycleMaterial(StartColor, EndColor, time, 0, kLampOn);
    else
        CycleMaterial(EndColor, StartColor, time, kLampOn, 0);
}

// --- The loops --------------------------------------------------------------------------------------

Sequence trainController::Train1Loop() {
    for (;;) {
        train1Interval = static_cast<float>(Random::Range(7, 22));
        if (!train1DelayOnce) {
            train1DelayOnce = true;
            train1Interval += 7;
        }
        co_await Wait(train1Interval);
        doOnce = false;
        if (crossingSource) crossingSource->Play();
        lightFlashing = true;
        // Counted from the bell: the lamps flash for 2 s, then light up as the train sets off; the
        // bell stops at 2.2 s, the lamps start to fade out at 4.2 s, and the next pause is drawn
        // at 7.2 s. None of this waits for the train to finish.
        co_await Wait(2.0f);
        lightFlashing = false;
        CycleMaterial(StartColor, EndColor, time, 0, kLampOn);
        if (CheckTracks() && train1Obj) {
            // Point 0 is where the train is placed, so its first Drive reports arrival and the
            // index moves on to 1.
            tp = 0;
            train1Go = true;
            train1Obj->transform().SetPosition(track1Points[0]->transform().position());
            train1Obj->SetActive(true);
        }
        co_await Wait(0.2f);
        if (crossingSource) crossingSource->Stop();
        co_await Wait(2.0f);
        CycleMaterial(EndColor, StartColor, time, kLampOn, 0);
        co_await Wait(3.0f);
    }
}

Sequence trainController::Train2Loop() {
    for (;;) {
        train2Interval = static_cast<float>(Random::Range(6, 25));
        co_await Wait(train2Interval);
        co_await Wait(2.0f);
        // A train still out on its run (held at the stop) is never pulled back to the start.
        co_await WaitUntil([this] { return !train2Go; });
        dropOnce = false;
        if (Random::Range(0, 3) == 1) dropChicks = true;
        // Chosen only between runs, once train2Go has dropped, because Track2() and the chicken
        // spawner read it during the run. Changing it midway would switch paths under the moving
        // train.
        backwards = Random::Range(0, 1) == 1;
        if (CheckTracks() && train2Obj) {
            tp2 = 0;
            train2Go = true;
            train2Obj->transform().SetPosition(Track2()[0]->transform().position());
            train2Obj->SetActive(true);
            if (train2Source) {
                train2Source->volume = kRunVolume;
                train2Source->loop = true;
                train2Source->clip = move;
                train2Source->Play();
            }
        }
        // With a shortest draw of 6 and the fixed 2 s wait, the next run starts at least 13 s
        // after this one, or 18 s once dropChicks is set.
        co_await Wait(dropChicks ? 10.0f : 5.0f);
    }
}

// --- Movement ---------------------------------------------------------------------------------------

void trainController::Update() {
    // Comes before the path check so that the lamps pulse even when the paths are unusable.
    PulseLamps();
    const float dt = Time::deltaTime();
    if (!CheckTracks()) return;
    if (train1Go) MoveTrain1(dt);
    if (train2Go) MoveTrain2(dt);
}

bool trainController::Drive(GameObject& train, const GameObject& point, float dt) const {
    Transform& t = train.transform();
    const Vector3 to = point.transform().position();
    Vector3 flat = to - t.position();
    flat.y = 0;
    // Height is left out so the train turns without pitching. Right above or below the point there
    // is no heading to look along, so the rotation stays as it is.
    if (flat.sqrMagnitude() > 1e-8f)
        t.SetRotation(
            Quaternion::Slerp(t.rotation(), Quaternion::LookRotation(flat.normalized()), kTurnRate * dt));
    // Tested before moving, so the train stands still in the frame that reports arrival.
    // MoveTowards does not overshoot: even a long frame ends on the point at most, and the next
    // call sees it as reached.
    if (Reached(t.position().x, to.x)) return true;
    t.SetPosition(Vector3::MoveTowards(t.position(), to, speed * dt));
    return false;
}

void trainController::MoveTrain1(float dt) {
    GameObject* train = train1Obj.get();
    if (!train || tp < 0 || tp >= static_cast<int>(track1Points.size())) {
        train1Go = false;
        return;
    }
    if (!Drive(*train, *track1Points[tp], dt)) return;
    // The index runs 0, 1, 2, 3; reaching point 3 hides the train, and further points in the list
    // are not visited.
    if (tp < 3) {
        ++tp;
    } else {
        train->SetActive(false);
        train1Go = false;
    }
}

void trainController::MoveTrain2(float dt) {
    GameObject* train = train2Obj.get();
    const auto& track = Track2();
    if (!train || tp2 < 0 || tp2 >= static_cast<int>(track.size())) {
        train2Go = false;
        return;
    }
    if (!Drive(*train, *track[tp2], dt)) return;
    if (tp2 == 0) {
        tp2 = 1;
    } else if (tp2 == 1) {
        // While the train stands here Drive keeps returning true, so this branch runs each frame
        // and dropOnce keeps the doors from being opened again. If permanentOff is set meanwhile,
        // the next pass lets the train leave.
        if (!dropChicks || permanentOff) {
            ++tp2;
        } else if (!dropOnce) {
            dropOnce = true;
            TriggerChickDrop(true);
        }
    } else {
        train->SetActive(false);
        train2Go = false;
    }
}

// A stop uses both halves: MoveTrain2 passes true on arrival, and the spawner's closing event
// passes false. The opening half leaves tp2 and train2Go alone, so the train stands and Train2Loop
// holds back its next run.
void trainController::TriggerChickDrop(bool startSegment) {
    AudioSource* source = train2Source.get();
    if (startSegment) {
        if (source) {
            source->Stop();
            source->pitch = kDoorPitch;
            source->clip = doorOpen;
            source->loop = false;
            source->Play();
        }
        if (trainAnim) trainAnim->SetTrigger("open");
        return;
    }
    // Looping is still off from the door sound, so after a stop the departure clip plays once.
    if (source) {
        source->clip = move;
        source->volume = kRunVolume;
        source->Play();
    }
    // Only a train standing at its stop moves on (a late door event after the stop was called off
    // must not push it past the end of its path).
    if (train2Go && tp2 == 1) tp2 += 1;
}

}  // namespace pb
