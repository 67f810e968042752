#pragma once
// Small arenas for the navigation tests: a box ground and box obstacles, like a level's scene.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "support/TestWorld.h"

namespace pb::test {

/// A fresh engine with helpers that place nav geometry and agents.
class NavScene {
  public:
    TestWorld world;

    /// A flat ground of `size` (x, z) whose top is at height `top`, centred on `at`.
    GameObject* Ground(float sizeX, float sizeZ, Vector3 at = {}, float top = 0.0f) {
        GameObject* g = GameObject::Create("Ground" + std::to_string(made_++));
        g->transform().SetPosition({at.x, top, at.z});
        auto* s = g->AddComponent<NavMeshSource>();
        s->size = {sizeX, 1.0f, sizeZ};
        s->center = {0.0f, -0.5f, 0.0f};
        return g;
    }
    /// An obstacle box standing on the ground at `at`, turned `yaw` degrees about up.
    GameObject* Block(Vector3 at, Vector3 size, float yaw = 0.0f) {
        GameObject* b = GameObject::Create("Block" + std::to_string(made_++));
        b->transform().SetPosition(at);
        b->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        auto* s = b->AddComponent<NavMeshSource>();
        s->area = "obstacle";
        s->size = size;
        s->center = {0.0f, size.y * 0.5f, 0.0f};
        return b;
    }
    NavMeshAgent* Agent(Vector3 at, const std::string& name = "Chicken") {
        GameObject* a = GameObject::Create(name);
        a->transform().SetPosition(at);
        return a->AddComponent<NavMeshAgent>();
    }
    /// A 20 x 20 m ground with a 10 m wall across the middle (x -5..5, z -0.5..0.5).
    void WallArena() {
        Ground(20.0f, 20.0f);
        Block({0.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 1.0f});
    }
    /// Whether `p` is inside the wall of WallArena, widened by `margin`.
    static bool InWall(const Vector3& p, float margin = 0.0f) {
        return std::fabs(p.x) < 5.0f + margin && std::fabs(p.z) < 0.5f + margin;
    }
    static float Length(const std::vector<Vector3>& corners) {
        float d = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i)
            d += Vector3::Distance(corners[i - 1], corners[i]);
        return d;
    }
    static bool LogHas(const std::string& part) {
        for (const std::string& line : Log::All())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    int made_ = 0;
};

/// The fixture most navigation tests use.
class NavArena : public ::testing::Test, public NavScene {};

}  // namespace pb::test
