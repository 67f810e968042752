// A copy of the running chicken's template in a headless engine, plus small readers for the reflected
// fields the template sets. The copy is made under a switched-off holder, so it can be inspected
// exactly as authored before anything has run; Activate() switches it on with its own behaviour
// classes (hit target, controller, indicator) disabled, so only the template's physics and animation
// act.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"
#include "support/TestWorld.h"

namespace pb::test {

/// The layer living running chickens are on ("Enemy1"; 8 while the layer table names none).
inline int EnemyLayer() {
    const int named = Layers::NameToLayer("Enemy1");
    return named >= 0 ? named : 8;
}

/// Whether `go` is `root` or lies below it.
inline bool IsInside(const GameObject* go, const GameObject& root) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

/// Every object of the tree under `root` (itself first), in hierarchy order.
inline std::vector<GameObject*> AllObjects(GameObject& root) {
    std::vector<GameObject*> out{&root};
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::vector<GameObject*> kids;
        for (Transform* c : out[i]->transform().children())
            kids.push_back(&c->gameObject());
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(i) + 1, kids.begin(), kids.end());
    }
    return out;
}

/// The reflected field `name` of `c` (nullptr when the type has none).
inline const FieldInfo* FieldOf(const Component& c, const std::string& name) {
    const ComponentType* type = ComponentRegistry::Find(typeid(c));
    return type ? type->info->FindField(name) : nullptr;
}

/// An object reference field.
inline GameObject* ObjectField(Component& c, const std::string& name) {
    const FieldInfo* f = FieldOf(c, name);
    if (!f || f->kind != FieldKind::ObjectRef) return nullptr;
    return static_cast<Ref<GameObject>*>(f->address(&c))->get();
}

/// A component reference field.
inline Component* ComponentField(Component& c, const std::string& name) {
    const FieldInfo* f = FieldOf(c, name);
    if (!f || f->kind != FieldKind::ComponentRef) return nullptr;
    return f->readComponent(f->address(&c));
}

/// A list of object references (nullptr entries kept).
inline std::vector<GameObject*> ObjectListField(Component& c, const std::string& name) {
    std::vector<GameObject*> out;
    const FieldInfo* f = FieldOf(c, name);
    if (!f || f->kind != FieldKind::List || f->element->kind != FieldKind::ObjectRef) return out;
    void* list = f->address(&c);
    for (std::size_t i = 0; i < f->listSize(list); ++i)
        out.push_back(static_cast<Ref<GameObject>*>(f->listAt(list, i))->get());
    return out;
}

/// A list of component references (nullptr entries kept).
inline std::vector<Component*> ComponentListField(Component& c, const std::string& name) {
    std::vector<Component*> out;
    const FieldInfo* f = FieldOf(c, name);
    if (!f || f->kind != FieldKind::List || f->element->kind != FieldKind::ComponentRef) return out;
    void* list = f->address(&c);
    for (std::size_t i = 0; i < f->listSize(list); ++i)
        out.push_back(f->element->readComponent(f->listAt(list, i)));
    return out;
}

/// The asset names an asset field, or a list of them, holds.
inline std::vector<std::string> AssetNames(Component& c, const FieldInfo& f) {
    std::vector<std::string> out;
    if (f.kind == FieldKind::Asset) {
        out.push_back(f.assetName(f.address(&c)));
    } else if (f.kind == FieldKind::List && f.element->kind == FieldKind::Asset) {
        void* list = f.address(&c);
        for (std::size_t i = 0; i < f.listSize(list); ++i)
            out.push_back(f.element->assetName(f.listAt(list, i)));
    }
    return out;
}

class ChickenRig : public ::testing::Test {
  protected:
    void SetUp() override {
        holder = GameObject::Create("Holder");
        holder->SetActive(false);
        std::string error;
        auto tpl = Assets::Get<Template>("Enemy", &error);
        ASSERT_TRUE(tpl) << error;
        std::vector<std::string> problems;
        chicken = SceneLoader::Instantiate(*tpl, &holder->transform(), &problems);
        std::string all;
        for (const std::string& p : problems)
            all += "\n  " + p;
        ASSERT_NE(chicken, nullptr) << "the template does not build:" << all;
        target = chicken->GetComponentByName("Target");
        controller = chicken->GetComponentByName("EnemyController");
        ASSERT_NE(target, nullptr);
        ASSERT_NE(controller, nullptr);
    }

    /// The object at `path` below the chicken; fails the test when missing.
    GameObject& At(const std::string& path) {
        Transform* t = chicken->transform().Find(path);
        EXPECT_NE(t, nullptr) << "no " << path;
        return t ? t->gameObject() : *chicken;
    }

    /// Switches the chicken on with its behaviour classes off (their first-time set-up still runs).
    void Activate() {
        for (const char* type : {"Target", "EnemyController", "TargetIndicator"})
            if (auto* b = dynamic_cast<Behaviour*>(chicken->GetComponentByName(type))) b->SetEnabled(false);
        holder->SetActive(true);
        for (const char* type : {"Target", "EnemyController", "TargetIndicator"})
            if (auto* b = dynamic_cast<Behaviour*>(chicken->GetComponentByName(type))) b->SetEnabled(false);
        world.TakeLog();
    }

    TestWorld world;
    GameObject* holder = nullptr;
    GameObject* chicken = nullptr;
    Component* target = nullptr;
    Component* controller = nullptr;
};

}  // namespace pb::test
