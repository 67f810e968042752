// Level scene 6's side lamps: their timing, normal and fast, and the round controller's and the
// start menu's calls. The lamps are built here on the running chicken's test level (it has the
// round controller).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChickenWorld.h"
#include "enemies/warningLightScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "round/ArenaMachinery.h"
#include "round/WaveSpawner.h"

namespace pb::test {
namespace {

/// Notes every lamp call, in order ("1 on slow", "2 off" …).
class FakeLamps : public WarningLamps {
  public:
    // Call order is kept because the tests compare whole sequences: switching a lamp off before on
    // is a different result from on before off.
    std::vector<std::string> calls;
    void ShowLight1(bool on, bool fast) override { Note(1, on, fast); }
    void ShowLight2(bool on, bool fast) override { Note(2, on, fast); }
    // Speed is noted only for a lamp going on. Lamp 1 on and fast gives "1 on fast", while an off
    // call gives "1 off" whatever its speed flag says.
    void Note(int lamp, bool on, bool fast) {
        calls.push_back(std::to_string(lamp) + (on ? fast ? " on fast" : " on slow" : " off"));
    }
};

// Runs real lamps against the engine clock, and swaps in the recording FakeLamps where only the
// calls matter. SetUp finds the round controller in the loaded level, and MakeLamps builds a fresh
// pair of lamps on request. Watch samples one lamp frame by frame and returns the timings that the
// tests compare.
class WarningLampTest : public ChickenWorld {
  protected:
    void SetUp() override {
        ChickenWorld::SetUp();
        Load();
        ws = GameObject::FindWithTag("GameController")->GetComponent<WaveSpawner>();
    }
    warningLightScript* MakeLamps() {
        GameObject* root = GameObject::Create("WarningLights");
        // The root stays inactive until both lamps are wired, so the script does not wake with
        // empty references. Activating it earlier would run its start-up on lamps that do not
        // exist yet.
        root->SetActive(false);
        auto* lamps = root->AddComponent<warningLightScript>();
        for (int i = 1; i <= 2; ++i) {
            GameObject* lamp = GameObject::Create("Lamp" + std::to_string(i), &root->transform());
            auto* glass = lamp->AddComponent<MeshRenderer>();
            // The glass starts out glowing on purpose: the test that expects dark lamps then shows
            // that the script turned the glow off.
            glass->material().EnableKeyword("_EMISSION");
            auto* alarm = lamp->AddComponent<AudioSource>();
            // Nothing but the script may start the alarm, or the measured start would be wrong.
            // Looping keeps it sounding until it is stopped, so its end marks the end of the
            // sequence and not the end of the clip.
            alarm->playOnAwake = false;
            alarm->loop = true;
            alarm->clip = Clip("alarm");
            GameObject* light = GameObject::Create("Light", &lamp->transform());
            light->SetActive(false);  // the scene keeps the lights off until a lamp comes on
            (i == 1 ? lamps->aud1 : lamps->aud2) = alarm;
            (i == 1 ? lamps->mat1 : lamps->mat2) = glass;
            (i == 1 ? lamps->lightObj1 : lamps->lightObj2) = light;
        }
        root->SetActive(true);
        world.Frames(1);
        return lamps;
    }
    static bool Glows(const warningLightScript& l, int lamp) {
        return (lamp == 1 ? l.mat1 : l.mat2)->material().IsKeywordEnabled("_EMISSION");
    }
    static bool Alarm(const warningLightScript& l, int lamp) {
        return (lamp == 1 ? l.aud1 : l.aud2)->isPlaying();
    }

