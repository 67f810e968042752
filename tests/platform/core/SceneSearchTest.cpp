// Searching the whole scene: inactive objects count, hierarchy order decides, and with no engine
// nothing is found.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneSearch.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Builds a small scene of roots and one inactive child, then compares scene-wide searches by
// component type, by tag and by predicate with the objects it expects. The derived marker sits on
// the child and the plain one on a later root, so a search for the base type has two candidates
// and must choose by order.
class Marker : public Behaviour {};
class SpecialMarker : public Marker {};

constexpr const char* kTags[] = {"Enemy", "Enemy2"};

TEST(SceneSearchTest, FindsComponentsAndTaggedObjectsActiveOrNotInHierarchyOrder) {
    auto world = std::make_unique<test::TestWorld>();
    GameObject* first = GameObject::Create("First");
    GameObject* hidden = GameObject::Create("Hidden", &first->transform());
    hidden->SetActive(false);
    hidden->AddComponent<SpecialMarker>();
    hidden->tag = "Enemy2";
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Marker>();
    second->tag = "Enemy";
    GameObject::Create("Other")->tag = "Player";

    EXPECT_EQ(SceneSearch::First<Marker>(), hidden->GetComponent<Marker>()) << "a child before the next root";
    EXPECT_EQ(SceneSearch::First<SpecialMarker>(), hidden->GetComponent<SpecialMarker>());
    // Hierarchy order beats the order of the tag list: hidden carries the second tag yet comes
    // first.
    EXPECT_EQ(SceneSearch::Tagged(kTags), (std::vector<GameObject*>{hidden, second}));
    EXPECT_EQ(SceneSearch::Matching([](const GameObject& g) { return g.name == "Other"; }).size(), 1u);

    world.reset();
    EXPECT_EQ(SceneSearch::First<Marker>(), nullptr);
    EXPECT_TRUE(SceneSearch::Tagged(kTags).empty());
}

}  // namespace
}  // namespace pb
