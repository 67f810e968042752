/*
 * Keeps the portrait flag of GyroControl in step with the screen orientation by polling. Start
 * launches one early check and an endless periodic one, and each regained focus adds another early
 * check through the listener that Awake registers and OnDestroy removes.
 */
#include "weapons/Orientation.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "weapons/GyroControl.h"

namespace pb {

namespace {
constexpr float kFirstCheck = 0.1f;  ///< seconds of real time after start and after a focus regain
constexpr float kPeriod = 3.0f;      ///< seconds of real time between checks
}  // namespace

void Orientation::Awake() {
    // The listener captures a Ref instead of this, so it can test whether the component still
    // exists before using it.
    const Ref<Orientation> self(this);
    focusListener_ = Application::AddFocusListener([self](bool focused) {
        Orientation* o = self.get();
        if (focused && o && o->isActiveAndEnabled()) o->StartSequence(o->CheckAfter(kFirstCheck));
    });
}

void Orientation::Start() {
    if (!gyro) gyro = GetComponent<GyroControl>();
    if (!gyro)
        Log::Warning("Orientation on " + gameObject()->Path() +
                     ": no GyroControl (gyro); the portrait mapping stays off");
    StartSequence(CheckAfter(kFirstCheck));
    // This sequence waits before its first check, so checks fall at about 0.1, 3 and 6 seconds.
    StartSequence(CheckEvery(kPeriod));
}

void Orientation::OnDestroy() {
    Application::RemoveFocusListener(focusListener_);
    focusListener_ = 0;
}

void Orientation::Check() {
    // The flag is rewritten both ways: any orientation name other than exactly "Portrait" clears
    // it.
    if (GyroControl* g = gyro.get())
        g->fixPortraitBug = Input::gyro.handheld && std::string_view(Screen::orientation()) == "Portrait";
}

Sequence Orientation::CheckAfter(float seconds) {
    co_await WaitRealtime(seconds);
    Check();
}

Sequence Orientation::CheckEvery(float seconds) {
    for (;;) {
        co_await WaitRealtime(seconds);
        Check();
    }
}

void Orientation::Fields(Reflect<Orientation>& r) {
    r.Field("gyro", &Orientation::gyro).Method("Check", &Orientation::Check);
}

}  // namespace pb
