// Text: measuring and wrapping in every language the menus use (CJK from the fallback font, never
// boxes), rich-text tags, alignment, preferred sizes, glyphs reaching the draw list, and missing fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "platform/core/AssetPaths.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFormat.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAtlas.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

TextSettings Settings(float size = 32) {
    TextSettings s;
    s.fontSize = size;
    return s;
}

TEST(UiTextTest, EveryMenuLanguageMeasuresWithRealGlyphs) {
    test::TestWorld world;
    struct Case {
        const char* language;
        const char* text;
        bool fallback;  ///< needs the CJK fallback font
    };
    const Case cases[] = {
        {"English", "Start the round", false},
        {"Russian", "Начать раунд", false},
        {"Japanese", "ラウンド開始！ニワトリを倒せ", true},
        {"Chinese", "开始回合，打倒小鸡", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TextLayout t = TextLayout::Build(c.text, Settings(), Rect{0, 0, 0, 0});
        EXPECT_EQ(t.missingGlyphs, 0) << "no boxes";
        EXPECT_GT(t.width, 32.0f);
        EXPECT_NEAR(t.height, 32 * 1.164f, 32 * 0.1f) << "one line of about the font's line height";
        ASSERT_FALSE(t.glyphs.empty());
        bool usedFallback = false;
        for (const auto& g : t.glyphs) {
            EXPECT_FALSE(g.glyph.missing);
            usedFallback = usedFallback || g.glyph.font >= FontLibrary::kFirstFallback;
        }
        EXPECT_EQ(usedFallback, c.fallback);
    }
    // Doubling the size doubles the width.
    const float w1 = TextLayout::Measure("ラウンド開始", Settings(20)).x;
    const float w2 = TextLayout::Measure("ラウンド開始", Settings(40)).x;
    EXPECT_NEAR(w2, 2 * w1, 1e-3f);
    EXPECT_TRUE(world.TakeLog().empty());
}

TEST(UiTextTest, KoreanNeedsAFontWithHangul) {
    test::TestWorld world;
    // The CJK fallback font has only a handful of Hangul syllables; Korean comes from the Hangul
    // fallback listed after it in assets/ui/fonts.json (Debian's fonts-nanum).
    FontLibrary& fonts = FontLibrary::Get();
    if (fonts.Find(U'라', false).missing) {
        const std::string expected = fonts.PathOf(FontLibrary::kFirstFallback + 1);
        GTEST_SKIP() << "no configured font has Hangul (is " << expected << " installed?)";
    }
    TextLayout t = TextLayout::Build("라운드 시작! 닭을 잡아라", Settings(), Rect{0, 0, 0, 0});
    EXPECT_EQ(t.missingGlyphs, 0);
    EXPECT_GT(t.width, 32.0f);
}

TEST(UiTextTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    test::TestWorld world;
    const std::string sentence = "Chickens everywhere and only one brave farmer left";
    const float width = 300;
    TextLayout t = TextLayout::Build(sentence, Settings(), Rect{0, 0, width, 1000});
    ASSERT_GT(t.lines.size(), 1u);
    std::string rebuilt;
    for (const auto& line : t.lines) {
        EXPECT_LE(line.width, width + 1e-3f);
        // Each line holds whole words: it ends at a word's end.
        const auto& last = t.glyphs[static_cast<std::size_t>(line.first + line.count - 1)];
        const std::size_t next = static_cast<std::size_t>(line.first + line.count);
        if (next < t.glyphs.size()) {
            EXPECT_NE(last.codepoint, U' ');
        }
        for (int i = 0; i < line.count; ++i)
            rebuilt += static_cast<char>(t.glyphs[static_cast<std::size_t>(line.first + i)].codepoint);
        rebuilt += '|';
    }
    EXPECT_EQ(rebuilt.find("Chickens|"), 0u) << rebuilt;
    EXPECT_EQ(std::count(rebuilt.begin(), rebuilt.end(), '|'), static_cast<long>(t.lines.size()));
    // Lines go down by the line height.
    EXPECT_LT(t.lines[1].baseline, t.lines[0].baseline);

    // Japanese has no spaces: it breaks between characters, never before 。 or ！.
    TextLayout ja = TextLayout::Build("ニワトリがいっぱい。全部倒せ！", Settings(), Rect{0, 0, 150, 1000});
    ASSERT_GT(ja.lines.size(), 2u);
    for (const auto& line : ja.lines) {
        EXPECT_LE(line.width, 150 + 1e-3f);
        const char32_t first = ja.glyphs[static_cast<std::size_t>(line.first)].codepoint;
        EXPECT_NE(first, U'。');
        EXPECT_NE(first, U'！');
    }
    // A word longer than the width is cut rather than overflowing.
    TextLayout longWord = TextLayout::Build("Supercalifragilistic", Settings(), Rect{0, 0, 100, 1000});
    EXPECT_GT(longWord.lines.size(), 1u);
    EXPECT_LE(longWord.width, 100 + 1e-3f);
    // Explicit newlines always break; without wrapping only they do.
    TextSettings noWrap = Settings();
    noWrap.wrap = false;
    EXPECT_EQ(TextLayout::Build(sentence + "\nsecond", noWrap, Rect{0, 0, width, 1000}).lines.size(), 2u);
}

TEST(UiTextTest, RichTextTagsColourAndEmbolden) {
    test::TestWorld world;
    TextLayout t = TextLayout::Build("x<color=#ff0000>red</color> <b>B</b> <size=64>L</size> <nope>",
                                     Settings(), Rect{0, 0, 0, 0});
    std::u32string chars;
    for (const auto& g : t.glyphs)
        chars += g.codepoint;
    EXPECT_EQ(chars, U"xredBL<nope>") << "known tags vanish, unknown ones stay as typed";
    ASSERT_EQ(t.glyphs.size(), 12u);
    EXPECT_FALSE(t.glyphs[0].hasColor);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(t.glyphs[static_cast<std::size_t>(i)].hasColor);
        EXPECT_EQ(t.glyphs[static_cast<std::size_t>(i)].color, Color::red);
    }
    EXPECT_TRUE(t.glyphs[4].bold);
    EXPECT_EQ(t.glyphs[4].glyph.font, FontLibrary::kBold);
    EXPECT_FALSE(t.glyphs[5].bold);
    EXPECT_EQ(t.glyphs[5].size, 64.0f);
    EXPECT_EQ(t.glyphs[6].size, 32.0f);
    // With rich text off the tags are plain characters.
    TextSettings plain = Settings();
    plain.richText = false;
    EXPECT_EQ(TextLayout::Build("<b>B</b>", plain, Rect{}).glyphs.size(), 8u);
}

