// Colour pictures named "pictures/<Name>": read from the asset folder, kept in their own colours in
// the atlas, shrunk when large, and a missing file is said once and drawn as a square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AssetPaths.h"
#include "platform/render/PngFile.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiSprites.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// The atlas texel at (x, y) of a region.
std::vector<std::uint8_t> Texel(const UiAtlas& atlas, const UiAtlas::Region& r, int x, int y) {
    const auto* p = &atlas.texture().rgba[(static_cast<std::size_t>(r.y + y) * atlas.width() + r.x + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class UiPictureTest : public ::testing::Test {
  protected:
    UiPictureTest() : oldRoot(AssetPaths::Root()) {
        std::filesystem::create_directories(world.dataDir() / "ui" / "pictures");
        AssetPaths::SetRoot(world.dataDir());
    }
    ~UiPictureTest() override { AssetPaths::SetRoot(oldRoot); }

    /// Writes a w×h picture: red on the left half, blue on the right, half transparent at the bottom row.
    void WritePicture(const std::string& name, int w, int h) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = x < w / 2 ? 255 : 0;
                p[1] = 0;
                p[2] = x < w / 2 ? 0 : 255;
                p[3] = y == h - 1 ? 128 : 255;
            }
        std::string error;
        ASSERT_TRUE(PngFile::Write((world.dataDir() / "ui" / "pictures" / (name + ".png")).string(), w, h,
                                   rgba, error))
            << error;
    }

    test::TestWorld world;
    std::filesystem::path oldRoot;
    UiAtlas atlas;
    UiSprites sprites{atlas};
};

TEST_F(UiPictureTest, PicturesKeepTheirColoursAndShrinkToTheLargestSide) {
    struct Case {
        const char* name;
        int w, h;
        int packedW, packedH;
    };
    const Case cases[] = {
        {"Small", 320, 180, 320, 180}, {"Wide", 1280, 720, 320, 180}, {"Tall", 64, 1100, 16, 275}};
    for (const Case& c : cases) {
        WritePicture(c.name, c.w, c.h);
        const std::string name = std::string("pictures/") + c.name;
        EXPECT_TRUE(sprites.Knows(name)) << c.name;
        const UiSprites::Frame f = sprites.Get(name, 40);
        ASSERT_TRUE(f.ok) << c.name;
        EXPECT_FALSE(f.solid) << c.name;
        EXPECT_EQ(f.region.w, c.packedW) << c.name;
        EXPECT_EQ(f.region.h, c.packedH) << c.name;
        EXPECT_EQ(Texel(atlas, f.region, 0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255})) << c.name;
        EXPECT_EQ(Texel(atlas, f.region, f.region.w - 1, 0), (std::vector<std::uint8_t>{0, 0, 255, 255}))
            << c.name;
        EXPECT_LT(Texel(atlas, f.region, 0, f.region.h - 1)[3], 255) << c.name << ": alpha is kept";
        const UiSprites::Frame again = sprites.Get(name, 900);
        EXPECT_EQ(again.region.x, f.region.x) << c.name << ": packed once, whatever the drawn size";
        EXPECT_EQ(again.region.y, f.region.y) << c.name;
    }
    // After the atlas is cleared the picture comes back from memory, even with its file gone.
    std::filesystem::remove(world.dataDir() / "ui" / "pictures" / "Small.png");
    atlas.Clear();
    sprites.Clear();
    EXPECT_TRUE(sprites.Get("pictures/Small", 40).ok);
}

TEST_F(UiPictureTest, AMissingPictureIsSaidOnceAndDrawnAsASquare) {
    world.TakeLog();
    EXPECT_FALSE(sprites.Knows("pictures/Nowhere"));
    for (int i = 0; i < 2; ++i) {
        const UiSprites::Frame f = sprites.Get("pictures/Nowhere", 64);
        EXPECT_TRUE(f.solid);
    }
    const std::vector<std::string> log = world.TakeLog();
    const auto said = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("picture \"pictures/Nowhere\" cannot be read from ui/pictures/Nowhere.png") !=
               std::string::npos;
    });
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace pb
