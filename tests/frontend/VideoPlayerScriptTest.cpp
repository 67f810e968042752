// The intro hands over to the first level: after its 1 s wait, at the film's end or at a skip, once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/VideoPlayerScript.h"
#include "persist/sm.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/video/VideoPlayer.h"
#include "support/TestWorld.h"

namespace pb {
namespace {

// Plays short made-up films in a test world and checks when the script asks for the first level
// and what it writes to the record. The scene loader only notes the requested names, so a handover
// shows as one entry in loads, one "Movie Ended!" line and a reset record. MakeFilm starts a film
// and notes the clock, Frame steps once with optional injected input, and RunUntil steps to a time
// counted from that film's start. Tests that play several films clear loads and the log before
// each one and destroy its screen object afterwards.
class VideoPlayerScriptTest : public ::testing::Test {
  protected:
    VideoPlayerScriptTest() {
        Input::ResetForTests();
        Screen::SetSize(1280, 720);
        // The scene flow is only asked for loads here; the level scene itself is not built.
        world.engine().sceneLoader = [this](const std::string& name) {
            loads.push_back(name);
            return true;
        };
        // Each level field starts at a value the handover must change, such as SelectLevel 3 to 1
        // and lvlnum 2 to 0, so a skipped reset shows. MoneyBank stands for the fields that must
        // survive.
        Entries e;
        e.lvlEnvironment = 1;
        e.Scene3Active = 1;  // left from an earlier level
        e.lvlnum = 2;
        e.SelectLevel = 3;
        e.MoneyBank = 500;
        sm::Save(e);
    }
    // Input and the time scale are shared between tests, and one test here sets the scale to 0.
    ~VideoPlayerScriptTest() override {
        Input::ResetForTests();
        Time::SetTimeScale(1);
    }

    /// A film of `length` seconds on a screen object, with the script beside its player.
    void MakeFilm(float length) {
        std::string error;
        GameObject* screen = GameObject::Create("IntroScreen");
        player = screen->AddComponent<VideoPlayer>();
        // The length goes into the JSON as text, 0.4 for example as 0.400000.
        player->clip.asset =
            VideoClip::Parse("Film", R"({"length": )" + std::to_string(length) + R"(, "steps": []})",
                             "video/Film.json", error);
        ASSERT_TRUE(player->clip) << error;
        // Lets the film run on while the time scale is 0.
        player->useUnscaledTime = true;
        player->Play();
        script = screen->AddComponent<VideoPlayerScript>();
        // The world's clock runs on from film to film, so times are measured from here.
        filmStart = world.engine().clock().unscaledTime;
    }
    // Events go in after BeginFrame and before the step, so they belong to the frame that is then
    // run.
    void Frame(const std::function<void()>& events = {}) {
        InputInjection::BeginFrame();
        if (events) events();
        world.engine().Step(Engine::kHeadlessFrame);
    }
    /// Frames until `seconds` of real time have passed since the film was made.
    void RunUntil(double seconds) {
        // The small allowance absorbs rounding in the summed frame times, which could otherwise
        // cost an extra frame. A time that has already passed runs no frame.
        while (world.engine().clock().unscaledTime - filmStart + 1e-6 < seconds)
            Frame();
    }
    static std::size_t MovieEnds() { return Log::Count("Movie Ended!"); }
    // Counts totals since the last clearing, so calling it again later proves that no second
    // handover followed.
    void ExpectHandedOverOnce() {
        EXPECT_EQ(loads, std::vector<std::string>{"SampleScene"});
        EXPECT_EQ(MovieEnds(), 1u);
        const Entries e = sm::Load();
        EXPECT_EQ(e.lvlEnvironment, 0);
        EXPECT_EQ(e.lvlnum, 0);
        EXPECT_EQ(e.SelectLevel, 1);
        EXPECT_EQ(e.Scene1Active, 1);
        EXPECT_EQ(e.Scene3Active, 0);
        EXPECT_EQ(e.MoneyBank, 500) << "the rest of the record is kept";
    }

