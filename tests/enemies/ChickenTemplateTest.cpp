// The running chicken's template as authored: every reference it sets resolves inside the chicken,
// the tags and layers follow the hit contract, the ragdoll waits switched off, and the parts the
// code shows and hides are where it looks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "ChickenRig.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Layers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace pb::test {
namespace {

using nlohmann::json;

// Exceptions are off, so a missing or malformed file comes back as a discarded value instead of
// throwing. Callers must check is_object() before they walk the result.
json ReadTemplateJson(const std::string& name) {
    std::ifstream in(AssetPaths::File("templates/" + name + ".json"));
    return json::parse(in, nullptr, false);
}

// A list is judged by the kind of its elements. CheckRefs relies on this: a field that passes and
// is neither ObjectRef nor ComponentRef itself must be a list, so f->element may be used.
bool IsRef(const FieldInfo& f) {
    const FieldInfo& e = f.kind == FieldKind::List ? *f.element : f;
    return e.kind == FieldKind::ObjectRef || e.kind == FieldKind::ComponentRef;
}

/// Checks every reference a template node (and the templates it nests) sets: it is filled and it
/// points into the chicken. Returns how many were checked.
int CheckRefs(const json& node, GameObject& obj, GameObject& chicken, const std::string& where) {
    // A node that names another template is checked through that template's own root, against the
    // same live object. The name is added to the trail in angle brackets, so a failure shows which
    // template set the reference.
    if (auto t = node.find("template"); t != node.end()) {
        json nested = ReadTemplateJson(t->get<std::string>());
        EXPECT_TRUE(nested.is_object()) << where;
        return nested.is_object() ? CheckRefs(nested, obj, chicken, where + "<" + t->get<std::string>() + ">")
                                  : 0;
    }
    int checked = 0;
    for (const json& entry : node.value("components", json::array())) {
        Component* c = obj.GetComponentByName(entry["type"].get<std::string>());
        if (!c) continue;  // an unknown type fails the build, tested elsewhere
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const FieldInfo* f = FieldOf(*c, it.key());
            if (!f || !IsRef(*f)) continue;
            const std::string at = where + " " + entry["type"].get<std::string>() + "." + it.key();
            std::vector<const GameObject*> targets;
            if (f->kind == FieldKind::ObjectRef) {
                targets.push_back(ObjectField(*c, it.key()));
            } else if (f->kind == FieldKind::ComponentRef) {
                Component* r = ComponentField(*c, it.key());
                targets.push_back(r ? r->gameObject() : nullptr);
            } else if (f->element->kind == FieldKind::ObjectRef) {
                for (GameObject* g : ObjectListField(*c, it.key()))
                    targets.push_back(g);
            } else {
                for (Component* r : ComponentListField(*c, it.key()))
                    targets.push_back(r ? r->gameObject() : nullptr);
            }
            // The live field must hold as many entries as the template wrote: an array of three
            // paths needs three targets, a single path needs one. This catches a list that lost
            // entries on the way in, which the checks of each target would not notice.
            EXPECT_EQ(targets.size(), it->is_array() ? it->size() : 1u) << at;
            for (const GameObject* g : targets) {
                EXPECT_NE(g, nullptr) << at << " is empty";
                // IsInside is false for nullptr, so an empty reference fails both checks. It is
                // still counted, since the total tells how many were visited.
                EXPECT_TRUE(IsInside(g, chicken)) << at << " points outside the chicken";
                ++checked;
            }
        }
    }
    // Template children and live children are paired by position, so both must be in the same
    // order. When the counts differ, the mismatch is reported and the walk goes on over the
    // shorter of the two, without indexing past either end.
    const json kids = node.value("children", json::array());
    const auto& live = obj.transform().children();
    EXPECT_EQ(live.size(), kids.size()) << where;
    for (std::size_t i = 0; i < kids.size() && i < live.size(); ++i)
        checked +=
            CheckRefs(kids[i], live[i]->gameObject(), chicken, where + "/" + live[i]->gameObject().name);
    return checked;
}

