// Models made of primitives: the shipped model files, bad files, and the primitive meshes
// themselves (closed, faceted, facing outwards, wound the way the renderer culls).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"
#include "platform/render/Model.h"
#include "platform/render/PrimitiveMesh.h"

namespace pb {
namespace {

// Models come in here by two routes: by name through Assets::Get, which reads the model files, and
// as text through Model::Parse, which needs no file. Both give null and an error string on
// failure, and otherwise parts and bounds to check. The last two tests walk the triangle lists of
// PrimitiveMesh directly. The exact bounds expected of parsed models rest on the unit boxes that
// the final test pins down for each shape.
TEST(ModelTest, EveryShippedModelLoads) {
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(AssetPaths::Root() / "models")) {
        // The stem is the name Assets::Get takes, so Chicken.json is asked for as "Chicken"; files
        // of other kinds are passed over.
        if (entry.path().extension() != ".json") continue;
        std::string error;
        auto model = Assets::Get<Model>(entry.path().stem().string(), &error);
        ASSERT_NE(model, nullptr) << error;
        EXPECT_FALSE(model->parts().empty());
        ++count;
    }
    // With no model files the loop body never runs and nothing above could fail, so an empty
    // folder has to fail here.
    EXPECT_GT(count, 0);
}

TEST(ModelTest, ChickenIsADozenPrimitivesStandingOnTheGround) {
    auto chicken = Assets::Get<Model>("Chicken");
    ASSERT_NE(chicken, nullptr);
    EXPECT_GE(chicken->parts().size(), 10u);
    EXPECT_LE(chicken->parts().size(), 16u);
    EXPECT_NEAR(chicken->boundsMin().y, 0.0f, 0.02f) << "feet on y = 0";
    EXPECT_GT(chicken->boundsMax().y, 1.0f);
    EXPECT_GT(chicken->boundsMax().z, 0.5f) << "the beak points along +z";
}

TEST(ModelTest, PartsCarryPlacementAndColours) {
    std::string error;
    auto m = Model::Parse(R"({"parts": [
        {"shape": "box", "p": [1, 2, 3], "s": 2, "color": "#FF000080"},
        {"shape": "Sphere", "r": [0, 90, 0], "s": [1, 2, 1], "color": [0, 1, 0], "emission": [2, 2, 2]}]})",
                          "t", "models/t.json", error);
    ASSERT_NE(m, nullptr) << error;
    ASSERT_EQ(m->parts().size(), 2u);
    const ModelPart& box = m->parts()[0];
    EXPECT_EQ(box.shape, PrimitiveShape::Box);
    // Scale comes before translation: the corner 0.5 times 2 is 1, plus (1, 2, 3) gives (2, 3, 4).
    // Moving first would give (3, 5, 7).
    EXPECT_EQ(box.local.MultiplyPoint3x4({0.5f, 0.5f, 0.5f}), (Vector3{2, 3, 4}));
    // The fourth hex pair is alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(box.color.a, 128 / 255.0f, 1e-6);
    const ModelPart& ball = m->parts()[1];
    EXPECT_EQ(ball.shape, PrimitiveShape::Sphere);
    // Three numbers leave alpha at 1, and values above 1 are kept, not clamped.
    EXPECT_EQ(ball.emission, (Color{2, 2, 2, 1}));
    // A quarter turn about y takes +z to +x; the z scale is 1, so the length stays 1.
    EXPECT_EQ(ball.local.MultiplyVector({0, 0, 1}), (Vector3{1, 0, 0}));
    // The ball sets the minimum: half extents 0.5, 1, 0.5 around the origin. The box spans (0, 1,
    // 2) to (2, 3, 4) and sets the maximum.
    EXPECT_EQ(m->boundsMin(), (Vector3{-0.5f, -1, -0.5f}));
    EXPECT_EQ(m->boundsMax(), (Vector3{2, 3, 4}));
}

