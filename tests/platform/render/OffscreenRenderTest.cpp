// The renderer for real, off screen on the software rasteriser (no display needed): the demo
// scene's picture, the orientation of the image, the user interface pass, and screenshots from
// the console and the program. Each test runs on desktop OpenGL 3.3 and on OpenGL ES 3.0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "platform/automation/AutomationConsole.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/Window.h"
#include "app/WindowRunner.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

/// One pixel as floats 0..1.
struct Pixel {
    float r, g, b;
};

class OffscreenRenderTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        if (std::string(GetParam()) == "es")
            setenv("PB_GL", "es", 1);
        else
            unsetenv("PB_GL");
        WindowOptions options;
        options.vsync = false;
        std::string error;
        ASSERT_TRUE(window.Open(options, error)) << error;
        ASSERT_EQ(window.gles(), std::string(GetParam()) == "es");
        renderer = &world.engine().System<RenderSystem>();
        ASSERT_TRUE(renderer->ready()) << renderer->error();
    }
    void TearDown() override { unsetenv("PB_GL"); }

    /// Renders the current state and keeps the picture.
    void Capture() { ASSERT_TRUE(renderer->Capture(rgba, width, height)); }
    /// The pixel at screen point (x right, y UP from the bottom-left, as cameras give them).
    Pixel At(float x, float yUp) const {
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(height - 1 - static_cast<int>(yUp), 0, height - 1);
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(px)) *
                                      4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    Pixel At(const Vector3& screen) const { return At(screen.x, screen.y); }
    GameObject* Box(const char* name, const Vector3& at, const Color& color) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = "box";
        r->color = color;
        r->emissionColor = color;  // glowing: its pixels are its colour whatever the light
        return go;
    }

    Window window;  // outlives the engine, whose renderer needs its GL context
    test::TestWorld world;
    RenderSystem* renderer = nullptr;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};

TEST_P(OffscreenRenderTest, DemoSceneShowsSkyAndModelsWhereTheCameraSaysTheyAre) {
    renderer->SetUiSource([] { return &UiSystem::DrawList(); });  // as the window build wires it
    ASSERT_TRUE(world.LoadScene("EngineDemo"));
    world.Frames(3);
    Capture();
    ASSERT_EQ(width, Screen::width());
    ASSERT_EQ(height, Screen::height());

    // The PNG holds exactly the captured picture (written next to the build to look at).
    const std::string png = std::string(PB_TEST_BINARY_DIR) + "/render-demo-" + GetParam() + ".png";
    std::string error;
    ASSERT_TRUE(PngFile::Write(png, width, height, rgba, error)) << error;
    std::vector<std::uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(PngFile::Read(png, w, h, back, error)) << error;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_TRUE(back == rgba);

    // Sky: the top of the picture looks up past the horizon band into the top colour.
    const Color top = RenderSettings::Active()->skyTopColor;
    const Pixel sky = At(20, static_cast<float>(height) - 4);
    EXPECT_NEAR(sky.r, top.r, 0.06);
    EXPECT_NEAR(sky.g, top.g, 0.06);
    EXPECT_NEAR(sky.b, top.b, 0.06);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The crate (wood #D9A05B, lit): its colour's hue on the face towards the camera, above the band.
    GameObject* crate = GameObject::Find("/Scenery/Crate");
    ASSERT_NE(crate, nullptr);
    const Vector3 onCrate = cam->WorldToScreenPoint(crate->transform().TransformPoint({0, 0.8f, -0.5f}));
    const Pixel wood = At(onCrate);
    EXPECT_GT(wood.r, 0.45f);
    EXPECT_NEAR(wood.r / wood.g, 217.0f / 160.0f, 0.2f) << wood.r << " " << wood.g << " " << wood.b;
    EXPECT_NEAR(wood.g / wood.b, 160.0f / 91.0f, 0.45f) << wood.r << " " << wood.g << " " << wood.b;
    // The nearest chicken's white body.
    GameObject* chicken = GameObject::Find("/Flock/Chicken1");
    ASSERT_NE(chicken, nullptr);
    const Pixel body = At(cam->WorldToScreenPoint(chicken->transform().TransformPoint({0, 0.5f, 0})));
    EXPECT_GT(std::min({body.r, body.g, body.b}), 0.7f);
    EXPECT_LT(std::max({body.r, body.g, body.b}) - std::min({body.r, body.g, body.b}), 0.15f);

    // The HUD: its texts (Latin, Cyrillic, CJK) put white glyphs with dark outlines over the sky.
    for (const char* path : {"/DemoHud/Safe/Title", "/DemoHud/Safe/Greetings", "/DemoHud/Safe/Coins/Count"}) {
        SCOPED_TRACE(path);
        GameObject* label = GameObject::Find(path);
        ASSERT_NE(label, nullptr);
        const Rect r = label->GetComponent<RectTransform>()->screenRect();  // y down
        int white = 0, dark = 0, total = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
                const Pixel p = At(static_cast<float>(x), static_cast<float>(height - 1 - y));
                white += std::min({p.r, p.g, p.b}) > 0.9f;
                dark += std::max({p.r, p.g, p.b}) < 0.45f;
                ++total;
            }
        ASSERT_GT(total, 0);
        EXPECT_GT(white, total / 50) << "glyphs drawn";
        EXPECT_GT(dark + white, total / 25) << "glyphs and their outlines drawn";
    }
}

