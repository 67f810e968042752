// The chicken demo scene and its console script: the scene loads and every command of the script
// (the same one that takes the pictures in the window build) is accepted headless.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "platform/automation/AutomationConsole.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

namespace pb::test {
namespace {

TEST(ChickenDemoScene, TheShowScriptRunsWithoutAnError) {
    TestWorld world;
    AutomationConsole console(world.engine());
    GameSetup::AddConsoleCommands(console);
    std::ifstream script(std::string(PB_SOURCE_DIR) + "/tests/enemies/ChickenDemo.txt");
    ASSERT_TRUE(script) << "tests/enemies/ChickenDemo.txt is missing";
    int commands = 0;
    for (std::string line; std::getline(script, line);) {
        if (line.rfind("screenshot", 0) == 0) continue;  // only the window build draws
        const auto answer = nlohmann::json::parse(console.Execute(line));
        EXPECT_FALSE(answer.contains("error")) << line << "\n  " << answer.dump();
        ++commands;
        if (line == "quit") break;
    }
    EXPECT_GT(commands, 30);
    // The chicken shot in the middle of the script has come down and lies on the ground.
    GameObject* body = GameObject::Find("/Demo/Ragdoll/Model/Pelvis");
    ASSERT_NE(body, nullptr);
    EXPECT_LT(body->transform().position().y, 0.6f);
}

}  // namespace
}  // namespace pb::test