TEST_F(ChickenRig, EveryReferenceItSetsIsFilledAndStaysInsideTheChicken) {
    // The JSON is read again beside the built chicken, because a live nullptr alone cannot tell a
    // reference that was never set from one that was set and failed to resolve.
    json doc = ReadTemplateJson("Enemy");
    ASSERT_TRUE(doc.is_object());
    // Well over the couple of dozen references of the hit target and the controller alone.
    EXPECT_GT(CheckRefs(doc, *chicken, *chicken, "Enemy"), 30);
    auto* events = At("Model").GetComponentByName("chickE1Events");
    ASSERT_NE(events, nullptr) << "the model carries the animation events' receiver";
    // Being inside the chicken is not enough here: the receiver must hold the very Target
    // component that the rig looked up.
    EXPECT_EQ(ComponentField(*events, "t"), target);
}

// Walks the reflected fields of the built objects rather than the JSON, so names that come from
// nested templates are tried too.
TEST_F(ChickenRig, EveryAssetItNamesLoads) {
    int named = 0;
    for (GameObject* go : AllObjects(*chicken))
        for (const auto& c : go->components()) {
            const ComponentType* type = ComponentRegistry::Find(typeid(*c));
            if (!type) continue;
            for (const FieldInfo& f : type->info->fields)
                for (const std::string& name : AssetNames(*c, f)) {
                    if (name.empty()) continue;
                    ++named;
                    std::string error;
                    bool ok = false;
                    // The asset kind stands on the field itself for a single asset and on its
                    // element for a list, so both places are asked. The element is tested first
                    // because a plain field may have none.
                    if (f.assetKind == "AudioClip" || (f.element && f.element->assetKind == "AudioClip"))
                        ok = Assets::Get<AudioClip>(name, &error) != nullptr;
                    else if (f.assetKind == "Template" || (f.element && f.element->assetKind == "Template"))
                        ok = Assets::Get<Template>(name, &error) != nullptr;
                    else
                        ok = true;  // models and controllers are checked by drawing and playing them
                    EXPECT_TRUE(ok) << go->Path() << " " << c->TypeName() << "." << f.name << " \"" << name
                                    << "\": " << error;
                }
        }
    // Without this floor the test would also pass if the walk found no names at all.
    EXPECT_GT(named, 20);
}

TEST_F(ChickenRig, OnlyTheRootIsTaggedEnemyAndEveryLiveColliderReportsTheRootBody) {
    // One "Enemy" per chicken: the round controller, the end-of-round wipe and the boss's death all
    // walk the objects tagged "Enemy" and expect the hit target on each.
    EXPECT_EQ(chicken->tag, "Enemy");
    EXPECT_EQ(chicken->layer, EnemyLayer());
    auto* rb = chicken->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic) << "the agent moves the living chicken";
    // heads and detectors count enabled colliders, not objects, so a second live collider on the
    // head fails the test just as a second head would.
    int enemyTags = 0, heads = 0, detectors = 0;
    for (GameObject* go : AllObjects(*chicken)) {
        if (go->tag == "Enemy") ++enemyTags;
        for (Collider* c : go->GetComponents<Collider>()) {
            // Switched-off colliders are passed over because the ragdoll capsules belong to their
            // bones' own bodies and would fail the owner check.
            if (!c->enabled()) continue;
            // A ray reads the tag of the body that owns the struck collider: it must be the root's.
            EXPECT_EQ(c->attachedRigidbody(), rb) << go->Path();
            if (go->tag == "E1Head") {
                ++heads;
                EXPECT_FALSE(c->isTrigger) << "rays pass through triggers";
            }
            if (go->tag == "fd") {
                ++detectors;
                EXPECT_TRUE(c->isTrigger) << "the freeze detector must not block anything";
            }
        }
    }
    EXPECT_EQ(enemyTags, 1);
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(detectors, 1);

    auto* parentBox = dynamic_cast<BoxCollider*>(ComponentField(*target, "boxColliderParent"));
    auto* childBox = dynamic_cast<BoxCollider*>(ComponentField(*target, "boxColliderChild"));
    ASSERT_NE(parentBox, nullptr);
    ASSERT_NE(childBox, nullptr);
    EXPECT_EQ(parentBox->gameObject(), chicken);
    EXPECT_NE(childBox->gameObject(), chicken) << "the second box sits in the model";
    EXPECT_FALSE(parentBox->isTrigger);
    EXPECT_FALSE(childBox->isTrigger);
}

