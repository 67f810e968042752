/*
 * Turns the words of a console line into injected input. A handler checks its words first and
 * throws before it injects anything, so a refused command leaves the input as it was; otherwise it
 * answers one JSON object. `drag` steps the console's frames itself, while the other commands
 * inject and return, leaving the frames to later commands. `drag` and `touch` act on one finger
 * and share one record of it, so a drag cannot start while `touch` holds the finger down.
 */
#include "platform/automation/InputConsoleCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/automation/AutomationConsole.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Screen.h"
#include "platform/input/Bindings.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"

namespace pb {

namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// Both `drag` and `touch` inject under this one id, so to the input layer they are the same
// finger.
constexpr std::int64_t kConsoleFinger = 0x5C0E;  ///< the console's finger
constexpr int kDefaultDragFrames = 10;
constexpr int kMaxDragFrames = 10'000;

// Handlers report a bad command by throwing std::runtime_error, so this type needs nothing beyond
// its message.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What the console's finger is doing between commands.
struct Finger {
    // Written by `touch` alone; `drag` only reads it, since it lifts the finger it put down before
    // it returns.
    bool down = false;
    Vector2 at;
};

// Accepts a word only if strtod consumes it to the end: "1e3" gives 1000, while "12px" stops at
// the p and is refused. "nan" and "inf" do parse, so isfinite turns them away. An empty word needs
// its own test, because there the end pointer already stands on the terminator.
double Number(const std::string& verb, const std::string& what, const std::string& text) {
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end || !std::isfinite(d))
        throw Error(verb + ": " + what + " must be a number, got \"" + text + "\"");
    return d;
}

json Point(Vector2 p) {
    return json::array({FieldJson::FloatAsDouble(p.x), FieldJson::FloatAsDouble(p.y)});
}

/// A point on the screen from two words; off-screen points are refused.
Vector2 ScreenPoint(const std::string& verb, const std::string& x, const std::string& y) {
    const Vector2 p{static_cast<float>(Number(verb, "x", x)), static_cast<float>(Number(verb, "y", y))};
    // The far edges are exclusive: on a screen 800 pixels wide, x = 799.5 passes and x = 800 is
    // refused.
    if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::width()) ||
        p.y >= static_cast<float>(Screen::height()))
        throw Error(verb + ": " + FieldJson::FloatText(p.x) + ", " + FieldJson::FloatText(p.y) +
                    " is off the " + std::to_string(Screen::width()) + "x" +
                    std::to_string(Screen::height()) + " screen (pixels from the top-left corner, y down)");
    return p;
}

// Insists on exactly two words, which is what lets `key` and `action` read a[0] afterwards without
// a check of their own.
bool UpOrDown(const std::string& verb, const Args& args) {
    if (args.size() != 2 || (args[1] != "down" && args[1] != "up"))
        throw Error(verb + ": expected " + verb + " <name> down|up");
    return args[1] == "down";
}

// Reads the state back from Input::gyro, so after a change the answer shows the resulting
// attitude, not the numbers typed.
std::string Gyro() {
    return json{{"yaw", FieldJson::FloatAsDouble(Input::gyro.yaw())},
                {"pitch", FieldJson::FloatAsDouble(Input::gyro.pitch())},
                {"enabled", Input::gyro.enabled}}
        .dump();
}

}  // namespace

