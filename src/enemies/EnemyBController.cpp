/*
 * Runs a chicken object through one pop-up per activation, with Update doing the movement and
 * timed sequences doing the waiting. OnEnable clears the flags, finds the barrel from the object's
 * x and starts the lamp, so the object has to be placed before it is activated. Update rises to
 * `h`, then starts Sink once; Sink sets `downReady`, which turns Update from rising to sinking,
 * and finally deactivates the object. The first activation is different: OnEnable returns early
 * and HideSoon clears `firstStart`.
 */
#include "enemies/EnemyBController.h"

#include <array>
#include <cmath>

#include "persist/sm.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace pb {

namespace {
// Level scene 8's barrels stand a little higher.
constexpr EnemyBController::Heights kRailwayHeights{1.35f, 1.33f};
// The treetops arena's barrels stand at three heights, one per barrel.
constexpr std::array<EnemyBController::Heights, 3> kTreetopHeights{
    {{7.2f, 7}, {1.94f, 1.92f}, {5.96f, 5.94f}}};
}  // namespace

void EnemyBController::Fields(Reflect<EnemyBController>& r) {
    r.Field("Head", &EnemyBController::Head)
        .Triggers({"HeadUpTrig"})
        .Field("upSound", &EnemyBController::upSound)
        .Field("downSound", &EnemyBController::downSound)
        .Field("source", &EnemyBController::source)
        .Field("barrelPoints", &EnemyBController::barrelPoints)
        .Field("lights", &EnemyBController::lights)
        .Field("downReady", &EnemyBController::downReady)
        .Field("isUp", &EnemyBController::isUp)
        .Field("firstStart", &EnemyBController::firstStart)
        .Field("pointLight", &EnemyBController::pointLight)
        .Field("lvlAltHeight", &EnemyBController::lvlAltHeight)
        .Field("h", &EnemyBController::h)
        .Field("hAdjust", &EnemyBController::hAdjust)
        .Field("barrelNum", &EnemyBController::barrelNum)
        .Field("origin", &EnemyBController::origin)
        .Method("TurnOffAllLights", &EnemyBController::TurnOffAllLights)
        .Method("CheckIfUp", &EnemyBController::CheckIfUp);
}

// An index outside 0 to 2 falls back to barrel 0, so 3 or -1 gives 7.2 and 7.
EnemyBController::Heights EnemyBController::TreetopHeights(int barrel) {
    if (barrel < 0 || barrel >= static_cast<int>(kTreetopHeights.size())) return kTreetopHeights[0];
    return kTreetopHeights[static_cast<std::size_t>(barrel)];
}

void EnemyBController::Awake() {
    origin = transform().position();
}

void EnemyBController::Start() {
    const Entries record = sm::Load();  // the level scene stays the same for the object's whole life
    scene9_ = record.Scene9Active == 1;
    if (record.Scene8Active == 1) {
        lvlAltHeight = true;
        h = kRailwayHeights.rise;
        hAdjust = kRailwayHeights.up;
    }
    StartSequence(HideSoon());
}

Sequence EnemyBController::HideSoon() {
    co_await WaitRealtime(kHideAfterStart);
    gameObject()->SetActive(false);
    firstStart = false;
}

void EnemyBController::OnEnable() {
    if (firstStart) return;  // the scene's own activation, before it first hid itself
    if (AudioSource* s = source.get())
        if (upSound) s->PlayOneShot(upSound);
    if (Animator* a = Head.get()) a->SetTrigger("HeadUpTrig");
    // Sink leaves both flags set when it ends. Without this reset the next activation would
    // neither rise nor start another sink.
    downReady = false;
    isUp = false;

    const int barrel = BarrelAt(transform().position().x);
    // With no match, `barrelNum` keeps its earlier value, no lamp starts, and the scene 9 heights
    // below use that earlier barrel.
    if (barrel >= 0) {
        barrelNum = barrel;
        // Cleared first so that a barrel without a lamp does not leave LightLamp switching the
        // previous barrel's light.
        pointLight = nullptr;
        const std::size_t i = static_cast<std::size_t>(barrel);
        if (i < lights.size() && lights[i]) {
            pointLight = lights[i]->GetComponentInChildren<Light>(true);
            LightLamp(true);
            StartSequence(Lamp(barrel));
        }
    }
    if (scene9_) {
        lvlAltHeight = true;
        const Heights at = TreetopHeights(barrelNum);
        h = at.rise;
        hAdjust = at.up;
    }
}

int EnemyBController::BarrelAt(float x) const {
    for (int i : {1, 0, 2}) {
        if (i >= static_cast<int>(barrelPoints.size())) continue;
        const GameObject* point = barrelPoints[static_cast<std::size_t>(i)].get();
        // Only x is compared: for a marker at 4, an x of 4.0005 matches and 4.002 does not.
        if (point && std::abs(point->transform().position().x - x) <= kSameX) return i;
    }
    return -1;
}

void EnemyBController::Update() {
    const float y = transform().position().y;
    const float step = kSpeed * Time::deltaTime();
    if (y < h && !downReady) {
        transform().Translate(Vector3::up * step, Space::World);
    } else if (y >= hAdjust && !isUp) {
        isUp = true;
        CheckIfUp();
    }
    if (downReady && transform().position().y > kSinkFloor)
        transform().Translate(Vector3::down * step, Space::World);
}

void EnemyBController::CheckIfUp() {
    StartSequence(Sink());
}

Sequence EnemyBController::Sink() {
    co_await Wait(kUpSeconds);
    downReady = true;
    if (AudioSource* s = source.get())
        if (downSound) s->PlayOneShot(downSound, kDownVolume);
    co_await Wait(kSinkSeconds);
    // `downReady` stays set here, which keeps Update from lifting the chicken out of `origin`
    // again while it waits.
    transform().SetPosition(origin);
    co_await Wait(kHiddenSeconds);
    gameObject()->SetActive(false);
}

Sequence EnemyBController::Lamp(int barrel) {
    // The index is not checked here; OnEnable has already done that.
    const Ref<GameObject> lamp = lights[static_cast<std::size_t>(barrel)];
    if (lamp) lamp->SetActive(true);
    co_await Wait(kLampLitSeconds);
    // Ten steps of 0.1 s follow the 2 s lit, so the lamp goes out after about 3 s.
    for (int i = 0; i < kBlinkSteps; ++i) {  // off, on, off … ending on
        LightLamp(i % 2 == 1);
        co_await Wait(kBlinkStep);
    }
    LightLamp(false);
    if (lamp) lamp->SetActive(false);
}

void EnemyBController::LightLamp(bool on) {
    Light* l = pointLight.get();
    if (!l) return;
    l->SetEnabled(on);
    // The bulb drawn on the light's object goes dark with it.
    if (Renderer* bulb = l->GetComponent<Renderer>()) bulb->SetEnabled(on);
}

// A running Lamp sequence is not stopped, but its blinking only toggles the light and bulb, so the
// lamp object stays hidden.
void EnemyBController::TurnOffAllLights() {
    for (auto& ref : lights)
        if (GameObject* lamp = ref.get(); lamp && lamp->activeSelf()) {
            lamp->SetActive(false);
            return;
        }
}

}  // namespace pb
