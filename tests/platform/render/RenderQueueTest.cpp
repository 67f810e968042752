// What the renderer hands to the graphics API each frame, checked without a window: batching by
// primitive mesh (one draw per mesh and detail level, however many models), culling, LOD,
// per-object tints and emission, lights and quads.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

class RenderQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        GameObject* cam = GameObject::Create("Cam");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
    }
    MeshRenderer* Chicken(const Vector3& at) {
        GameObject* go = GameObject::Create("Chicken");
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->model.Set("Chicken");
        return r;
    }
    RenderQueue& Build() {
        queue.Build(*RenderWorld::Current(), *camera);
        return queue;
    }
    /// Instances of `shape` in every detail level, mirrored or not as asked.
    std::size_t Shape(PrimitiveShape shape, bool mirrored) const {
        std::size_t n = 0;
        for (int level = 0; level < PrimitiveMesh::kLevels; ++level)
            n += queue.opaque[static_cast<std::size_t>(RenderQueue::BatchIndex(shape, level, mirrored))]
                     .size();
        return n;
    }
    static std::size_t Total(
        const std::array<std::vector<RenderQueue::MeshInstance>, RenderQueue::kBatchCount>& lists) {
        std::size_t n = 0;
        for (auto& l : lists)
            n += l.size();
        return n;
    }

    test::TestWorld world;
    Camera* camera = nullptr;
    RenderQueue queue;
};

TEST_F(RenderQueueTest, AFlockBatchesIntoOneListPerPrimitiveMesh) {
    const std::size_t parts = Assets::Get<Model>("Chicken")->parts().size();
    Chicken({0, -0.5f, 1.5f});  // right in front of the camera
    for (int i = 0; i < 149; ++i)
        Chicken({-7.0f + static_cast<float>(i % 15), 0, 6.0f + static_cast<float>(i / 15) * 3.0f});
    RenderQueue& q = Build();
    EXPECT_EQ(q.renderersCulled, 0);
    EXPECT_EQ(Total(q.opaque), static_cast<std::size_t>(q.instanceCount));
    EXPECT_EQ(q.instanceCount + q.partsTooSmall, static_cast<int>(150 * parts));
    EXPECT_GT(q.partsTooSmall, 0) << "the far chickens' eyes are below a pixel";
    // The chicken uses three shapes; every detail level is in use, and that is all the lists.
    EXPECT_LE(q.batchCount(), 3 * PrimitiveMesh::kLevels);
    for (int level = 0; level < PrimitiveMesh::kLevels; ++level)
        EXPECT_FALSE(
            q.opaque[static_cast<std::size_t>(RenderQueue::BatchIndex(PrimitiveShape::Sphere, level, false))]
                .empty())
            << "level " << level;
}

TEST_F(RenderQueueTest, ThingsOutsideTheViewAreLeftOut) {
    Chicken({0, 0, 5});
    Chicken({0, 0, -5});    // behind
    Chicken({200, 0, 5});   // far to the side
    Chicken({0, 0, 2000});  // beyond the far plane
    MeshRenderer* hidden = Chicken({0, 0, 6});
    hidden->SetEnabled(false);
    MeshRenderer* otherLayer = Chicken({1, 0, 6});
    otherLayer->gameObject()->layer = 9;
    camera->cullingMask = ~(1 << 9);
    RenderQueue& q = Build();
    EXPECT_EQ(q.renderersSeen, 5) << "the disabled one is not even listed";
    EXPECT_EQ(q.renderersCulled, 3);
    EXPECT_EQ(q.instanceCount, static_cast<int>(Assets::Get<Model>("Chicken")->parts().size()));
}