    /// Game-time moments a lamp's light changes, and when its alarm starts and stops, over `seconds`.
    struct Trace {
        std::vector<double> changes;
        // A value of -1 means that the alarm did not start or stop during the watch. If it does so
        // several times, the last moment is the one kept.
        double alarmOn = -1, alarmOff = -1;
        bool litAtEnd = false;
    };
    // Times are counted from the call and read after each frame, so they are exact to about one
    // frame; the tests therefore allow 0.02 s. The alarm is taken as silent at the start, so one
    // that is already sounding is noted as starting on the first frame.
    Trace Watch(warningLightScript& l, int lamp, double seconds) {
        Trace tr;
        const double start = world.engine().clock().time;
        bool lit = l.IsLit(lamp), alarm = false;
        while (world.engine().clock().time - start < seconds) {
            world.Frames(1);
            const double now = world.engine().clock().time - start;
            EXPECT_EQ(l.IsLit(lamp), Glows(l, lamp)) << "the light and the glass go together";
            // The comparison must come before `lit` is updated, otherwise no change would ever be
            // seen.
            if (l.IsLit(lamp) != lit) tr.changes.push_back(now);
            lit = l.IsLit(lamp);
            if (Alarm(l, lamp) && !alarm) tr.alarmOn = now;
            if (!Alarm(l, lamp) && alarm) tr.alarmOff = now;
            alarm = Alarm(l, lamp);
        }
        tr.litAtEnd = lit;
        return tr;
    }

