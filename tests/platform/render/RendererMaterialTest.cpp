// Renderer materials: shared until game code asks for its own, then copied once (copy on write);
// the authored colour fields carry into whichever material is current.
#include <gtest/gtest.h>

#include "platform/render/MaterialAccess.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

class RendererMaterialTest : public ::testing::Test {
  protected:
    // Sets only the authored field and never calls material(), so the renderer still has no copy
    // of its own when a test receives it.
    MeshRenderer* Make(const Color& color) {
        auto* r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
        r->color = color;
        return r;
    }
    test::TestWorld world;
};

TEST_F(RendererMaterialTest, MaterialCopiesOnFirstUseAndOnlyThen) {
    MeshRenderer* a = Make(Color::red);
    MeshRenderer* b = Make(Color::red);
    // Addresses are compared here, so two separate materials of equal colour would not pass.
    EXPECT_EQ(&a->sharedMaterial(), &b->sharedMaterial()) << "same authored colours share one material";
    EXPECT_FALSE(a->hasOwnMaterial());

    // The reference points at a's own copy, so the writes through it below show up in
    // a->sharedMaterial().
    Material& own = a->material();
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_EQ(&a->material(), &own) << "the copy is made once";
    EXPECT_EQ(&a->sharedMaterial(), &own) << "drawing now uses the copy";
    EXPECT_EQ(own.color(), Color::red) << "the copy starts as the shared one";

    own.EnableKeyword("_EMISSION");
    own.SetColor("_EmissionColor", Color{3, 3, 3, 1});
    EXPECT_EQ(a->sharedMaterial().shownEmission(), (Color{3, 3, 3, 1}));
    // Before the copy both renderers used one object; a write that landed there would read back as
    // (3, 3, 3) here.
    EXPECT_EQ(b->sharedMaterial().shownEmission(), Color::black) << "the other renderer is untouched";
    EXPECT_FALSE(b->hasOwnMaterial());
}

TEST_F(RendererMaterialTest, AuthoredFieldsFollowLaterChanges) {
    MeshRenderer* r = Make(Color::white);
    EXPECT_EQ(r->sharedMaterial().color(), Color::white);
    r->color = Color::blue;  // e.g. the console's `set`
    EXPECT_EQ(r->sharedMaterial().color(), Color::blue);
    // Makes the own copy before the emission field changes, so that change has to reach an
    // existing copy without replacing it.
    r->material().SetFloat("_Glossiness", 0.5f);
    r->emissionColor = Color{0, 2, 0, 1};
    EXPECT_TRUE(r->sharedMaterial().IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(r->sharedMaterial().shownEmission(), (Color{0, 2, 0, 1}));
    EXPECT_FLOAT_EQ(r->sharedMaterial().GetFloat("_Glossiness"), 0.5f) << "the own copy was kept";
    // Game code's own colour change stands until the field changes again.
    r->material().SetColor(Color::yellow);
    // The field still says blue, so copying the fields again on every read would undo the yellow.
    EXPECT_EQ(r->sharedMaterial().color(), Color::yellow);
}

TEST_F(RendererMaterialTest, SetSharedMaterialDropsTheCopy) {
    MeshRenderer* r = Make(Color::white);
    r->material().SetColor(Color::green);
    auto shared = std::make_shared<const Material>(Color::magenta);
    r->SetSharedMaterial(shared);
    EXPECT_FALSE(r->hasOwnMaterial());
    EXPECT_EQ(&r->sharedMaterial(), shared.get());
    // The renderer has to copy again here: cyan goes into a new copy, while the test's own pointer
    // still sees magenta.
    r->material().SetColor(Color::cyan);
    EXPECT_EQ(shared->color(), Color::magenta) << "a shared material is never written to";
    r->SetSharedMaterial(nullptr);
    EXPECT_EQ(r->sharedMaterial().color(), Color::white) << "back to the authored colour";
}

TEST_F(RendererMaterialTest, ClipsReachTheOwnMaterialByTypeName) {
    MeshRenderer* r = Make(Color::white);
    // Runs before material() has been called, so the lookup itself must make the own copy; handing
    // out the shared one would fail the address check below.
    Material* m = MaterialAccess::Of(*r->gameObject(), "Renderer");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, &r->material());
    EXPECT_EQ(MaterialAccess::Of(*r->gameObject(), "MeshRenderer"), m);
}

}  // namespace
}  // namespace pb
