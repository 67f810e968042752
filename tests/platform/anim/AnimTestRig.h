#pragma once
// Shared by the animation tests: a component that records the events it receives, a stand-in
// renderer with a material, and a small chicken-shaped object tree.
#include <string>
#include <vector>

#include "platform/anim/AnimationComponents.h"
#include "platform/anim/Animator.h"
#include "platform/render/MaterialAccess.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"

namespace pb::test {

/// Records every event call as "Method(arg)@frame", with the owner's x position at the time.
class AnimProbe : public Behaviour {
  public:
    float glow = 0;
    int coins = 0;
    std::vector<std::string> calls;
    std::vector<float> xAtCall;

    void Note(const std::string& what) {
        calls.push_back(what + "@" + std::to_string(Time::frameCount()));
        xAtCall.push_back(transform().localPosition().x);
    }
    void TakeInt(int v) { Note("TakeInt(" + std::to_string(v) + ")"); }
    void TakeFloat(float v) { Note("TakeFloat(" + std::to_string(v).substr(0, 3) + ")"); }
    void TakeString(const std::string& v) { Note("TakeString(" + v + ")"); }
    void Ping() { Note("Ping()"); }
    void GiveCoins(int n) {
        coins += n;
        Note("GiveCoins(" + std::to_string(n) + ")");
    }
    void TwoArgs(int, int) { Note("TwoArgs"); }

    static void Fields(Reflect<AnimProbe>& r) {
        r.Field("glow", &AnimProbe::glow)
            .Field("coins", &AnimProbe::coins)
            .Method("TakeInt", &AnimProbe::TakeInt)
            .Method("TakeFloat", &AnimProbe::TakeFloat)
            .Method("TakeString", &AnimProbe::TakeString)
            .Method("Ping", &AnimProbe::Ping)
            .Method("GiveCoins", &AnimProbe::GiveCoins)
            .Method("TwoArgs", &AnimProbe::TwoArgs);
    }
};

/// Stands in for the real renderer: it owns a material that clips may tint.
class TestRenderer : public Component {
  public:
    Material material;
};

inline void RegisterAnimTestTypes() {
    RegisterAnimationComponents();
    ComponentRegistry::Add<AnimProbe>("AnimProbe");
    ComponentRegistry::Add<TestRenderer>("TestRenderer");
    MaterialAccess::Register(
        "TestRenderer", [](Component& c) -> Material* { return &static_cast<TestRenderer&>(c).material; });
}

/// Chicken (Animator, AnimProbe) → Body (AnimProbe, TestRenderer) → Feathers.
struct ChickenRig {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* feathers = nullptr;
    AnimProbe* probe = nullptr;
    AnimProbe* bodyProbe = nullptr;
    TestRenderer* renderer = nullptr;
    Animator* animator = nullptr;

    explicit ChickenRig(const std::string& controller, const std::string& name = "Chicken") {
        root = GameObject::Create(name);
        body = GameObject::Create("Body", &root->transform());
        feathers = GameObject::Create("Feathers", &body->transform());
        probe = root->AddComponent<AnimProbe>();
        bodyProbe = body->AddComponent<AnimProbe>();
        renderer = body->AddComponent<TestRenderer>();
        animator = root->AddComponent<Animator>();
        std::string error;
        animator->controller.Set(controller, &error);
    }
};

}  // namespace pb::test

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"
#include "platform/video/VideoClip.h"

namespace pb::test {

/// Points the asset root at a fresh temporary folder for one test (files written with Write)
/// and puts the real root back afterwards. Cached clips, controllers and videos are forgotten
/// both ways, so names never leak between the two roots.
class TempAssetRoot {
  public:
    TempAssetRoot() : previous_(AssetPaths::Root()) {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("pbanim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        AssetPaths::SetRoot(dir_);
        ForgetAll();
    }
    ~TempAssetRoot() {
        AssetPaths::SetRoot(previous_);
        ForgetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    /// Writes `text` to `relative` below the temporary root ("anim/clips/Bad.json").
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

  private:
    static void ForgetAll() {
        Assets::Forget<AnimationClip>();
        Assets::Forget<AnimatorController>();
        Assets::Forget<VideoClip>();
    }
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

}  // namespace pb::test
