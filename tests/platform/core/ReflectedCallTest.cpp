// Calls by registered name: arguments must fit the method's parameters (only lossless widenings),
// and a call that does not fit is skipped with one error naming the method and both kind lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReflectedCall.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

class CallProbe : public Behaviour {
  public:
    std::vector<std::string> calls;
    void Hurt(float amount, int eye) {
        calls.push_back("Hurt(" + std::to_string(amount) + "," + std::to_string(eye) + ")");
    }
    void Flag(bool on) { calls.push_back(on ? "Flag(true)" : "Flag(false)"); }
    void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
    void Exact(double d) { calls.push_back("Exact(" + std::to_string(d) + ")"); }
    void Named(const std::string& s) { calls.push_back("Named(" + s + ")"); }
    void Pick(GameObject* go) { calls.push_back(go ? "Pick(" + go->name + ")" : "Pick(null)"); }
    static void Fields(Reflect<CallProbe>& r) {
        r.Method("Hurt", &CallProbe::Hurt)
            .Method("Flag", &CallProbe::Flag)
            .Method("Count", &CallProbe::Count)
            .Method("Exact", &CallProbe::Exact)
            .Method("Named", &CallProbe::Named)
            .Method("Pick", &CallProbe::Pick)
            .Method("Label",
                    &CallProbe::Named);  // misfits are reported once per process: only the next test calls it
    }
};

struct CallCase {
    const char* method;
    std::vector<Value> args;
    const char* call;  ///< what the probe records; nullptr: the call is refused
};

TEST(ReflectedCallTest, ArgumentsMustFitTheParameterKinds) {
    test::TestWorld world;
    ComponentRegistry::Add<CallProbe>("CallProbe");
    GameObject* go = GameObject::Create("Probe");
    auto* probe = go->AddComponent<CallProbe>();
    const std::vector<CallCase> cases = {
        {"Hurt", {Value(2.5f), Value(1)}, "Hurt(2.500000,1)"},
        {"Hurt", {Value(3), Value(0)}, "Hurt(3.000000,0)"},        // a whole number fits a float
        {"Hurt", {Value(2.5f), Value(1.0f)}, "Hurt(2.500000,1)"},  // so does a float holding one fit an int
        {"Hurt", {Value(2.5f), Value(1.5f)}, nullptr},             // but nothing is cut down
        {"Hurt", {Value(2.5f)}, nullptr},
        {"Hurt", {Value(std::string("ten")), Value(1)}, nullptr},
        {"Flag", {Value(true)}, "Flag(true)"},
        {"Flag", {Value(1)}, nullptr},
        {"Count", {Value(false)}, nullptr},
        {"Exact", {Value(0.5f)}, "Exact(0.500000)"},
        {"Named", {Value(7)}, nullptr},
        {"Named", {Value{}}, nullptr},  // nothing is no default value
        {"Pick", {Value(go->id())}, "Pick(Probe)"},
        {"Pick", {Value(ObjectId{})}, "Pick(null)"},
        {"Pick", {Value(std::string("/Probe"))}, nullptr},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.method + std::string(" with ") + std::to_string(c.args.size()) + " argument(s)");
        probe->calls.clear();
        EXPECT_EQ(ReflectedCall::Call(probe, c.method, c.args), c.call != nullptr);
        EXPECT_EQ(probe->calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

TEST(ReflectedCallTest, AMisfitIsOneErrorPerMethodNamingBothKindLists) {
    test::TestWorld world;
    ComponentRegistry::Add<CallProbe>("CallProbe");
    auto* probe = GameObject::Create("Probe")->AddComponent<CallProbe>();
    world.TakeLog();
    EXPECT_FALSE(ReflectedCall::Call(probe, "Label", {Value(1.5f), Value(true)}));
    EXPECT_FALSE(ReflectedCall::Call(probe, "Label", {Value(2)}));
    const std::vector<std::string> log = world.TakeLog();
    int named = 0;
    for (const std::string& line : log)
        named += line.find("CallProbe.Label") != std::string::npos;
    EXPECT_EQ(named, 1) << "once per type and method";
    const std::string expected =
        "reflected call: CallProbe.Label takes (string), given (float, bool); the call is skipped";
    EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end());
}

}  // namespace
}  // namespace pb