TEST_P(OffscreenRenderTest, RightIsRightAndUpIsUp) {
    GameObject* camObject = GameObject::Create("Cam");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    // Looking down +z: a red box at +x, a blue one at +y.
    Box("Right", {1.5f, 0, 5}, Color::red);
    Box("Up", {0, 1.2f, 5}, Color::blue);
    world.Frames(1);
    Capture();
    const Vector3 right = cam->WorldToScreenPoint({1.5f, 0, 5});
    const Vector3 up = cam->WorldToScreenPoint({0, 1.2f, 5});
    ASSERT_GT(right.x, width / 2.0f);
    ASSERT_GT(up.y, height / 2.0f);
    const Pixel r = At(right), b = At(up);
    EXPECT_GT(r.r, 0.9f);
    EXPECT_LT(r.g + r.b, 0.2f);
    EXPECT_GT(b.b, 0.9f);
    EXPECT_LT(b.r + b.g, 0.2f);
    // Their mirror images are empty: the picture is not flipped either way.
    const Pixel mirrorX = At(static_cast<float>(width) - right.x, right.y);
    const Pixel mirrorY = At(up.x, static_cast<float>(height) - up.y);
    EXPECT_LT(mirrorX.r + mirrorX.g + mirrorX.b, 0.05f);
    EXPECT_LT(mirrorY.r + mirrorY.g + mirrorY.b, 0.05f);
}

TEST_P(OffscreenRenderTest, DebugOverlayShowsItsTrianglesOnlyWhenSwitchedOn) {
    GameObject* camObject = GameObject::Create("Cam");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    // A floor triangle below and ahead of the camera, as the nav mesh would give it.
    const std::vector<Vector3> triangles = {{-3, -1, 3}, {0, -1, 9}, {3, -1, 3}};
    renderer->SetDebugTriangleSource([&triangles] { return &triangles; });
    const Vector3 inside = cam->WorldToScreenPoint({0, -1, 5});
    Capture();
    const Pixel off = At(inside);
    EXPECT_LT(off.r + off.g + off.b, 0.05f);
    renderer->SetDebugViewShown(true);
    Capture();
    const Pixel on = At(inside);
    EXPECT_GT(on.g + on.b, 0.3f);
    EXPECT_LT(on.r, on.b);
}

