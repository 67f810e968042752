/*
 * Maps named operations to physical inputs and answers whether they are held, pressed or released.
 * Load builds the table from compiled-in text, then the asset file, then the data folder's file,
 * and pushes the aiming and threshold values on to Input. Each file is tried on a copy, so a
 * rejected one leaves the earlier layers intact. Queries find the operation in one shared State
 * and ask Input about its bindings. BeginFrame has to run before the frame's new events, because
 * Pressed and Released compare against the held state it stores.
 */
#include "platform/input/Bindings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/storage/DataFolder.h"

namespace pb {

namespace {

using nlohmann::json;

// The same as assets/settings/bindings.json; used when that file is missing or damaged.
constexpr const char* kBuiltInDefaults = R"({
  "operations": {
    "Fire":        ["Key:Space", "Mouse:Left", "Pad:RightTrigger"],
    "Scope":       ["Key:Q", "Mouse:Right", "Pad:LeftTrigger"],
    "SlowMotion":  ["Key:Left Shift", "Pad:LeftShoulder"],
    "DoubleShot":  ["Key:E", "Pad:RightShoulder"],
    "ChickenBomb": ["Key:1", "Pad:X"],
    "FreezeBomb":  ["Key:2", "Pad:Y"],
    "Pause":       ["Key:Escape", "Key:P", "Pad:Start"],
    "Calibrate":   ["Key:C", "Pad:RightStick"],
    "Fullscreen":  ["Key:F11"],
    "Screenshot":  ["Key:F12", "Pad:Back"]
  },
  "aim": { "mouseDegreesPerPixel": 0.12, "stickDegreesPerSecond": 150, "invertY": false },
  "gamepad": { "stickDeadZone": 0.2, "triggerThreshold": 0.5 }
})";

// A name's position here is its index in Table::operations. OperationIndex links the two, so both
// must keep the same length and order.
const std::vector<std::string> kOperations = {"Fire",        "Scope",      "SlowMotion", "DoubleShot",
                                              "ChickenBomb", "FreezeBomb", "Pause",      "Calibrate",
                                              "Fullscreen",  "Screenshot"};

// The order must follow GamepadButton, because a name's position is cast straight to that enum
// when the input is read.
constexpr const char* kPadButtons[] = {"A",
                                       "B",
                                       "X",
                                       "Y",
                                       "Back",
                                       "Guide",
                                       "Start",
                                       "LeftStick",
                                       "RightStick",
                                       "LeftShoulder",
                                       "RightShoulder",
                                       "DPadUp",
                                       "DPadDown",
                                       "DPadLeft",
                                       "DPadRight",
                                       "LeftTrigger",
                                       "RightTrigger"};
// This catches a missing or extra name at compile time, but not two names in the wrong order.
static_assert(std::size(kPadButtons) == static_cast<std::size_t>(GamepadButton::Count));

// Positions are cast to MouseButton, so the order must follow that enum.
constexpr const char* kMouseButtons[] = {"Left", "Right", "Middle", "X1", "X2"};
static_assert(std::size(kMouseButtons) == static_cast<std::size_t>(MouseButton::Count));

// The meaning of code depends on kind: a key code from Input::KeyFromName, or an index into the
// mouse or pad name list. text keeps the spelling from the file, which InputsOf returns.
struct BoundInput {
    enum class Kind { Key, Mouse, Pad } kind = Kind::Key;
    int code = 0;
    std::string text;
};

// heldBefore is the state at the last BeginFrame. It lives in the table, so a reload starts it at
// false again.
struct Operation {
    std::vector<BoundInput> inputs;
    bool heldBefore = false;
};

// The initial values repeat the built-in text. A setting that no layer mentions keeps the value
// given here.
struct Table {
    std::vector<Operation> operations = std::vector<Operation>(kOperations.size());
    float mouseDegreesPerPixel = 0.12f;
    float stickDegreesPerSecond = 150.0f;
    bool invertY = false;
    float stickDeadZone = 0.2f;
    float triggerThreshold = 0.5f;
};