TEST(UiTextTest, AlignmentPreferredSizeAndTheDrawList) {
    test::TestWorld world;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    RectTransform* rt = uitest::MakeBox("Coins", canvas->transform(), 100, 100, 400, 200);
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->text = TextFormat::Thousands(12345);
    EXPECT_EQ(text->text, "12,345");
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    uitest::Ui().RefreshLayout();
    const float w = text->preferredWidth();
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 400);
    const TextLayout& laid = text->layout();
    ASSERT_EQ(laid.lines.size(), 1u);
    // Centred: equal space left and right, and the line's box centred vertically.
    EXPECT_NEAR(laid.glyphs.front().x - rt->rect().xMin(), (400 - laid.width) / 2, 1e-3f);
    EXPECT_NEAR(rt->rect().yMax() - (laid.lines[0].baseline + 40 * FontLibrary::Get().Metrics().ascent),
                (200 - laid.height) / 2, 1e-3f);
    text->alignment = TextAnchor::LowerRight;
    EXPECT_NEAR(text->layout().lines[0].width + text->layout().glyphs.front().x, rt->rect().xMax(), 1e-3f);

    // Preferred height grows with the lines the width makes.
    text->text = "One two three four five six seven eight nine ten";
    const float one = TextLayout::Measure("One", TextSettings{40}).y;
    EXPECT_GT(text->preferredHeight(), 2.5f * one);
    EXPECT_GT(text->preferredWidth(), 400);

    // Headless frames still fill the draw list: one quad per visible glyph, with atlas coordinates.
    text->text = "12,345";
    world.Frames(1);
    const UiDrawList& list = UiSystem::DrawList();
    EXPECT_EQ(list.vertices.size(), 6u * 4u);
    ASSERT_EQ(list.textures.size(), 1u);
    const UiTexture& atlas = *list.textures[0];
    EXPECT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width * atlas.height * 4));
    for (const auto& v : list.vertices) {
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.x, 100.0f - 1);
        EXPECT_LE(v.x, 500.0f + 1);
    }
    // Glyph pixels were written: some texel under the first glyph has coverage.
    const auto& v0 = list.vertices[0];
    const auto& v2 = list.vertices[2];
    int covered = 0;
    for (int y = static_cast<int>(v0.v * atlas.height); y < static_cast<int>(v2.v * atlas.height); ++y)
        for (int x = static_cast<int>(v0.u * atlas.width); x < static_cast<int>(v2.u * atlas.width); ++x)
            covered += atlas.rgba[(static_cast<std::size_t>(y) * atlas.width + x) * 4 + 3] > 128;
    EXPECT_GT(covered, 10);
}