    test::TestWorld world;
    std::vector<std::string> loads;
    VideoPlayer* player = nullptr;
    VideoPlayerScript* script = nullptr;
    double filmStart = 0;
};

TEST_F(VideoPlayerScriptTest, HandsOverWhenTheFilmEndsButNeverBeforeOneSecond) {
    Time::SetTimeScale(0);  // the wait and the film run in real time
    // The 0.4 s film ends before the 1 s wait, so the wait decides; the 3 s film outlasts it, so
    // the film's end decides.
    for (const float length : {0.4f, 3.0f}) {
        SCOPED_TRACE(length);
        loads.clear();
        Log::Clear();
        MakeFilm(length);
        RunUntil(0.95);
        EXPECT_TRUE(loads.empty());
        EXPECT_EQ(MovieEnds(), 0u);
        // For the short film this is 0.35 s, already past, so nothing runs; for the long one it is
        // 2.95 s.
        RunUntil(length - 0.05);
        EXPECT_TRUE(loads.empty()) << "the film still plays";
        // 1.05 s for the short film and 3.05 s for the long one, just after the handover is due.
        RunUntil(std::max(1.0f, length) + 0.05);
        ExpectHandedOverOnce();
        RunUntil(length + 2);
        ExpectHandedOverOnce();
        // Removes the old player and script before the next film starts in the same world.
        world.engine().Destroy(player->gameObject());
        Frame();
    }
}

TEST_F(VideoPlayerScriptTest, SkipEndsTheFilmTheSameWay) {
    const struct {
        const char* how;
        // The button case calls the script directly; the others ignore the argument and inject
        // input.
        std::function<void(VideoPlayerScript&)> skip;
    } cases[] = {
        {"button", [](VideoPlayerScript& s) { s.Skip(); }},
        {"key", [](VideoPlayerScript&) { InputInjection::Key(Input::KeyFromName("Escape"), true); }},
        {"click", [](VideoPlayerScript&) { InputInjection::MouseButton(MouseButton::Left, true); }},
        {"tap",
         [](VideoPlayerScript&) {
             InputInjection::FingerDown(3, {640, 360});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Releases the key, button or finger that the previous case left pressed.
        Input::ResetForTests();
        loads.clear();
        Log::Clear();
        MakeFilm(10);
        // Still inside the first second: a skip does not have to sit out the wait.
        RunUntil(0.5);
        Frame([&] { c.skip(*script); });
        Frame();
        ExpectHandedOverOnce();
        EXPECT_FALSE(player->isPlaying());
        // Another key after the handover, then a run past the film's 10 s: neither may load again.
        Frame([] { InputInjection::Key(Input::KeyFromName("Space"), true); });
        RunUntil(12);
        ExpectHandedOverOnce();
        world.engine().Destroy(player->gameObject());
        Frame();
    }
}

TEST_F(VideoPlayerScriptTest, TheFullScreenKeyDoesNotSkip) {
    // Loads the key bindings before F11 is pressed, as the test depends on that key's role.
    Bindings::Load();
    MakeFilm(3);
    Frame([] { InputInjection::Key(Input::KeyFromName("F11"), true); });
    RunUntil(2.5);
    EXPECT_TRUE(loads.empty());
    RunUntil(3.1);
    ExpectHandedOverOnce();
}

TEST_F(VideoPlayerScriptTest, FilmEndAndSkipInOneFrameLoadOnce) {
    MakeFilm(2);
    RunUntil(1.5);
    // The film ends in the player's Update; a skip from the button and a key land in the same frame.
    player->loopPointReached = [this](VideoPlayer&) { script->Skip(); };
    // Stops about one frame short of the end, near 1.983 s, so the next frame holds the film's
    // end, the skip from its callback and the key together.
    RunUntil(2 - 1.0 / 60);
    ASSERT_TRUE(player->isPlaying());
    Frame([] { InputInjection::Key(Input::KeyFromName("Return"), true); });
    // Confirms that the film did end in that very frame; otherwise the test would not cover the
    // overlap.
    ASSERT_FALSE(player->isPlaying());
    ExpectHandedOverOnce();
    RunUntil(4);
    ExpectHandedOverOnce();
}

TEST(IntroSceneTest, PlaysThroughToTheFirstLevel) {
    test::TestWorld world;
    Input::ResetForTests();
    std::vector<std::string> loads;
    world.engine().sceneLoader = [&loads](const std::string& name) {
        loads.push_back(name);
        return true;
    };
    ASSERT_TRUE(world.LoadScene("IntroScene"));
    auto* player = GameObject::Find("/Intro")->GetComponent<VideoPlayer>();
    ASSERT_NE(player, nullptr);
    // The times below follow the real film's length, which only has to stay between 20 and 32
    // seconds.
    const float length = player->length();
    EXPECT_GE(length, 20.0f);
    EXPECT_LE(length, 32.0f);
    world.Seconds(length - 0.5f);
    EXPECT_TRUE(loads.empty());
    // Crosses the end: from half a second before it to half a second after.
    world.Seconds(1.0f);
    EXPECT_EQ(loads, std::vector<std::string>{"SampleScene"});
    EXPECT_EQ(sm::Load().SelectLevel, 1);
    std::vector<std::string> log = world.TakeLog();
    // Removes the line if it is there, so the comparison of the whole log can demand exactly one
    // entry.
    std::erase(log, "save file does not exist");  // a first launch
    EXPECT_EQ(log, std::vector<std::string>{"Movie Ended!"}) << "the film plays without complaints";
}

}  // namespace
}  // namespace pb
