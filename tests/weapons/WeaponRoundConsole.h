#pragma once
// A round of the first level scene started as a player starts it, for driving one weapon through
// the automation console: the record saves the weapon (no tutorials, touch aiming), the scene
// loads and PLAY is clicked.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "persist/sm.h"
#include "platform/automation/AutomationConsole.h"
#include "support/TestWorld.h"

namespace pb::test {

class WeaponRoundConsole : public ::testing::Test {
  protected:
    /// Saves `weapon` as the equipped one (and what `more` adds), loads `scene`, presses PLAY.
    void StartRound(int weapon, const std::function<void(Entries&)>& more = {},
                    const std::string& scene = "SampleScene") {
        Entries e = sm::Load();
        e.update3 = 4;
        e.screenTut = 1;
        e.Joy = 1;
        e.WeaponActive = weapon;
        if (more) more(e);
        sm::Save(e);
        GameSetup::AddConsoleCommands(console);
        ASSERT_EQ(Run("load " + scene).value("scene", ""), scene);
        Run("frames 2");
        ASSERT_TRUE(Run("click /StartMenu/PlayButton").value("ok", false));
        Run("frames 2");
    }
    nlohmann::json Run(const std::string& line) { return nlohmann::json::parse(console.Execute(line)); }
    nlohmann::json Get(const std::string& path, const std::string& field) {
        return Run("get " + path + " " + field)["value"];
    }

    TestWorld world;
    AutomationConsole console{world.engine()};
};

}  // namespace pb::test