TEST_F(RenderQueueTest, InstancesCarryPlacementTintAndEmission) {
    GameObject* go = GameObject::Create("Box");
    go->transform().SetPosition({1, 2, 10});
    go->transform().SetLocalScale({2, 1, 1});
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = "box";
    r->color = Color{1, 0.5f, 0.25f, 1};
    r->material().EnableKeyword("_EMISSION");
    r->material().SetColor("_EmissionColor", Color{4, 0, 0, 1});
    RenderQueue& q = Build();
    const auto& list =
        q.opaque[static_cast<std::size_t>(RenderQueue::BatchIndex(PrimitiveShape::Box, 0, false))];
    ASSERT_EQ(list.size(), 1u) << "big on screen: full detail";
    const RenderQueue::MeshInstance& inst = list[0];
    EXPECT_FLOAT_EQ(inst.row[0][3], 1);  // translation
    EXPECT_FLOAT_EQ(inst.row[1][3], 2);
    EXPECT_FLOAT_EQ(inst.row[2][3], 10);
    EXPECT_FLOAT_EQ(inst.row[0][0], 2);  // scale
    EXPECT_FLOAT_EQ(inst.color[1], 0.5f);
    EXPECT_FLOAT_EQ(inst.emission[0], 4);
    // The normal matrix undoes the stretch: an x-facing normal stays along x.
    EXPECT_GT(inst.normal[0][0], 0);
    EXPECT_FLOAT_EQ(inst.normal[0][1], 0);

    // A mirroring scale puts the box in the mirrored list (drawn with the other front face);
    // a see-through tint puts it with the transparent ones.
    go->transform().SetLocalScale({-1, 1, 1});
    Build();
    EXPECT_EQ(Shape(PrimitiveShape::Box, true), 1u);
    EXPECT_EQ(Shape(PrimitiveShape::Box, false), 0u);
    r->material().SetColor(Color{1, 1, 1, 0.5f});
    EXPECT_EQ(Total(Build().opaque), 0u);
    EXPECT_EQ(Total(queue.transparent), 1u);
}

TEST_F(RenderQueueTest, LightsFogAndSkyComeFromTheScene) {
    GameObject* look = GameObject::Create("Look");
    auto* settings = look->AddComponent<RenderSettings>();
    settings->skyTopColor = Color::blue;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
    sun->intensity = 0.5f;
    auto* weak = GameObject::Create("Weak sun")->AddComponent<Light>();
    weak->intensity = 0.1f;
    for (int i = 0; i < 6; ++i) {
        auto* point = GameObject::Create("Lamp")->AddComponent<Light>();
        point->type = LightType::Point;
        point->transform().SetPosition({0, 0, 5.0f + 3.0f * static_cast<float>(i)});
        point->range = 2;
    }
    RenderQueue& q = Build();
    EXPECT_NEAR(q.sunDirection.y, -1, 1e-5);
    EXPECT_FLOAT_EQ(q.sunColor.r, 0.5f) << "the brightest directional light is the sun";
    EXPECT_EQ(q.pointLightCount, RenderQueue::kMaxPointLights);
    EXPECT_NEAR(q.pointLights[0].position.z, 5, 1e-5) << "nearest first";
    EXPECT_TRUE(q.fog);
    EXPECT_TRUE(q.sky);
    EXPECT_EQ(q.skyTop, Color::blue);
    settings->skybox().SetFloat("_Exposure", 2);  // game code fading the sky
    EXPECT_FLOAT_EQ(Build().skyExposure, 2);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::red;
    EXPECT_FALSE(Build().sky);
    EXPECT_EQ(queue.clearColor, Color::red);
}

TEST_F(RenderQueueTest, ShadowsSpritesAndParticlesBecomeQuads) {
    MeshRenderer* c = Chicken({0, 0, 6});
    c->castShadows = true;
    auto* blob = GameObject::Create("Blob")->AddComponent<BlobShadow>();
    blob->transform().SetPosition({1, 50, 8});  // far above the ground: faded away
    auto* sprite = GameObject::Create("Star")->AddComponent<SpriteRenderer>();
    sprite->transform().SetPosition({0, 2, 6});
    sprite->shape = SpriteShape::Star;
    auto* ps = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
    ps->transform().SetPosition({0, 1, 6});
    ps->bursts = {{0, 7}};
    ps->rateOverTime = 0;
    world.Frames(1);
    RenderQueue& q = Build();
    EXPECT_EQ(q.blobs.size(), 4u) << "one blob (the high one has faded out)";
    EXPECT_NEAR(q.blobs[0].y, 0.02f, 1e-4) << "lying on the ground";
    ASSERT_EQ(q.sprites.size(), 4u);
    EXPECT_EQ(q.sprites[0].kind,
              static_cast<float>(RenderQueue::kSpriteBase + static_cast<int>(SpriteShape::Star)));
    EXPECT_EQ(q.particles.size(), 4u * 7);
    // Sorted back to front for blending (the camera looks along +z).
    float lastDepth = 1e9f;
    for (std::size_t i = 0; i < q.particles.size(); i += 4) {
        const float depth = q.particles[i].z + q.particles[i + 2].z;
        EXPECT_LE(depth, lastDepth + 1e-4f);
        lastDepth = depth;
    }
}

}  // namespace
}  // namespace pb