TEST_F(ChickenRig, RagdollBonesWaitKinematicWithTheirCapsulesOffAndJointsUpTheChain) {
    auto* root = chicken->GetComponent<Rigidbody>();
    std::vector<Rigidbody*> bodies;
    // The root's own body is left out because it carries the living chicken and is no part of the
    // ragdoll.
    for (Rigidbody* b : chicken->GetComponentsInChildren<Rigidbody>(true))
        if (b != root) bodies.push_back(b);
    ASSERT_GE(bodies.size(), 4u) << "a body, a head and two legs at least";
    const std::vector<GameObject*> bones = ObjectListField(*target, "bones");
    // This has to be an ASSERT: the loop below indexes bones with the positions of bodies.
    ASSERT_EQ(bones.size(), bodies.size()) << "every ragdoll body is a bone whose pose is put back";

    // rend lists the body's renderer first and the head's second. Climbing from the renderer to
    // the nearest Rigidbody finds the bone that moves it. That must be bodies[0], because the
    // ragdoll test picks the body to kick by its place in the list and not by name.
    auto* bodyRenderer = dynamic_cast<MeshRenderer*>(ComponentListField(*target, "rend").at(0));
    ASSERT_NE(bodyRenderer, nullptr);
    EXPECT_EQ(bodyRenderer->GetComponentInParent<Rigidbody>(), bodies[0])
        << "the first body in hierarchy order (the one the death kicks push) is the chicken's body";

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* b = bodies[i];
        GameObject* go = b->gameObject();
        SCOPED_TRACE(go->Path());
        EXPECT_EQ(bones[i], go) << "bones are listed in hierarchy order";
        EXPECT_TRUE(b->isKinematic);
        EXPECT_FALSE(b->detectCollisions);
        EXPECT_EQ(go->tag, "EnemyRig") << "loose ragdoll parts take blast pushes only";
        EXPECT_GT(b->mass, 0.2f);
        auto capsules = go->GetComponents<CapsuleCollider>();
        ASSERT_EQ(capsules.size(), 1u);
        EXPECT_FALSE(capsules[0]->enabled()) << "a living chicken is hit through the root's colliders only";
        EXPECT_FALSE(capsules[0]->isTrigger);
        auto* joint = go->GetComponent<CharacterJoint>();
        if (i == 0) {
            EXPECT_EQ(joint, nullptr) << "the body bone swings free";
            continue;
        }
        ASSERT_NE(joint, nullptr);
        // The search starts at the parent so that it cannot find the bone's own body. Objects
        // without a Rigidbody in between are passed over, so a leg below a plain pivot still has
        // to hang on the next body up.
        Rigidbody* up = go->transform().parent()->gameObject().GetComponentInParent<Rigidbody>();
        EXPECT_EQ(joint->connectedBody.get(), up) << "each bone hangs on the body of the bone above it";
        EXPECT_FALSE(joint->enableCollision);
    }
}