void AddInputConsoleCommands(AutomationConsole& console) {
    // Shared ownership keeps the record alive inside the stored handlers after this function
    // returns. Each call makes a new record, so two consoles don't share one.
    auto finger = std::make_shared<Finger>();

    console.AddCommand(
        "drag",
        [&console, finger](const Args& a) {
            if (a.size() != 4 && a.size() != 5) throw Error("drag: expected drag <x> <y> <dx> <dy> [frames]");
            if (finger->down) throw Error("drag: the console's finger is down already (touch up first)");
            const Vector2 from = ScreenPoint("drag", a[0], a[1]);
            // Only the start point is checked against the screen; the offset may be negative and
            // may carry the finger past an edge.
            const Vector2 by{static_cast<float>(Number("drag", "dx", a[2])),
                             static_cast<float>(Number("drag", "dy", a[3]))};
            const double n = a.size() == 5 ? Number("drag", "frames", a[4]) : kDefaultDragFrames;
            // The count stays a double until it has passed these tests, so 0, 2.5 and 1e12 are
            // refused instead of being cut down by the cast to int.
            if (n < 1 || n > kMaxDragFrames || n != std::floor(n))
                throw Error("drag: frames must be a whole number 1.." + std::to_string(kMaxDragFrames));
            const int frames = static_cast<int>(n);
            // Down in one frame, an even share of the way in each of the next `frames`, up in the last.
            InputInjection::FingerDown(kConsoleFinger, from);
            // The press gets a frame of its own; without this step it would share an input frame
            // with the first move.
            console.StepFrames(1);
            Vector2 at = from;
            for (int i = 1; i <= frames; ++i) {
                // Worked out from i rather than by adding up a step, so rounding doesn't build up
                // and the last t is exactly 1. `drag 100 100 30 0 3` moves x to about 110, 120 and
                // 130, and reports 5 frames: the press, three moves and the lift.
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                at = from + by * t;
                InputInjection::FingerMove(kConsoleFinger, at);
                console.StepFrames(1);
            }
            InputInjection::FingerUp(kConsoleFinger, at);
            console.StepFrames(1);
            return json{{"ok", true}, {"from", Point(from)}, {"to", Point(at)}, {"frames", frames + 2}}
                .dump();
        },
        "drag <x> <y> <dx> <dy> [frames]");

    console.AddCommand(
        "touch",
        [finger](const Args& a) {
            // With no words the phase is empty, matches neither branch and ends in the usage
            // error.
            const std::string phase = a.empty() ? "" : a[0];
            if (phase == "up" && a.size() == 1) {
                if (!finger->down) throw Error("touch up: the console's finger is not down");
                // A bare `up` has no point of its own, so the finger lifts where the last `down`
                // or `move` left it.
                InputInjection::FingerUp(kConsoleFinger, finger->at);
                finger->down = false;
            } else if ((phase == "down" || phase == "move" || phase == "up") && a.size() == 3) {
                const Vector2 at = ScreenPoint("touch " + phase, a[1], a[2]);
                if (phase == "down" && finger->down) throw Error("touch down: the finger is down already");
                if (phase != "down" && !finger->down)
                    throw Error("touch " + phase + ": the console's finger is not down (touch down first)");
                if (phase == "down") InputInjection::FingerDown(kConsoleFinger, at);
                if (phase == "move") InputInjection::FingerMove(kConsoleFinger, at);
                if (phase == "up") InputInjection::FingerUp(kConsoleFinger, at);
                // `down` and `move` leave the finger held; `up` frees it for the next `down` or
                // `drag`.
                finger->down = phase != "up";
                finger->at = at;
            } else {
                throw Error("touch: expected touch down|move <x> <y>, or touch up [<x> <y>]");
            }
            return json{{"ok", true}, {"touch", phase}, {"at", Point(finger->at)}}.dump();
        },
        "touch down|move|up <x> <y>");

    console.AddCommand(
        "gyro",
        [](const Args& a) {
            if (a.empty()) return Gyro();
            // The word `turn` shifts the numbers by one place: yaw is a[0] in `gyro 10 5` but a[1]
            // in `gyro turn 10 5`.
            const bool turn = a[0] == "turn";
            if (a.size() != (turn ? 3u : 2u))
                throw Error("gyro: expected gyro, gyro <yaw> <pitch> or gyro turn <dyaw> <dpitch>");
            const float yaw = static_cast<float>(Number("gyro", "yaw", a[turn ? 1 : 0]));
            const float pitch = static_cast<float>(Number("gyro", "pitch", a[turn ? 2 : 1]));
            // The absolute form is a reset followed by the same Turn as the relative one. Both
            // numbers are parsed by now, so a bad pitch cannot leave the gyro reset but not
            // turned.
            if (!turn) Input::gyro.Reset();
            Input::gyro.Turn(yaw, pitch);
            return Gyro();
        },
        "gyro [<yaw> <pitch> | turn <dyaw> <dpitch>]");

    console.AddCommand(
        "key",
        [](const Args& a) {
            const bool down = UpOrDown("key", a);
            const int key = Input::KeyFromName(a[0]);
            if (key <= 0) throw Error("key: no key is called \"" + a[0] + "\"");
            InputInjection::Key(key, down);
            return json{{"ok", true}, {"key", std::string(Input::KeyName(key))}, {"down", down}}.dump();
        },
        "key <KeyName> down|up");

    console.AddCommand(
        "action",
        [](const Args& a) {
            const bool down = UpOrDown("action", a);
            const auto& ops = Bindings::operations();
            // Checked before the key lookup so that an unknown operation and a known one without a
            // key get different errors; the first lists the names that would work.
            if (std::find(ops.begin(), ops.end(), a[0]) == ops.end()) {
                std::string known;
                for (const std::string& op : ops)
                    known += (known.empty() ? "" : ", ") + op;
                throw Error("action: no operation is called \"" + a[0] + "\" (" + known + ")");
            }
            // Looked up each time the command runs, so it follows the bindings as they stand then.
            const int key = InputInjection::KeyBoundTo(a[0]);
            if (key <= 0) throw Error("action: no key is bound to " + a[0]);
            InputInjection::Key(key, down);
            return json{
                {"ok", true}, {"action", a[0]}, {"key", std::string(Input::KeyName(key))}, {"down", down}}
                .dump();
        },
        "action <Operation> down|up");
}

}  // namespace pb