TEST(ModelTest, BadFilesAreRefusedWithWhereAndWhy) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {R"({"parts": []})", "non-empty \"parts\""},
        {R"([1, 2])", "non-empty \"parts\""},
        {R"({"parts": [{"shape": "teapot"}]})", "parts[0].shape"},
        {R"({"parts": [{"shape": "box"}, {"p": [0, 0, 0]}]})", "parts[1].shape"},
        {R"({"parts": [{"shape": "box", "p": [0, 0]}]})", "parts[0].p"},
        {R"({"parts": [{"shape": "box", "r": "up"}]})", "parts[0].r"},
        {R"({"parts": [{"shape": "box", "s": [1, null, 1]}]})", "parts[0].s"},
        {R"({"parts": [{"shape": "box", "color": "#12"}]})", "parts[0].color"},
        {R"({"parts": [{"shape": "box", "colour": "#FFFFFF"}]})", "unknown member \"colour\""},
        {R"({"parts": [7]})", "parts[0]: must be an object"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the searches
        // below.
        std::string error;
        EXPECT_EQ(Model::Parse(c.text, "bad", "models/bad.json", error), nullptr) << c.text;
        EXPECT_NE(error.find("models/bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " → " << error;
    }
    std::string error;
    EXPECT_EQ(Assets::Get<Model>("NoSuchModel", &error), nullptr);
    EXPECT_NE(error.find("NoSuchModel"), std::string::npos);
}

TEST(PrimitiveMeshTest, FacesPointOutwardsAndWindClockwiseSeenFromOutside) {
    for (int s = 0; s < kPrimitiveShapeCount; ++s)
        for (int level = 0; level < PrimitiveMesh::kLevels; ++level) {
            const auto shape = static_cast<PrimitiveShape>(s);
            const PrimitiveMesh& m = PrimitiveMesh::Get(shape, level);
            SCOPED_TRACE(std::string(PrimitiveShapeName(shape)) + " level " + std::to_string(level));
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            // The middle of the bounds serves as a point inside the solid, which the outward check
            // below measures from.
            const Vector3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                const Vector3& a = m.positions[m.indices[i]];
                const Vector3& b = m.positions[m.indices[i + 1]];
                const Vector3& c = m.positions[m.indices[i + 2]];
                const Vector3 n = m.normals[m.indices[i]];
                EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
                // Flat: the three corners share the face normal.
                EXPECT_EQ(m.normals[m.indices[i + 1]], n);
                // Equal normals at all three corners mean that faces at an angle to each other
                // cannot share vertices.
                EXPECT_EQ(m.normals[m.indices[i + 2]], n);
                // Cross(b - a, c - a) along the normal: clockwise when seen from outside in this
                // left-handed frame, which is what the renderer treats as the front.
                EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), n), 0);
                // A plane has no inside: mid - centre lies in the plane, so its dot with the
                // normal is 0 whichever way the face points. Its normal is compared with up
                // instead.
                if (shape != PrimitiveShape::Plane) {
                    const Vector3 mid = (a + b + c) / 3.0f;
                    EXPECT_GT(Vector3::Dot(mid - centre, n), -1e-4f) << "faces away from the middle";
                } else {
                    EXPECT_EQ(n, Vector3::up);
                }
            }
        }
}

TEST(PrimitiveMeshTest, ShapesFillTheirDocumentedBoxes) {
    struct Case {
        PrimitiveShape shape;
        Vector3 min, max;
    };
    const Case cases[] = {
        {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        const PrimitiveMesh& m = PrimitiveMesh::Get(c.shape);
        SCOPED_TRACE(PrimitiveShapeName(c.shape));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m.boundsMin[axis], c.min[axis], 0.08f);
            EXPECT_NEAR(m.boundsMax[axis], c.max[axis], 0.08f);
            // The limits are lopsided on purpose: a faceted round shape may fall up to 0.08 short
            // of its box, but may not stick out of it beyond rounding.
            EXPECT_GE(m.boundsMin[axis], c.min[axis] - 1e-5f);
            EXPECT_LE(m.boundsMax[axis], c.max[axis] + 1e-5f);
        }
        // Equal counts pass, since a shape may have nothing to drop at the coarser level.
        EXPECT_LE(PrimitiveMesh::Get(c.shape, 1).triangleCount(), m.triangleCount()) << "level 1 is coarser";
    }
}

}  // namespace
}  // namespace pb