struct State {
    bool loaded = false;
    Table table;
};

// The state is created on first use, so it exists whenever the first query arrives.
State& St() {
    static State state;
    return state;
}

// Compares byte by byte. The casts matter because std::tolower is undefined for negative char
// values other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Unlike input names, operation names are case-sensitive: "fire" is not found and gives -1.
int OperationIndex(std::string_view name) {
    for (std::size_t i = 0; i < kOperations.size(); ++i)
        if (kOperations[i] == name) return static_cast<int>(i);
    return -1;
}

// Gives the position of the name, ignoring case, or -1. The array size is deduced, so a list can
// grow without a change here.
template <std::size_t N>
int NameIndex(const char* const (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (EqualNoCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

// Splits at the first colon and resolves the name according to the kind. Success is judged by
// error still being empty, so callers must pass in an empty string.
bool ParseInput(const std::string& text, BoundInput& out, std::string& error) {
    const std::size_t colon = text.find(':');
    const std::string_view kind = std::string_view(text).substr(0, colon);
    // Without a colon the whole text becomes the kind and the name is empty, so "Space" ends in
    // the last branch with the message about the expected forms.
    const std::string_view name = colon == std::string::npos ? "" : std::string_view(text).substr(colon + 1);
    out.text = text;
    if (EqualNoCase(kind, "Key")) {
        out.kind = BoundInput::Kind::Key;
        out.code = Input::KeyFromName(name);
        if (out.code < 0) error = "unknown key \"" + std::string(name) + "\"";
    } else if (EqualNoCase(kind, "Mouse")) {
        out.kind = BoundInput::Kind::Mouse;
        out.code = NameIndex(kMouseButtons, name);
        if (out.code < 0)
            error = "unknown mouse button \"" + std::string(name) + "\" (Left, Right, Middle, X1, X2)";
    } else if (EqualNoCase(kind, "Pad")) {
        out.kind = BoundInput::Kind::Pad;
        out.code = NameIndex(kPadButtons, name);
        if (out.code < 0) error = "unknown gamepad button \"" + std::string(name) + "\"";
    } else {
        error = "\"" + text + "\" is not \"Key:…\", \"Mouse:…\" or \"Pad:…\"";
    }
    return error.empty();
}

// An absent key is a success and leaves out as it was, which lets a file override just some
// settings. out is written only after the checks pass.
bool ReadNumber(const json& section, const char* key, const std::string& where, float min, float max,
                float& out, std::string& error) {
    auto it = section.find(key);
    if (it == section.end()) return true;
    if (!it->is_number()) {
        error = where + "." + key + ": not a number";
        return false;
    }
    const double v = it->get<double>();
    // For a stickDeadZone of 0.95 the message reads "gamepad.stickDeadZone: 0.95 is outside 0 …
    // 0.9".
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream range;
        range << where << "." << key << ": " << v << " is outside " << min << " … " << max;
        error = range.str();
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Refuses names outside the allowed list, so a misspelt setting is reported instead of being
// silently ignored.
bool CheckMembers(const json& object, const std::string& where, std::initializer_list<const char*> allowed,
                  std::string& error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            known = known || it.key() == a;
        if (!known) {
            error = (where.empty() ? "" : where + ".") + it.key() + ": unknown setting";
            return false;
        }
    }
    return true;
}

// Applies the file's text over `table`; on any problem leaves a message in `error` (table then half-changed:
// callers work on a copy).
bool Apply(const std::string& text, Table& table, std::string& error) {
    // The last argument turns exceptions off; bad syntax then yields a discarded value, which is
    // tested next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "the file must hold one JSON object";
        return false;
    }
    if (!CheckMembers(doc, "", {"operations", "aim", "gamepad"}, error)) return false;
    if (auto ops = doc.find("operations"); ops != doc.end()) {
        if (!ops->is_object()) {
            error = "operations: must be an object of operation names";
            return false;
        }
        for (auto it = ops->begin(); it != ops->end(); ++it) {
            const std::string where = "operations." + it.key();
            const int index = OperationIndex(it.key());
            if (index < 0) {
                error = where + ": unknown operation";
                return false;
            }
            if (!it->is_array()) {
                error = where + ": must be a list of inputs";
                return false;
            }
            // Inputs are collected in a local list first, so an operation's old list is replaced
            // only when all its entries have parsed.
            std::vector<BoundInput> inputs;
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& entry = (*it)[i];
                const std::string at = where + "[" + std::to_string(i) + "]";
                if (!entry.is_string()) {
                    error = at + ": must be a text such as \"Key:Space\"";
                    return false;
                }
                BoundInput input;
                std::string why;
                if (!ParseInput(entry.get<std::string>(), input, why)) {
                    error = at + ": " + why;
                    return false;
                }
                inputs.push_back(std::move(input));
            }
            // The list is replaced, not extended: "Fire": ["Key:E"] drops Space, the left mouse
            // button and the right trigger. An empty list unbinds the operation, and operations
            // the file omits keep their inputs.
            table.operations[static_cast<std::size_t>(index)].inputs = std::move(inputs);
        }
    }
    if (auto aim = doc.find("aim"); aim != doc.end()) {
        if (!aim->is_object()) {
            error = "aim: must be an object";
            return false;
        }
        if (!CheckMembers(*aim, "aim", {"mouseDegreesPerPixel", "stickDegreesPerSecond", "invertY"}, error))
            return false;
        // The || stops at the first failure, so error describes that setting and is not
        // overwritten by the next one.
        if (!ReadNumber(*aim, "mouseDegreesPerPixel", "aim", 0.001f, 10.0f, table.mouseDegreesPerPixel,
                        error) ||
            !ReadNumber(*aim, "stickDegreesPerSecond", "aim", 1.0f, 2000.0f, table.stickDegreesPerSecond,
                        error))
            return false;
        if (auto inv = aim->find("invertY"); inv != aim->end()) {
            if (!inv->is_boolean()) {
                error = "aim.invertY: must be true or false";
                return false;
            }
            table.invertY = inv->get<bool>();
        }
    }
    if (auto pad = doc.find("gamepad"); pad != doc.end()) {
        if (!pad->is_object()) {
            error = "gamepad: must be an object";
            return false;
        }
        if (!CheckMembers(*pad, "gamepad", {"stickDeadZone", "triggerThreshold"}, error)) return false;
        if (!ReadNumber(*pad, "stickDeadZone", "gamepad", 0.0f, 0.9f, table.stickDeadZone, error) ||
            !ReadNumber(*pad, "triggerThreshold", "gamepad", 0.05f, 1.0f, table.triggerThreshold, error))
            return false;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Layers one file over `table`; a file that cannot be used (or a missing required one) gets one log line
// and leaves `table` as it was.
void Layer(const std::filesystem::path& path, Table& table, bool required, const char* fallback) {
    // With an error code, exists reports failure as false instead of throwing, so a path that
    // cannot be examined is treated as missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (required) Log::Warning("Bindings: " + path.string() + ": missing; " + fallback);
        return;
    }
    std::string text;
    std::string error;
    // Apply can fail after changing some operations, so it works on this copy, which replaces the
    // table only on success.
    Table candidate = table;
    if (!ReadFile(path, text)) {
        error = "cannot be read";
    } else if (Apply(text, candidate, error)) {
        table = std::move(candidate);
        return;
    }
    Log::Warning("Bindings: " + path.string() + ": " + error + "; " + fallback);
}

// Answers for the current moment. The capture test makes a held mouse button stop counting as soon
// as the cursor is freed, and for a pad input one holding pad is enough.
bool IsHeld(const BoundInput& in) {
    switch (in.kind) {
        case BoundInput::Kind::Key:
            return Input::GetKey(in.code);
        case BoundInput::Kind::Mouse:
            return Input::cursorCaptured() && Input::GetMouseButton(static_cast<MouseButton>(in.code));
        case BoundInput::Kind::Pad:
            for (int i = 0; i < Input::gamepadCount(); ++i)
                if (Input::GetGamepad(i).GetButton(static_cast<GamepadButton>(in.code))) return true;
            return false;
    }
    // The switch covers each kind; this return gives a result for a value outside the enum.
    return false;
}

// Follows IsHeld case for case but asks for the press event of this frame. A change to the capture
// rule or the pad loop belongs in both, or Pressed and Held would disagree.
bool WentDown(const BoundInput& in) {
    switch (in.kind) {
        case BoundInput::Kind::Key:
            return Input::GetKeyDown(in.code);
        case BoundInput::Kind::Mouse:
            return Input::cursorCaptured() && Input::GetMouseButtonDown(static_cast<MouseButton>(in.code));
        case BoundInput::Kind::Pad:
            for (int i = 0; i < Input::gamepadCount(); ++i)
                if (Input::GetGamepad(i).GetButtonDown(static_cast<GamepadButton>(in.code))) return true;
            return false;
    }
    return false;
}

// Loads the table on first use, then returns null for an unknown name. The pointer refers into the
// shared table and must not be kept across a Load, which replaces the vector.
const Operation* Find(std::string_view name) {
    if (!St().loaded) Bindings::Load();
    const int index = OperationIndex(name);
    return index < 0 ? nullptr : &St().table.operations[static_cast<std::size_t>(index)];
}

bool AnyHeld(const Operation& op) {
    for (const BoundInput& in : op.inputs)
        if (IsHeld(in)) return true;
    return false;
}

bool AnyDown(const Operation& op) {
    for (const BoundInput& in : op.inputs)
        if (WentDown(in)) return true;
    return false;
}

}  // namespace

// Later layers win, so the order of the calls sets the priority. The shared table is replaced once
// all layers are done, and the values are then copied to Input, overwriting changes made there
// since the last Load.
void Bindings::Load() {
    Table table;
    std::string error;
    if (!Apply(kBuiltInDefaults, table, error)) Log::Error("Bindings: built-in defaults: " + error);
    Layer(AssetPaths::File("settings/bindings.json"), table, true, "using the built-in defaults");
    Layer(DataFolder::Get() / "bindings.json", table, false, "keeping the default bindings");
    St().table = std::move(table);
    St().loaded = true;
    const Table& t = St().table;
    Input::gyro.mouseDegreesPerPixel = t.mouseDegreesPerPixel;
    Input::gyro.stickDegreesPerSecond = t.stickDegreesPerSecond;
    Input::gyro.invertY = t.invertY;
    Input::SetStickDeadZone(t.stickDeadZone);
    Input::SetTriggerThreshold(t.triggerThreshold);
}

bool Bindings::Held(std::string_view operation) {
    const Operation* op = Find(operation);
    return op && AnyHeld(*op);
}

// With Space already held, clicking the left mouse button does not press "Fire" again, because
// heldBefore is true. Asking for a down event instead of the held state also catches a tap that
// began and ended within the frame.
bool Bindings::Pressed(std::string_view operation) {
    const Operation* op = Find(operation);
    return op && !op->heldBefore && AnyDown(*op);
}

// Letting go of one of two held inputs is not a release, since AnyHeld is still true. For a tap
// within one frame heldBefore is false, and AnyDown supplies the evidence that it was pressed.
bool Bindings::Released(std::string_view operation) {
    const Operation* op = Find(operation);
    return op && !AnyHeld(*op) && (op->heldBefore || AnyDown(*op));
}

std::vector<std::string> Bindings::InputsOf(std::string_view operation) {
    std::vector<std::string> out;
    if (const Operation* op = Find(operation))
        for (const BoundInput& in : op->inputs)
            out.push_back(in.text);
    return out;
}

const std::vector<std::string>& Bindings::operations() {
    return kOperations;
}

// Loading comes first so that the held state is taken from the real bindings.
void Bindings::BeginFrame() {
    if (!St().loaded) Load();
    for (Operation& op : St().table.operations)
        op.heldBefore = AnyHeld(op);
}

}  // namespace pb