// Checks the list from both ends: what childObjs names must be on the enemy layer, and what
// carries a collider must be named in childObjs.
TEST_F(ChickenRig, EveryPartWithAColliderFollowsTheChickensLayer) {
    const std::vector<GameObject*> parts = ObjectListField(*target, "childObjs");
    std::set<const GameObject*> listed(parts.begin(), parts.end());
    for (const GameObject* p : parts)
        EXPECT_EQ(p->layer, EnemyLayer()) << p->Path();
    // At death the chicken and these parts move to "Ignore Raycast"; a collider left off the list
    // would keep catching shots meant for the chickens behind the corpse. The freeze detector stays
    // on its own layer, which shots pass through and chickens ignore.
    const int freezeLayer = Layers::NameToLayer("FreezeDetect");
    for (GameObject* go : AllObjects(*chicken)) {
        if (go->layer == freezeLayer) {
            for (const Collider* c : go->GetComponents<Collider>())
                EXPECT_TRUE(c->isTrigger) << go->Path() << ": a freeze detector only detects";
            continue;
        }
        // Disabled colliders count too, so the bones with their waiting capsules must be in the
        // list although nothing can hit them while the chicken lives.
        if (go != chicken && !go->GetComponents<Collider>().empty()) {
            EXPECT_TRUE(listed.count(go)) << go->Path() << " has a collider but is not in childObjs";
        }
    }
}

TEST_F(ChickenRig, AgentAndVoices) {
    auto* agent = chicken->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_NEAR(agent->stoppingDistance, 0.5f, 0.1f);
    EXPECT_LE(agent->radius, 0.5f);
    EXPECT_GE(agent->height, 1.0f);

    auto* voice = dynamic_cast<AudioSource*>(ComponentField(*controller, "source"));
    auto* ice = dynamic_cast<AudioSource*>(ComponentField(*controller, "iceSource"));
    auto* thud = dynamic_cast<AudioSource*>(ComponentField(*target, "whooshFlopSource"));
    ASSERT_TRUE(voice && ice && thud);
    // The set folds equal pointers together: if two of the fields named one source, the size would
    // be 2.
    EXPECT_EQ(std::set<AudioSource*>({voice, ice, thud}).size(), 3u) << "three separate sources";
    for (AudioSource* s : {voice, ice, thud}) {
        SCOPED_TRACE(s->gameObject()->Path());
        EXPECT_FALSE(s->playOnAwake) << "nothing may sound when a pooled chicken is switched on";
        EXPECT_GT(s->spatialBlend, 0.0f);
    }
    EXPECT_EQ(voice->output, "Chick") << "the chicken voices can be muted on their own";
    EXPECT_EQ(thud->output, "Chick") << "the last squawk plays on the thud source";
}

