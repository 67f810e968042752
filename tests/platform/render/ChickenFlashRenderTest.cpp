// The running chicken's hit flash on screen: two chickens of the real template side by side, one
// struck. The struck one's body and head must come out near white (the glow swamps the lighting,
// the eyes and the comb), the other one keeps its shading and colours, and the next life draws
// the struck one as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "enemies/Target.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

class ChickenFlashRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        unsetenv("PB_GL");
        WindowOptions options;
        options.vsync = false;
        std::string error;
        ASSERT_TRUE(window.Open(options, error)) << error;
        renderer = &world.engine().System<RenderSystem>();
        ASSERT_TRUE(renderer->ready()) << renderer->error();

        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0.8f, -3.2f});
        cam->AddComponent<Camera>();
        auto tpl = Assets::Get<Template>("Enemy", &error);
        ASSERT_TRUE(tpl) << error;
        for (float x : {-0.75f, 0.75f}) {
            GameObject* chicken = SceneLoader::Instantiate(*tpl, {x, 0, 0}, Quaternion::Euler(0, 180, 0));
            ASSERT_NE(chicken, nullptr);
            // Only the hit target acts: the chickens stand still, facing the camera.
            for (const char* type : {"EnemyController", "NavMeshAgent", "TargetIndicator"})
                if (auto* b = dynamic_cast<Behaviour*>(chicken->GetComponentByName(type)))
                    b->SetEnabled(false);
            chickens.push_back(chicken->GetComponent<Target>());
        }
        world.Frames(2);
    }

    /// Share of the pixels over a chicken's body and head boxes that are near white.
    float WhiteShare(const Target& t) {
        const Camera* cam = Camera::main();
        if (!cam) return 0;
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (const char* part : {"Model/Pelvis/Body", "Model/Pelvis/Head"}) {
            Transform* bone = t.transform().Find(part);
            auto* mesh = bone ? bone->gameObject().GetComponent<MeshRenderer>() : nullptr;
            Vector3 bmin, bmax;
            if (!mesh || !mesh->LocalBounds(bmin, bmax)) continue;
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 local{corner & 1 ? bmax.x : bmin.x, corner & 2 ? bmax.y : bmin.y,
                                    corner & 4 ? bmax.z : bmin.z};
                const Vector3 s = cam->WorldToScreenPoint(bone->TransformPoint(local));
                for (int a = 0; a < 2; ++a) {
                    lo[a] = std::min(lo[a], s[a]);
                    hi[a] = std::max(hi[a], s[a]);
                }
            }
        }
        // The middle half of the box: the chicken itself, hardly any sky or ground.
        int white = 0, all = 0;
        for (int y = static_cast<int>(lo[1] + (hi[1] - lo[1]) * 0.25f); y < hi[1] - (hi[1] - lo[1]) * 0.25f;
             ++y)
            for (int x = static_cast<int>(lo[0] + (hi[0] - lo[0]) * 0.25f);
                 x < hi[0] - (hi[0] - lo[0]) * 0.25f; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const std::uint8_t* p =
                    &rgba[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4];
                ++all;
                if (std::min({p[0], p[1], p[2]}) >= 250) ++white;
            }
        return all ? static_cast<float>(white) / static_cast<float>(all) : 0.0f;
    }

    void Capture() { ASSERT_TRUE(renderer->Capture(rgba, width, height)); }

    Window window;  // outlives the engine, whose renderer needs its GL context
    test::TestWorld world;
    RenderSystem* renderer = nullptr;
    std::vector<Target*> chickens;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};

TEST_F(ChickenFlashRenderTest, TheStruckChickenGlowsWhiteAndTheNextLifeLooksAsBefore) {
    Capture();
    const float calmStruck = WhiteShare(*chickens[0]);
    const float calmOther = WhiteShare(*chickens[1]);
    EXPECT_LT(calmStruck, 0.5f) << "a lit chicken has shading, eyes and a comb";

    chickens[0]->TakeDamage(1);
    world.Frames(3);  // up the fade, near its top
    ASSERT_TRUE(chickens[0]->nextFlash);
    Capture();
    EXPECT_GT(WhiteShare(*chickens[0]), 0.9f) << "the flash does not reach the screen";
    EXPECT_GT(WhiteShare(*chickens[0]), calmStruck + 0.4f);
    EXPECT_NEAR(WhiteShare(*chickens[1]), calmOther, 0.05f) << "the flash leaked to another chicken";

    // A life that ends mid-flash: the next one starts without the glow.
    chickens[0]->gameObject()->SetActive(false);
    chickens[0]->gameObject()->SetActive(true);
    world.Frames(1);
    Capture();
    EXPECT_NEAR(WhiteShare(*chickens[0]), calmStruck, 0.05f);
}

}  // namespace
}  // namespace pb