TEST_P(OffscreenRenderTest, UserInterfaceIsDrawnOverTheViewInScreenPixels) {
    // No camera: the UI alone over black. A 2×2 texture stretched over the top-left 100×100
    // pixels, and a yellow quad clipped to its left half.
    UiTexture texture;
    texture.id = 7;
    texture.width = 2;
    texture.height = 2;
    texture.rgba = {255, 0, 0,   255, 0,   255, 0,   255,   // top row: red, green
                    0,   0, 255, 255, 255, 255, 255, 128};  // bottom row: blue, half-transparent white
    texture.version = 1;
    UiDrawList list;
    auto quad = [&](float x0, float y0, float x1, float y1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        list.vertices.push_back({x0, y0, 0, 0, r, g, b, 255});
        list.vertices.push_back({x1, y0, 1, 0, r, g, b, 255});
        list.vertices.push_back({x1, y1, 1, 1, r, g, b, 255});
        list.vertices.push_back({x0, y1, 0, 1, r, g, b, 255});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            list.indices.push_back(base + i);
    };
    quad(0, 0, 100, 100, 255, 255, 255);
    quad(200, 0, 400, 100, 255, 255, 0);
    list.commands.push_back({7, 0, 6, false, {}});
    UiDrawList::Command clipped{0, 6, 6, true, Rect{200, 0, 100, 100}};
    list.commands.push_back(clipped);
    list.textures.push_back(&texture);
    renderer->SetUiSource([&list] { return &list; });
    Capture();
    auto atUi = [&](float x, float yDown) { return At(x, static_cast<float>(height) - yDown); };
    const Pixel red = atUi(25, 25), green = atUi(75, 25), blue = atUi(25, 75), white = atUi(75, 75);
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);
    EXPECT_GT(green.g, 0.9f);
    EXPECT_LT(green.r, 0.1f);
    EXPECT_GT(blue.b, 0.9f);
    EXPECT_NEAR(white.r, 0.5f, 0.05f) << "half-transparent white blends over black";
    const Pixel inside = atUi(250, 50), outside = atUi(350, 50);
    EXPECT_GT(inside.r + inside.g, 1.8f);
    EXPECT_LT(outside.r + outside.g + outside.b, 0.05f) << "scissored away";
    // New pixels under the same id are uploaded again once the version changes.
    texture.rgba[0] = 0;
    texture.rgba[2] = 255;
    texture.version = 2;
    Capture();
    EXPECT_GT(atUi(25, 25).b, 0.9f);
    // A damaged list (an index past the vertices) is refused with a log line, not drawn.
    list.indices.push_back(1000);
    list.indices.push_back(0);
    list.indices.push_back(1);
    list.commands.push_back({0, 12, 3, false, {}});
    world.TakeLog();
    Capture();
    EXPECT_LT(atUi(25, 25).b, 0.05f);
    bool logged = false;
    for (const std::string& line : world.TakeLog())
        logged = logged || line.find("UI draw list") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_P(OffscreenRenderTest, ConsoleScreenshotSavesWhatWasRendered) {
    ASSERT_TRUE(world.LoadScene("EngineDemo"));
    AutomationConsole console(world.engine());
    WindowRunner::AddScreenshotCommand(console, renderer);
    EXPECT_EQ(console.Execute("frames 2").find("error"), std::string::npos);
    const std::string file = (world.dataDir() / "shot.png").string();
    const auto answer = nlohmann::json::parse(console.Execute("screenshot " + file));
    EXPECT_EQ(answer.value("ok", false), true) << answer.dump();
    std::vector<std::uint8_t> png;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(PngFile::Read(file, w, h, png, error)) << error;
    Capture();
    EXPECT_TRUE(png == rgba) << "the file is the last frame, drawn again unchanged";
    EXPECT_TRUE(nlohmann::json::parse(console.Execute("screenshot")).contains("error"));
    EXPECT_TRUE(nlohmann::json::parse(console.Execute("screenshot /no/such/folder/x.png")).contains("error"));
}

INSTANTIATE_TEST_SUITE_P(Contexts, OffscreenRenderTest, ::testing::Values("core", "es"));

/// Runs the program; returns its exit code and standard output.
std::pair<int, std::string> Program(const std::string& args) {
    const std::string cmd = "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 PB_AUDIO=null " +
                            std::string(PB_TEST_BINARY_DIR) + "/src/app/plumeblast " + args + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WEXITSTATUS(status), out};
}

TEST(ProgramScreenshotTest, ScreenshotOptionAndScriptsRenderTheWindowBuild) {
    test::TestWorld world;
    const std::string data = " --data-dir " + world.dataDir().string();
    const auto shot = world.dataDir() / "start.png";
    auto [code, out] = Program("--scene EngineDemo --screenshot " + shot.string() + data);
    EXPECT_EQ(code, 0) << out;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(PngFile::Read(shot.string(), w, h, rgba, error)) << error;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);

    // A script without --headless renders each frame and can take screenshots of them.
    const auto script = world.dataDir() / "shots.txt";
    const auto scripted = world.dataDir() / "scripted.png";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "load EngineDemo\nframes 3\nscreenshot %s\nquit\n", scripted.c_str());
    std::fclose(f);
    std::tie(code, out) = Program("--script " + script.string() + data);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(std::filesystem::exists(scripted)) << out;
    // Headless runs have nothing to show and say so.
    std::tie(code, out) = Program("--headless --script " + script.string() + data);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("\"error\""), std::string::npos) << out;
}

}  // namespace
}  // namespace pb