TEST_F(ChickenRig, TheShownAndHiddenPartsAreWhereTheCodeLooks) {
    auto* animator = chicken->GetComponentInChildren<Animator>(true);
    ASSERT_NE(animator, nullptr);
    Transform& model = animator->transform();
    ASSERT_GT(model.childCount(), 3);
    // The smoke is found by its position, not its name, so a child inserted ahead of it in the
    // model would shift it to index 4 and put something else in its place. The test chicken in
    // ChickenWorld.cpp keeps the same order: Body, Head, WingsAlive, Smoke.
    GameObject& smoke = model.GetChild(3)->gameObject();
    EXPECT_FALSE(smoke.activeSelf()) << "model child 3 is the exploding runner's smoke trail";
    EXPECT_FALSE(smoke.GetComponentsInChildren<ParticleSystem>(true).empty());

    for (const char* field : {"hatChild", "keyObj", "spaceSphere", "plusEffect"}) {
        GameObject* go = ObjectField(*target, field);
        ASSERT_NE(go, nullptr) << field;
        EXPECT_FALSE(go->activeSelf()) << field << " waits hidden";
    }
    GameObject* ice = ObjectField(*controller, "iceCubeObj");
    ASSERT_NE(ice, nullptr);
    EXPECT_FALSE(ice->activeSelf());
    GameObject* shadow = ObjectField(*target, "shadow");
    ASSERT_NE(shadow, nullptr);
    // The hit target and the controller each hold their own reference to the shadow. Both must
    // mean the same object, or hiding it through one would leave the other's shadow showing.
    EXPECT_EQ(ObjectField(*controller, "shadow"), shadow);
    EXPECT_TRUE(shadow->activeSelf());
    EXPECT_NE(shadow->GetComponent<BlobShadow>(), nullptr);

    // The hat and the helmet ride on the head bone, so they tumble with the ragdoll.
    auto* headRenderer = dynamic_cast<MeshRenderer*>(ComponentListField(*target, "rend").at(1));
    ASSERT_NE(headRenderer, nullptr);
    // The nearest body above the head's renderer is taken as the head bone, so the test does not
    // depend on what the bone is called.
    GameObject* headBone = headRenderer->GetComponentInParent<Rigidbody>()->gameObject();
    EXPECT_TRUE(IsInside(ObjectField(*target, "hatChild"), *headBone));
    EXPECT_TRUE(IsInside(ObjectField(*target, "spaceSphere"), *headBone));

    // The wings leave the animated rig for the ragdoll body at death and come back at the next life;
    // both parents share one frame, so the wings sit in the same place whichever way they are moved.
    GameObject* alive = ObjectField(*target, "wingsParentAlive");
    GameObject* dead = ObjectField(*target, "wingsParentDead");
    ASSERT_TRUE(alive && dead);
    for (const char* wing : {"wing1", "wing2"}) {
        GameObject* w = ObjectField(*target, wing);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->transform().parent(), &alive->transform()) << wing;
    }
    Rigidbody* firstBody = ObjectListField(*target, "bones").at(0)->GetComponent<Rigidbody>();
    EXPECT_EQ(dead->GetComponentInParent<Rigidbody>(), firstBody) << "dead wings follow the body";
    // Compared in world space, since local values under different parents say nothing about each
    // other. This holds for the pose as authored; the holder is still switched off, so no
    // animation or physics has moved a bone.
    EXPECT_LT((alive->transform().position() - dead->transform().position()).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(alive->transform().rotation(), dead->transform().rotation()), 0.01f);
}

TEST_F(ChickenRig, EverySoundItPlaysIsAudibleAndRandomPicksHaveVariants) {
    for (Component* owner : {target, controller}) {
        const ComponentType* type = ComponentRegistry::Find(typeid(*owner));
        ASSERT_NE(type, nullptr);
        for (const FieldInfo& f : type->info->fields) {
            const bool list = f.kind == FieldKind::List;
            const FieldInfo& e = list ? *f.element : f;
            if (e.kind != FieldKind::Asset || e.assetKind != "AudioClip") continue;
            const std::vector<std::string> names = AssetNames(*owner, f);
            // Names are gathered in a set, so the same clip entered twice counts as one variant. A
            // list of "a", "a" and an empty name comes to 1 and fails the check below, as does an
            // empty list with 0.
            std::set<std::string> distinct;
            for (const std::string& name : names) {
                if (name.empty()) continue;
                SCOPED_TRACE(f.name + ": " + name);
                distinct.insert(name);
                auto clip = Assets::Get<AudioClip>(name);
                ASSERT_NE(clip, nullptr);
                // Both measures are needed: a single loud click can pass the peak check in a clip
                // that is otherwise close to silence.
                EXPECT_GT(clip->rms(), 0.02f) << "too quiet to hear";
                EXPECT_GT(clip->peak(), 0.2f);
                EXPECT_LT(clip->peak(), 0.95f) << "leaves no headroom";
                EXPECT_GT(clip->length(), 0.1f);
                EXPECT_LT(clip->length(), 2.0f);
            }
            if (list) {
                EXPECT_GE(distinct.size(), 2u) << f.name << ": a random pick needs something to pick from";
            }
        }
    }
}

}  // namespace
}  // namespace pb::test
