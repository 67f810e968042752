// The program's frame loop: its hooks, its frame step and what ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameLoop.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// The hooks log into one list, so the exact order is compared: before runs ahead of the step and
// still reads the old frameCount (0 on the first frame), and after gets the index of the frame
// just done.
TEST(FrameLoopTest, RunsHooksAroundEachFixedStepUntilTheCountOrTheStopEndsIt) {
    test::TestWorld world;
    std::vector<std::string> calls;
    FrameLoop::Options o;
    o.frames = 3;
    o.before = [&] { calls.push_back("before@" + std::to_string(world.engine().clock().frameCount)); };
    o.after = [&](long long n) { calls.push_back("after" + std::to_string(n)); };
    FrameLoop loop(world.engine(), o);
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"before@0", "after0", "before@1", "after1", "before@2", "after2"}));
    EXPECT_NEAR(world.engine().clock().time, 3.0 / 60, 1e-6) << "headless frames are 1/60 s";

    // Frame() (the console's steps) counts on from where the loop is.
    calls.clear();
    // Run() left off at index 2, so this single step reports 3 and brings the clock to four
    // frames.
    loop.Frame();
    EXPECT_EQ(calls.back(), "after3");

    // With the count of 3 still set, the next run would end before the stop condition could.
    o.frames.reset();
    o.stop = [&] { return world.engine().clock().frameCount >= 10; };
    // The engine's clock carries over to the new loop: it stands at 4, and 10 - 4 gives 6 frames.
    EXPECT_EQ(FrameLoop(world.engine(), o).Run(), 6) << "stop is asked before each frame";
}

TEST(FrameLoopTest, RealtimeIsAHeadlessOption) {
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--bot", "--realtime"}).realtime);
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--bot", "--realtime"}).error.empty());
    EXPECT_FALSE(CommandLine::Parse({"--realtime"}).error.empty()) << "the window always keeps to real time";
    EXPECT_NE(CommandLine::Usage().find("--realtime"), std::string::npos);
}

}  // namespace
}  // namespace pb