TEST(UiTextTest, BestFitShrinksLongTranslations) {
    test::TestWorld world;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    RectTransform* rt = uitest::MakeBox("Title", canvas->transform(), 0, 0, 200, 40);
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->horizontalOverflow = HorizontalOverflow::Overflow;
    text->bestFit = true;
    text->minSize = 8;
    text->maxSize = 40;
    text->text = "Hi";
    uitest::Ui().RefreshLayout();
    const float shortSize = text->resolvedFontSize();
    text->text = "Продолжить без рекламы";
    const float longSize = text->resolvedFontSize();
    EXPECT_LT(longSize, shortSize);
    EXPECT_GE(longSize, 8);
    EXPECT_LE(text->layout().width, 200 + 1e-3f);
}

TEST(UiTextTest, MissingCharactersAndMissingFontsAreReportedNotFatal) {
    test::TestWorld world;
    // A configuration naming fonts that are not there: one clear line each, and text still measures.
    const auto root = world.dataDir() / "assets";
    std::filesystem::create_directories(root / "ui");
    std::ofstream(root / "ui" / "fonts.json")
        << R"({"regular": "fonts/nowhere.ttf", "bold": "fonts/nowhere-bold.ttf", "fallback": []})";
    AssetPaths::SetRoot(root);
    const Vector2 size = TextLayout::Measure("Play", Settings());
    AssetPaths::SetRoot({});
    EXPECT_GT(size.x, 0);
    int missing = 0;
    for (const auto& line : world.TakeLog())
        missing += line.find("nowhere") != std::string::npos && line.find("missing") != std::string::npos;
    EXPECT_EQ(missing, 2);
    EXPECT_FALSE(FontLibrary::Get().PathOf(FontLibrary::kRegular).empty());
    EXPECT_EQ(TextLayout::Build("Play", Settings(), Rect{}).missingGlyphs, 0) << "the real fonts are back";

    // A character no font has.
    TextLayout t = TextLayout::Build("a\U000F0000b", Settings(), Rect{});  // a private-use character
    EXPECT_EQ(t.missingGlyphs, 1);
    EXPECT_EQ(t.glyphs.size(), 3u) << "drawn as a box";
    bool logged = false;
    for (const auto& line : world.TakeLog())
        logged = logged || line.find("U+F0000") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(UiTextTest, AFullAtlasIsClearedAndReportedNotFatal) {
    test::TestWorld world;
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    // Far more huge glyphs than the largest atlas holds.
    std::string many;
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) {
        many += static_cast<char>(0xE0 | (cp >> 12));
        many += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (cp & 0x3F));
    }
    Text* text =
        uitest::MakeBox("Wall", canvas->transform(), 0, 0, 1280, 720)->gameObject()->AddComponent<Text>();
    text->text = many;
    text->fontSize = 250;
    text->verticalOverflow = VerticalOverflow::Overflow;
    world.Frames(1);
    EXPECT_EQ(uitest::Ui().atlasWidth(), UiAtlas::kMaxSize);
    bool logged = false;
    for (const auto& line : world.TakeLog())
        logged = logged || line.find("atlas is full") != std::string::npos;
    EXPECT_TRUE(logged);
    // Back to a normal label: the next frames draw it completely.
    text->text = "Wave 7";
    text->fontSize = 40;
    world.Frames(2);
    EXPECT_EQ(UiSystem::DrawList().vertices.size(), 5u * 4u);
}

TEST(UiTextTest, ThousandsSeparators) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {-1234567, "-1,234,567"}};
    for (auto [n, text] : cases)
        EXPECT_EQ(TextFormat::Thousands(n), text);
}

}  // namespace
}  // namespace pb
