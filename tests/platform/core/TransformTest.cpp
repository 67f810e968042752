// Hierarchy maths: world/local conversions, re-parenting, own-axis vs world-axis turns.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Checks world and local values of transforms against poses worked out by hand, for lone objects
// and for small parent-child trees. Make returns a reference into an object created in the
// fixture's world, so that world must exist while the reference is in use. Expected vectors stand
// inside extra parentheses because the preprocessor would otherwise split the macro argument at
// the commas of a braced list.
class TransformTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

TEST_F(TransformTest, ChildFollowsParentPoseAndScale) {
    Transform& parent = Make("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0,0,1) doubled is (0,0,2), the 90° turn makes it (2,0,0), and
    // adding the parent's position gives (12,0,0).
    EXPECT_TRUE((child.position() == Vector3{12, 0, 0}))
        << "forward of a parent turned 90° about y is +x, scaled by 2";
    EXPECT_TRUE((child.forward() == Vector3::right));
    EXPECT_TRUE((child.lossyScale() == Vector3{2, 2, 2}));
    EXPECT_TRUE((parent.InverseTransformPoint(child.position()) == Vector3{0, 0, 1}));
    parent.SetLocalPosition({0, 5, 0});
    EXPECT_TRUE((child.position() == Vector3{2, 5, 0})) << "cached world values follow a moved parent";
    unsigned before = child.changeCount();
    parent.Translate({1, 0, 0}, Space::World);
    // The child was not touched itself, yet its counter must rise, since its world pose moved with
    // the parent.
    EXPECT_GT(child.changeCount(), before);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalAsAsked) {
    Transform& a = Make("a");
    a.SetPosition({1, 2, 3});
    a.SetRotation(Quaternion::Euler(0, 45, 0));
    Transform& b = Make("b");
    b.SetPosition({-4, 0, 0});
    b.SetRotation(Quaternion::Euler(30, 0, 0));
    b.SetLocalScale({2, 1, 1});

    a.SetParent(&b, true);
    EXPECT_TRUE((a.position() == Vector3{1, 2, 3}));
    EXPECT_TRUE((a.rotation() == Quaternion::Euler(0, 45, 0)));
    EXPECT_EQ(a.parent(), &b);
    EXPECT_EQ(b.GetChild(0), &a);

    Transform& c = Make("c");
    c.SetLocalPosition({0, 0, 1});
    c.SetParent(&b, false);
    EXPECT_TRUE((c.localPosition() == Vector3{0, 0, 1}));
    EXPECT_EQ(b.childCount(), 2);
    c.SetParent(nullptr, true);
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(c.GetSiblingIndex(), c.gameObject().RootIndex());

    // a is already a child of b, so this would close a loop; the call leaves b a root.
    b.SetParent(&a, true);
    EXPECT_EQ(b.parent(), nullptr) << "a transform never becomes its own ancestor";
}

TEST_F(TransformTest, OwnAxisAndWorldAxisTurnsDiffer) {
    Transform& t = Make("t");
    t.SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    Transform& u = Make("u");
    u.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Rotate(Vector3{90, 0, 0}, Space::Self);   // pitch about its own right axis (world -z)
    u.Rotate(Vector3{90, 0, 0}, Space::World);  // about the world x axis
    EXPECT_TRUE((t.forward() == Vector3::down));
    EXPECT_TRUE((u.forward() == Vector3::right))
        << "turning about the axis it faces along leaves forward alone";
    // A 90° turn about +x carries up from +y to +z.
    EXPECT_TRUE((u.up() == Vector3::forward));
}

TEST_F(TransformTest, FindWalksNamesAndLookAtFacesTheTarget) {
    Transform& root = Make("Canvas");
    Transform& hud = Make("Hud", &root);
    Transform& text = Make("WaveText", &hud);
    EXPECT_EQ(root.Find("Hud/WaveText"), &text);
    // Each .. climbs one level: WaveText to Hud, then Hud to Canvas.
    EXPECT_EQ(text.Find("../.."), &root);
    EXPECT_EQ(root.Find("Hud/Missing"), nullptr);
    EXPECT_EQ(&text.root(), &root);

    Transform& eye = Make("eye");
    eye.SetPosition({0, 0, 0});
    // The target is as far up as ahead, so the pitch is 45° upwards: -45, read back as 360 - 45 =
    // 315.
    eye.LookAt({0, 10, 10});
    EXPECT_NEAR(eye.eulerAngles().x, 315, 1e-3) << "looking up is a negative pitch (read back as 315)";
    EXPECT_TRUE((eye.forward() == Vector3{0, 0.70710678f, 0.70710678f}));
}

}  // namespace
}  // namespace pb
