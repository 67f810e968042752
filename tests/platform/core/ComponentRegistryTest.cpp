// Registration by name: a name belongs to one C++ type, a register-all list may run twice, and a
// test's stand-in overrides a game name whichever registration runs first.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

class RealPart : public Behaviour {};
class OtherPart : public Behaviour {};
class StandIn : public Behaviour {};
template <int N>
class GamePart : public Behaviour {};

std::size_t ErrorsMentioning(const std::string& text) {
    std::size_t n = 0;
    for (const std::string& line : Log::All())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

TEST(ComponentRegistryTest, ANameTakenByAnotherTypeIsRefusedLoudlyAndTheSameTypeAgainIsHarmless) {
    test::TestWorld world;
    EXPECT_TRUE(ComponentRegistry::Add<RealPart>("RegistryTaken"));
    EXPECT_TRUE(ComponentRegistry::Add<RealPart>("RegistryTaken"));
    EXPECT_EQ(ErrorsMentioning("\"RegistryTaken\""), 0u);

    EXPECT_FALSE(ComponentRegistry::Add<OtherPart>("RegistryTaken"));
    EXPECT_EQ(ComponentRegistry::Find("RegistryTaken")->type, std::type_index(typeid(RealPart)));
    const std::vector<std::string> log = world.TakeLog();
    bool named = false;
    for (const std::string& line : log)
        named = named || (line.find("\"RegistryTaken\"") != std::string::npos &&
                          line.find("pb::(anonymous namespace)::RealPart") != std::string::npos &&
                          line.find("pb::(anonymous namespace)::OtherPart") != std::string::npos);
    EXPECT_TRUE(named) << "the error names the name and both types";
    EXPECT_EQ(ComponentRegistry::Find(typeid(OtherPart)), nullptr);
}

/// Registers the game's type and the test's stand-in under `name` in the order asked for, then
/// runs both lists once more, and checks that the name means the stand-in.
template <class Game>
void ExpectOverrideWins(const std::string& name, bool overrideFirst) {
    SCOPED_TRACE(overrideFirst ? "override first" : "game type first");
    if (overrideFirst) ComponentRegistry::Override<StandIn>(name);
    EXPECT_TRUE(ComponentRegistry::Add<Game>(name));
    if (!overrideFirst) ComponentRegistry::Override<StandIn>(name);
    EXPECT_TRUE(ComponentRegistry::Add<Game>(name)) << "the game's list may run again";
    ComponentRegistry::Override<StandIn>(name);  // and so may the test's

    const ComponentType* type = ComponentRegistry::Find(name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->type, std::type_index(typeid(StandIn)));
    GameObject* go = GameObject::Create("Holder");
    go->AddComponent(type->create(), &type->name);
    EXPECT_NE(dynamic_cast<StandIn*>(go->GetComponentByName(name)), nullptr);
    EXPECT_EQ(ComponentRegistry::Find(typeid(Game)), nullptr) << "the overridden type has no name";
    EXPECT_EQ(ErrorsMentioning("\"" + name + "\""), 0u);
}

TEST(ComponentRegistryTest, AnOverrideWinsWhicheverRegistrationRunsFirst) {
    test::TestWorld world;
    ExpectOverrideWins<GamePart<1>>("RegistryOverrideFirst", true);
    ExpectOverrideWins<GamePart<2>>("RegistryGameFirst", false);
}

}  // namespace
}  // namespace pb
