#pragma once
// A headless world for the aiming tests: fresh input state, a saved record to start from, a camera with
// gyroscope aiming, and frames that begin their input frame like the window loop does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "persist/sm.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"
#include "weapons/GyroControl.h"

namespace pb::test {

/// Yaw of a direction in degrees, (-180, 180], > 0 right of +z.
inline float YawOf(const Vector3& d) {
    return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}
/// Pitch of a direction in degrees, > 0 up.
inline float PitchOf(const Vector3& d) {
    return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
}
/// The short signed difference b - a of two angles in degrees.
inline float AngleGap(float a, float b) {
    return Mathf::DeltaAngle(a, b);
}

class AimTest : public ::testing::Test {
  protected:
    AimTest() {
        Input::ResetForTests();
        Application::SetFocused(true);
        Screen::SetSize(1280, 720);
        Bindings::Load();
        Time::SetTimeScale(1);
    }
    ~AimTest() override {
        Input::ResetForTests();
        Application::SetFocused(true);
        Screen::SetSize(1280, 720);
    }

    /// Saves a record with these aiming fields (before the scene is built: the components read it then).
    static void SaveRecord(int lvlnum, bool sensitive, bool touch = false) {
        Entries e;
        e.lvlnum = lvlnum;
        e.Sensitive = sensitive ? 1 : 0;
        e.Joy = touch ? 1 : 0;
        sm::Save(e);
    }

    /// "Main Camera" (tagged MainCamera) at eye height, turned `yaw` degrees right, with gyroscope aiming.
    static GyroControl* MakeGyroCamera(float yaw = 0, Transform* parent = nullptr) {
        GameObject* cam = GameObject::Create("Main Camera", parent);
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 1.7f, 0});
        cam->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
        cam->AddComponent<Camera>();
        return cam->AddComponent<GyroControl>();
    }

    /// One frame: the input frame begins, `events` are injected, then the engine steps 1/60 s.
    void Frame(const std::function<void()>& events = {}) {
        InputInjection::BeginFrame();
        if (events) events();
        world_.engine().Step(Engine::kHeadlessFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Frames until `seconds` of real time have passed.
    void RealSeconds(float seconds) {
        const float end = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() + 1e-6f < end)
            Frame();
    }

    TestWorld world_;
};

}  // namespace pb::test