    WaveSpawner* ws = nullptr;
};

TEST_F(WarningLampTest, TheLampsHandThemselvesToTheRoundControllerDark) {
    warningLightScript* lamps = MakeLamps();
    EXPECT_EQ(ws->warnLights.get(), lamps);
    for (int lamp : {1, 2}) {
        EXPECT_FALSE(Glows(*lamps, lamp));
        EXPECT_FALSE(Alarm(*lamps, lamp));
    }
}

TEST_F(WarningLampTest, ANormalLampWaitsTwoSecondsThenFlashesElevenTimesAndStaysLit) {
    struct Case {
        int lamp;
        double firstLight;  // after the alarm starts
        double flashing;    // from the alarm's start to its end
    };
    // The alarm lasts as long as the delay to the first light, 22 changes of 0.2 s and the 0.8 s
    // hold. Lamp 1 gives 0 + 4.4 + 0.8 = 5.2 s, and lamp 2 gives 0.2 + 4.4 + 0.8 = 5.4 s.
    for (const Case c : {Case{1, 0, 5.2}, Case{2, 0.2, 5.4}}) {
        SCOPED_TRACE(c.lamp);
        warningLightScript* lamps = MakeLamps();
        if (c.lamp == 1)
            lamps->ShowLight1(true, false);
        else
            lamps->ShowLight2(true, false);
        // Nine seconds cover the longest case, 2 s of waiting plus 5.4 s of alarm, and leave time
        // to see that the lamp stays lit.
        const Trace tr = Watch(*lamps, c.lamp, 9);
        EXPECT_NEAR(tr.alarmOn, 2.0, 0.02);
        ASSERT_EQ(tr.changes.size(), 23u) << "on, then eleven times off and on";
        EXPECT_NEAR(tr.changes[0] - tr.alarmOn, c.firstLight, 0.02);
        for (std::size_t i = 1; i < tr.changes.size(); ++i)
            EXPECT_NEAR(tr.changes[i] - tr.changes[i - 1], 0.2, 0.02) << "change " << i;
        EXPECT_NEAR(tr.alarmOff - tr.alarmOn, c.flashing, 0.02) << "the last flash held 0.8 s";
        EXPECT_TRUE(tr.litAtEnd) << "lit until switched off";
        // Retires this pair before the next case builds its own.
        lamps->gameObject()->SetActive(false);
    }
}

TEST_F(WarningLampTest, AFastLampStartsWithinPointTwoToPointNineSeconds) {
    warningLightScript* lamps = MakeLamps();
    // Both bounds start outside the expected range, so the first draw replaces them.
    double lo = 10, hi = 0;
    for (int i = 0; i < 40; ++i) {
        // Switching off first silences the alarm of the previous draw. Without that the loop below
        // would end at once and measure a wait of zero.
        lamps->ShowLight2(false, false);
        lamps->ShowLight2(true, true);
        const double start = world.engine().clock().time;
        // The cap of 2 s turns an alarm that does not start into a failed upper bound instead of
        // an endless loop.
        while (!Alarm(*lamps, 2) && world.engine().clock().time - start < 2)
            world.Frames(1);
        const double took = world.engine().clock().time - start;
        lo = std::min(lo, took);
        hi = std::max(hi, took);
    }
    EXPECT_GE(lo, 0.2 - 0.02);
    EXPECT_LE(hi, 0.9 + 0.02);
    EXPECT_GT(hi - lo, 0.3) << "the wait is drawn";
}

TEST_F(WarningLampTest, ALampSwitchedOffStaysOffAndASecondCallStartsItOver) {
    warningLightScript* lamps = MakeLamps();
    lamps->ShowLight1(true, false);
    // The alarm begins after 2 s, so at 3 s the lamp is in the middle of its flashing when it is
    // switched off.
    world.Seconds(3);
    ASSERT_TRUE(Alarm(*lamps, 1));
    lamps->ShowLight1(false, false);
    EXPECT_FALSE(lamps->IsLit(1));
    EXPECT_FALSE(Alarm(*lamps, 1)) << "the alarm ends with its sequence";
    // Eight seconds outlast the whole sequence of 7.2 s, so a leftover step of the cancelled one
    // would show up as a change.
    const Trace off = Watch(*lamps, 1, 8);
    EXPECT_TRUE(off.changes.empty()) << "no old sequence lights the wrong side again";

    lamps->ShowLight1(true, false);
    // The second call comes inside the 2 s wait of the first. If the first sequence lived on, its
    // alarm would sound 0.5 s into the watch instead of at 2.0 s.
    world.Seconds(1.5f);
    lamps->ShowLight1(true, false);  // the round's off-and-on again
    const Trace again = Watch(*lamps, 1, 9);
    EXPECT_NEAR(again.alarmOn, 2.0, 0.02) << "timed from the second call";
    EXPECT_EQ(again.changes.size(), 23u) << "one sequence, not two";
}

TEST_F(WarningLampTest, TheRoundControllerAndTheMenuSwitchTheLampsBySide) {
    FakeLamps* fake = GameObject::Create("FakeLamps")->AddComponent<FakeLamps>();
    ws->warnLights = fake;
    ws->level = 2;
    // The side is drawn at random, so the draw is repeated and the expected calls are chosen from
    // `rightTime` after each one.
    for (int draw = 0; draw < 30; ++draw) {
        fake->calls.clear();
        ws->ChooseSide();
        const std::vector<std::string> want = ws->rightTime
                                                  ? std::vector<std::string>{"2 off", "2 on slow", "1 off"}
                                                  : std::vector<std::string>{"1 off", "1 on slow", "2 off"};
        EXPECT_EQ(fake->calls, want);
    }
    fake->calls.clear();
    ws->level = 5;
    ws->ChooseSide();
    // The first three calls are the same off, on, off pattern as in lower waves; the two fast
    // calls for both sides follow them.
    ASSERT_EQ(fake->calls.size(), 5u);
    EXPECT_EQ(fake->calls[3], "1 on fast") << "from wave 5 both sides";
    EXPECT_EQ(fake->calls[4], "2 on fast");

    struct Hold {
        int side;
        std::vector<std::string> calls;
    };
    // The held side names the lamp directly: 1 and 2 light that lamp fast, and 0 makes no call at
    // all.
    for (const Hold& h : {Hold{1, {"1 on fast"}}, Hold{2, {"2 on fast"}}, Hold{0, {}}}) {
        fake->calls.clear();
        ws->holdLvl6Lights = h.side;
        ArenaMachinery::LightFirstSide(*ws);
        EXPECT_EQ(fake->calls, h.calls) << "PLAY with side " << h.side;
    }

    fake->calls.clear();
    ws->scene6 = true;
    ws->sideAtaTime = true;
    ArenaMachinery::ToEndless(*ws);
    // Both lamps go off before either comes on, so a sequence still running from the round is
    // ended before the fast ones start.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"1 off", "2 off", "1 on fast", "2 on fast"}));
    EXPECT_FALSE(ws->sideAtaTime) << "endless mode: both sides";
}

}  // namespace
}  // namespace pb::test
