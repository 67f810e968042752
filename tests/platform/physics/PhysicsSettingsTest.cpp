// Reading assets/settings/physics.json: good entries, and damaged ones that are logged and skipped.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

TEST(PhysicsSettingsTest, ReadsGravityAndIgnoredPairsByNameOrNumber) {
    // Created before parsing, so that TakeLog can hand back whatever Parse logs.
    test::TestWorld world;
    const PhysicsSettings s = PhysicsSettings::Parse(
        R"({"gravity": [0, -18, 0.5], "solverIterations": 4,
            "ignoreCollisions": [["Ignore Raycast", "UI"], [8, 9], [3, 3]]})",
        "test");
    EXPECT_EQ(world.TakeLog(), std::vector<std::string>{});
    EXPECT_EQ(s.gravity, (Vector3{0, -18, 0.5f}));
    EXPECT_EQ(s.solverIterations, 4);
    // The first pair is given by name: "Ignore Raycast" must resolve to layer 2 and "UI" to layer
    // 5.
    EXPECT_FALSE(s.matrix.Collides(2, 5));
    EXPECT_FALSE(s.matrix.Collides(5, 2)) << "both ways";
    EXPECT_FALSE(s.matrix.Collides(9, 8));
    // A layer may be paired with itself: objects on layer 3 ignore each other, yet still meet
    // layer 4.
    EXPECT_FALSE(s.matrix.Collides(3, 3));
    EXPECT_TRUE(s.matrix.Collides(3, 4));
    EXPECT_TRUE(s.matrix.Collides(0, 0));
}

TEST(PhysicsSettingsTest, DamagedSettingsAreLoggedAndSkipped) {
    test::TestWorld world;
    struct Case {
        const char* what;
        const char* text;
        // Exact count, one line for each damaged entry rather than one per text: an unknown name,
        // a pair of one and layer 40 (past 31) make 3.
        std::size_t logLines;
        bool defaultGravity;
    };
    const Case cases[] = {
        {"not JSON", "{ gravity: ", 1, true},
        {"not an object", "[1, 2]", 1, true},
        {"gravity of the wrong shape", R"({"gravity": [0, -9]})", 1, true},
        {"gravity with text", R"({"gravity": [0, "down", 0]})", 1, true},
        {"unknown layer and a bad pair", R"({"ignoreCollisions": [["Nowhere", 0], [1], [1, 40]]})", 3, true},
        {"pairs not a list", R"({"ignoreCollisions": {"a": 1}})", 1, true},
        {"unknown key", R"({"gravity": [0, -1, 0], "bounce": 2})", 1, false},
        {"iterations out of range", R"({"solverIterations": 0})", 1, true},
        {"iterations not whole", R"({"solverIterations": 2.5})", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One world serves all the cases, so the log is emptied to keep each count its own.
        world.TakeLog();
        const PhysicsSettings s = PhysicsSettings::Parse(c.text, "physics.json");
        const auto log = world.TakeLog();
        EXPECT_EQ(log.size(), c.logLines) << ::testing::PrintToString(log);
        for (const auto& line : log)
            EXPECT_NE(line.find("physics.json"), std::string::npos) << "names the file";
        // Compares two bools, so a false row demands changed gravity: {0, -1, 0} must be applied
        // although "bounce" beside it is rejected.
        EXPECT_EQ(s.gravity == Vector3(0, -9.81f, 0), c.defaultGravity);
        EXPECT_EQ(s.solverIterations, 10) << "the default stays";
        // Each row is a 32-bit mask, one bit per layer; a half-applied bad pair would clear a bit.
        for (int a = 0; a < 32; ++a)
            EXPECT_EQ(s.matrix.Row(a), 0xFFFFFFFFu) << "nothing ignored";
    }
}

TEST(PhysicsSettingsTest, TheProjectFileLoadsCleanlyAndAWorldStartsFromIt) {
    test::TestWorld world;
    const PhysicsSettings s = PhysicsSettings::Load();
    EXPECT_EQ(world.TakeLog(), std::vector<std::string>{});
    // Nothing here sets gravity or steps the engine, so the world must have taken it from the
    // settings at start.
    EXPECT_EQ(Physics::gravity(), s.gravity);
    EXPECT_EQ(s.gravity, (Vector3{0, -9.81f, 0}));
    EXPECT_EQ(world.engine().System<PhysicsWorld>().solverIterations(), s.solverIterations);
    // Tells a real load from a fallback: Parse defaults to 10 iterations, while the gravity above
    // equals its default either way.
    EXPECT_EQ(s.solverIterations, 6);
}

}  // namespace
}  // namespace pb
