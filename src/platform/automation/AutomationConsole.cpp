/*
 * Drives a running engine by text: one command line goes in, one line of JSON comes out. Execute
 * calls Run and turns exceptions into an error answer, so the helpers simply throw. Run takes the
 * first word, tries the built-in commands in turn and then the handlers added with AddCommand.
 * Commands on objects resolve a path with ObjectAt, split Component.member, try the built-in
 * GameObject and Transform members where these apply, and end at the registered fields and methods
 * of a component. The commands frames and wait move the game on through StepFrames.
 */
#include "platform/automation/AutomationConsole.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/automation/InputConsoleCommands.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SharedStatics.h"
#include "platform/core/Time.h"
#include "platform/input/InputInjection.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PlayerPrefs.h"

namespace pb {

using nlohmann::json;

namespace {

// Limits the frames command and also ends a wait whose target time is not reached.
constexpr long long kMaxFramesPerCommand = 10'000'000;

// A problem to report to whoever sent the command; the text becomes the "error" answer.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads one word from `line` at `pos`; quotes group words.
std::string NextWord(const std::string& line, std::size_t& pos) {
    // Leaves pos just behind the word, so repeated calls walk along the line. An empty result
    // means the end of the line, or an empty pair of quotes.
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
        ++pos;
    std::string word;
    // Quotes count only at the start of a word: "Big Boss" in quotes is one word, but in a"b c"
    // the first word is a"b. There is no escape character.
    if (pos < line.size() && line[pos] == '"') {
        ++pos;
        while (pos < line.size() && line[pos] != '"')
            word += line[pos++];
        if (pos >= line.size())
            throw Error("unterminated quote (a \" opens \"" + word + "\" but nothing closes it)");
        ++pos;
        return word;
    }
    while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos])))
        word += line[pos++];
    return word;
}

// Trims both ends but leaves quotes and inner spaces alone, so JSON arrives as it was typed, which
// NextWord would not ensure.
std::string Rest(const std::string& line, std::size_t pos) {
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
        ++pos;
    std::size_t end = line.size();
    while (end > pos && std::isspace(static_cast<unsigned char>(line[end - 1])))
        --end;
    return line.substr(pos, end - pos);
}

/// Any object by path, active or not ("/Canvas/Hud/WaveText", "/Pool/Enemy[3]"); a bare name finds an
/// active object.
GameObject* ObjectAt(const std::string& path) {
    // Throws when nothing matches, so callers can use the result without a null test.
    if (path.empty() || path[0] != '/') {
        GameObject* go = GameObject::Find(path);
        if (!go) throw Error("no active object named \"" + path + "\"");
        return go;
    }
    if (GameObject* go = GameObject::AtPath(path)) return go;
    throw Error("no object at \"" + path + "\"");
}

/// `text` with the machine's own folders taken out: paths under the assets folder are shown relative to
/// it ("scenes/Foo.json"), paths under the data folder start with "<data>".
std::string HideFolders(std::string text) {
    std::vector<std::pair<std::string, std::string>> folders;  // folder, what is shown in its place
    auto add = [&](const std::filesystem::path& folder, const std::string& shown) {
        if (folder.empty()) return;
        // The error_code overload does not throw on file system errors. Execute calls this
        // function inside its catch block, where a new exception would escape to the caller.
        std::error_code ec;
        // Takes the folder both as configured and with links resolved, since a message may contain
        // either form.
        for (std::filesystem::path p : {folder, std::filesystem::weakly_canonical(folder, ec)}) {
            std::string f = p.lexically_normal().string();
            while (f.size() > 1 && f.back() == '/')
                f.pop_back();
            // A folder of just "/" is left out, as it would match the start of every absolute
            // path.
            if (p.is_absolute() && f.size() > 1) folders.emplace_back(f, shown);
        }
    };
    add(AssetPaths::Root(), "<assets>");
    add(DataFolder::Get(), "<data>");
    // The deeper folder first: the tests keep their assets inside the data folder.
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [folder, shown] : folders) {
        for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
            const std::size_t end = at + folder.size();
            const bool inside = end < text.size() && text[end] == '/';
            const char next = end < text.size() ? text[end] : ' ';
            // With the folder /x/data, the text /x/data2 or /x/data-old is left alone, while
            // "/x/data" followed by a quote or a space is replaced.
            if (!inside && (std::isalnum(static_cast<unsigned char>(next)) || next == '_' || next == '-')) {
                at = end;  // a longer name that merely starts the same
                continue;
            }
            // Assets: "scenes/Foo.json"; data: "<data>/PBBat.comp4"; a folder alone: its placeholder.
            const std::string by = inside && shown == "<assets>" ? "" : shown;
            // When the replacement is empty, the slash goes too: with assets in /x/assets,
            // "/x/assets/scenes/Foo.json" becomes "scenes/Foo.json" and not "/scenes/Foo.json".
            text.replace(at, folder.size() + (by.empty() ? 1 : 0), by);
            // Continues behind the inserted text, so a replacement is not searched again.
            at += by.size();
        }
    }
    return text;
}

json Vec(const Vector3& v) {
    return json::array(
        {FieldJson::FloatAsDouble(v.x), FieldJson::FloatAsDouble(v.y), FieldJson::FloatAsDouble(v.z)});
}

json Describe(GameObject& go) {
    return {{"path", go.IndexedPath()},
            {"name", go.name},
            {"tag", go.tag},
            {"layer", go.layer},
            {"active", go.activeInHierarchy()},
            {"position", Vec(go.transform().position())}};
}

/// Splits "Component.field" at the first dot.
std::pair<std::string, std::string> Member(const std::string& word) {
    // "Mover.path.x" gives "Mover" and "path.x". A missing dot, or one at either end of the word,
    // is an error.
    auto dot = word.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.size())
        throw Error("expected Component.member, got \"" + word + "\"");
    return {word.substr(0, dot), word.substr(dot + 1)};
}

json ParseJson(const std::string& text) {
    // The last argument turns off the parser's exceptions; a bad text comes back as a discarded
    // value and gets our own message.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) throw Error("not valid JSON: " + text);
    return j;
}

Vector3 ReadVec(const json& j) {
    // Makes up a field description on the spot, so a Transform vector is read by the same code,
    // and with the same error texts, as a component's vector field.
    FieldInfo f;
    f.kind = FieldKind::Vector3;
    Vector3 v;
    std::string e;
    if (!FieldJson::Read(f, &v, j, e, nullptr, "", nullptr)) throw Error(e);
    return v;
}

// Reads members that belong to the object itself and not to a registered field. `handled` tells a
// found value from no match; on no match the caller goes on to the component's fields.
json GetBuiltin(GameObject& go, const std::string& comp, const std::string& member, bool& handled) {
    handled = true;
    Transform& t = go.transform();
    if (comp == "GameObject") {
        if (member == "name") return go.name;
        if (member == "tag") return go.tag;
        if (member == "layer") return go.layer;
        if (member == "active" || member == "activeSelf") return go.activeSelf();
        if (member == "activeInHierarchy") return go.activeInHierarchy();
        if (member == "childCount") return t.childCount();
        if (member == "components") {
            json a = json::array();
            for (auto& c : go.components())
                a.push_back(c->TypeName());
            return a;
        }
    } else if (comp == "Transform") {
        if (member == "position") return Vec(t.position());
        if (member == "localPosition") return Vec(t.localPosition());
        if (member == "eulerAngles") return Vec(t.eulerAngles());
        if (member == "localEulerAngles") return Vec(t.localEulerAngles());
        if (member == "localScale") return Vec(t.localScale());
        if (member == "forward") return Vec(t.forward());
    }
    handled = false;
    return nullptr;
}

// True when the value was set. False means the member is not writable here (childCount and forward
// included), and the caller then tries the registered fields. A value of the wrong type throws
// instead.
bool SetBuiltin(GameObject& go, const std::string& comp, const std::string& member, const json& value) {
    Transform& t = go.transform();
    if (comp == "GameObject") {
        if (member == "active" || member == "activeSelf") {
            if (!value.is_boolean()) throw Error("expected true or false");
            go.SetActive(value.get<bool>());
            return true;
        }
        // The comma operator does the assignment first and then returns true.
        if (member == "name" && value.is_string()) return go.name = value.get<std::string>(), true;
        if (member == "tag" && value.is_string()) return go.tag = value.get<std::string>(), true;
        if (member == "layer" && value.is_number_integer()) return go.layer = value.get<int>(), true;
        // Reached only when the member matched above but the JSON type did not.
        if (member == "name" || member == "tag" || member == "layer") throw Error("wrong type for " + member);
    } else if (comp == "Transform") {
        if (member == "position") return t.SetPosition(ReadVec(value)), true;
        if (member == "localPosition") return t.SetLocalPosition(ReadVec(value)), true;
        if (member == "eulerAngles") return t.SetEulerAngles(ReadVec(value)), true;
        if (member == "localEulerAngles") return t.SetLocalEulerAngles(ReadVec(value)), true;
        if (member == "localScale") return t.SetLocalScale(ReadVec(value)), true;
    }
    return false;
}

/// Switches a component on or off through its Behaviour's switch, so OnEnable/OnDisable run.
void SetEnabledFlag(GameObject& go, Component& c, const std::string& comp, const json& value) {
    if (!value.is_boolean()) throw Error("enabled: expected true or false");
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b)
        throw Error(comp + " on " + go.IndexedPath() + " cannot be switched off (it has no enabled flag)");
    b->SetEnabled(value.get<bool>());
}

// Throws rather than returning a null component. The type is looked up by the name asked for and,
// failing that, by the object's actual C++ class.
std::pair<Component*, const TypeInfo*> FindComponent(GameObject& go, const std::string& comp) {
    Component* c = go.GetComponentByName(comp);
    if (!c) throw Error(go.IndexedPath() + " has no component " + comp);
    const ComponentType* type = ComponentRegistry::Find(comp);
    if (!type) type = ComponentRegistry::Find(typeid(*c));
    if (!type) throw Error(comp + " is not a registered component type");
    return {c, type->info};
}

}  // namespace

AutomationConsole::AutomationConsole(Engine& engine) : engine_(engine) {
    AddInputConsoleCommands(*this);
}

// Adding a name twice replaces the first handler. A name that equals a built-in command is never
// reached, because Run tests the built-in ones first.
void AutomationConsole::AddCommand(const std::string& name, Handler handler, std::string help) {
    commands_[name] = {std::move(handler), std::move(help)};
}

std::vector<std::string> AutomationConsole::Split(const std::string& line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
            ++pos;
        // Ends at the end of the line and not at an empty word, so an empty quoted argument is
        // kept: a "" b gives three words.
        if (pos >= line.size()) break;
        words.push_back(NextWord(line, pos));
    }
    return words;
}

// Checks quit_ before each frame, so a quit raised during a frame ends the run early and the
// remaining frames are dropped.
void AutomationConsole::StepFrames(long long n) {
    for (long long i = 0; i < n && !quit_; ++i) {
        // A frame runner replaces the plain engine step altogether. Without one, each step is
        // given the same fixed length, however long it really takes.
        if (frameRunner_)
            frameRunner_();
        else
            engine_.Step(Engine::kHeadlessFrame);
        // The console feeds the input: what it injects before the next frame belongs to that frame.
        InputInjection::BeginFrame();
    }
}

std::string AutomationConsole::Execute(const std::string& line) {
    try {
        return Run(line);
    } catch (const std::exception& e) {
        // Bytes that are not valid UTF-8 are replaced; otherwise dump would throw here, outside
        // the try block.
        return json{{"error", HideFolders(e.what())}}.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// Takes the line apart from left to right. The lambdas `word` and `number` share `pos`, so the
// order of their calls is the order of the arguments.
std::string AutomationConsole::Run(const std::string& line) {
    std::size_t pos = 0;
    const std::string cmd = NextWord(line, pos);
    auto word = [&](const char* what) {
        std::string w = NextWord(line, pos);
        if (w.empty()) throw Error(cmd + ": missing " + what);
        return w;
    };
    auto number = [&](const char* what) {
        std::string w = word(what);
        char* end = nullptr;
        double d = std::strtod(w.c_str(), &end);
        // The whole word must be used up, so "12x" is refused, as are inf and nan.
        if (!end || *end || !std::isfinite(d))
            throw Error(cmd + ": " + what + " must be a number, got \"" + w + "\"");
        return d;
    };
    auto done = [&](json j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
    // Built on each call, so commands that step or load must ask for it afterwards to report the
    // new state.
    auto status = [&] {
        return json{{"ok", true},
                    {"scene", engine_.sceneName()},
                    {"frame", engine_.clock().frameCount},
                    {"time", engine_.clock().time},
                    {"realtime", engine_.clock().unscaledTime}};
    };

    // Blank lines and lines starting with # are accepted and do nothing, which lets a script carry
    // notes.
    if (cmd.empty() || cmd[0] == '#') return done({{"ok", true}});
    if (cmd == "load") {
        std::string name = word("scene name");
        // Runs before anything is loaded, and also for a scene that then turns out not to load.
        if (beforeLoad_) beforeLoad_(name);
        std::vector<std::string> problems;
        if (!SceneLoader::LoadNow(engine_, name, &problems)) {
            std::string msg = "scene \"" + name + "\" not loaded";
            for (auto& p : problems)
                msg += "; " + p;
            throw Error(msg);
        }
        json j = status();
        j["objects"] = engine_.objectCount();
        return done(j);
    }
    if (cmd == "frames") {
        double n = number("frame count");
        // Refuses fractions such as 2.5. What passes is a whole number small enough for the cast
        // below to be exact.
        if (n < 0 || n > kMaxFramesPerCommand || n != std::floor(n))
            throw Error("frames: expected 0..10000000");
        StepFrames(static_cast<long long>(n));
        return done(status());
    }
    if (cmd == "wait") {
        double s = number("seconds");
        if (s < 0 || s > 1e6) throw Error("wait: expected 0..1000000 seconds");
        // With the clock standing still the target would not come nearer. Waiting 0 seconds is
        // still allowed.
        if (s > 0 && engine_.clock().timeScale <= 0)
            throw Error("wait: game time is frozen (time scale 0); use frames");
        // The target is in game time, so the number of frames depends on the time scale.
        const double end = engine_.clock().time + s;
        long long guard = 0;
        // The small slack absorbs rounding in the summed frame times: at 0.9999999999 of 1.0 the
        // wait is over instead of running one more frame. The guard ends the loop if the game
        // freezes its own time meanwhile.
        while (engine_.clock().time + 1e-9 < end && guard++ < kMaxFramesPerCommand && !quit_)
            StepFrames(1);
        return done(status());
    }
    if (cmd == "find") {
        std::string what = word("tag, /path or component:<Type>");
        json list = json::array();
        constexpr std::string_view kComponent = "component:";
        // word() has refused an empty string, so the first character exists. A path names one
        // object or fails; a component type or a tag may give an empty list.
        if (what[0] == '/') {
            list.push_back(Describe(*ObjectAt(what)));
        } else if (what.rfind(kComponent, 0) == 0) {
            const std::string type = what.substr(kComponent.size());
            // An unknown type is an error and not an empty list, so a typing mistake is not taken
            // for "none in the scene".
            if (!ComponentRegistry::Find(type))
                throw Error("find: no component type is registered as \"" + type + "\"");
            engine_.ForEachObject([&](GameObject& go) {
                if (go.GetComponentByName(type)) list.push_back(Describe(go));
                return true;
            });
        } else {
            for (GameObject* go : GameObject::FindGameObjectsWithTag(what))
                list.push_back(Describe(*go));
        }
        return done({{"objects", list}});
    }
    if (cmd == "get") {
        GameObject* go = ObjectAt(word("object path"));
        auto [comp, member] = Member(word("Component.field"));
        bool handled = false;
        // Built-in members come first, so the component lookup, which throws for an unknown name,
        // is skipped for them.
        json builtin = GetBuiltin(*go, comp, member, handled);
        if (handled) return done({{"value", builtin}});
        auto [c, info] = FindComponent(*go, comp);
        const FieldInfo* f = info->FindField(member);
        // A registered field called enabled takes precedence. Otherwise the Behaviour switch is
        // read, and a component that has none counts as enabled.
        if (!f && member == "enabled") {
            const auto* b = dynamic_cast<const Behaviour*>(c);
            return done({{"value", !b || b->enabled()}});
        }
        if (!f) throw Error(comp + " has no field " + member);
        return done({{"value", FieldJson::Write(*f, f->address(c))}});
    }
    if (cmd == "set") {
        GameObject* go = ObjectAt(word("object path"));
        auto [comp, member] = Member(word("Component.field"));
        // The value is the rest of the line, so its JSON may contain spaces without extra quotes.
        std::string text = Rest(line, pos);
        if (text.empty()) throw Error("set: missing value (JSON)");
        json value = ParseJson(text);
        if (SetBuiltin(*go, comp, member, value)) return done({{"ok", true}});
        auto [c, info] = FindComponent(*go, comp);
        const FieldInfo* f = info->FindField(member);
        if (!f && member == "enabled") {
            SetEnabledFlag(*go, *c, comp, value);
            return done({{"ok", true}, {"value", value}});
        }
        if (!f) throw Error(comp + " has no field " + member);
        // Read stores plain values directly and lists references to objects here by path; the loop
        // below resolves them.
        std::vector<PendingRef> refs;
        std::string error;
        if (!FieldJson::Read(*f, f->address(c), value, error, &refs, member, nullptr))
            throw Error(member + ": " + error);
        for (auto& r : refs) {
            Value v;
            if (!FieldJson::ToValue(r.field->kind, json(r.path), v))
                throw Error("no object at \"" + r.path + "\"");
            Object* target = LookupObject(std::get<ObjectId>(v));
            // A GameObject reference is assigned directly. A component reference goes through the
            // field's own assign function, which knows the concrete type and reports false for a
            // component of another kind.
            if (r.field->kind == FieldKind::ObjectRef) {
                *static_cast<Ref<GameObject>*>(r.address) =
                    Ref<GameObject>(dynamic_cast<GameObject*>(target));
            } else if (!r.field->assignComponent(r.address, dynamic_cast<Component*>(target))) {
                throw Error(r.path + " is not the kind of component " + member + " holds");
            }
        }
        // Answers with the field read back, so the caller sees what was really stored.
        return done({{"ok", true}, {"value", FieldJson::Write(*f, f->address(c))}});
    }
    if (cmd == "call") {
        GameObject* go = ObjectAt(word("object path"));
        auto [comp, member] = Member(word("Component.method"));
        std::string text = Rest(line, pos);
        json args = text.empty() ? json::array() : ParseJson(text);
        // A single value may be given bare: 5 is treated as [5], and no text as []. One argument
        // that is itself an array must therefore be wrapped, as in [[1,2]].
        if (!args.is_array()) args = json::array({args});
        auto [c, info] = FindComponent(*go, comp);
        const MethodInfo* m = info->FindMethod(member);
        if (!m) throw Error(comp + " has no callable method " + member);
        if (args.size() != m->params.size())
            throw Error(member + " takes " + std::to_string(m->params.size()) + " argument(s), got " +
                        std::to_string(args.size()));
        // Converts all arguments before the call, so the method does not run when one of them is
        // wrong. The message counts arguments from 1.
        std::vector<Value> values(args.size());
        for (std::size_t i = 0; i < args.size(); ++i)
            if (!FieldJson::ToValue(m->params[i], args[i], values[i]))
                throw Error(member + ": argument " + std::to_string(i + 1) + " should be " +
                            FieldKindName(m->params[i]));
        Value result = m->invoke(c, values);
        return done({{"ok", true}, {"result", FieldJson::FromValue(result)}});
    }
    if (cmd == "static") {
        const std::string name = word("Class.field");
        const SharedStatics::Entry* e = SharedStatics::Find(name);
        if (!e) throw Error("static: no shared static is called \"" + name + "\" (see statics)");
        const FieldInfo f = e->Field();
        const std::string text = Rest(line, pos);
        // Without a value the command only reads; with one it writes and then answers with the
        // stored value.
        if (text.empty()) return done({{"value", FieldJson::Write(f, e->address)}});
        std::string error;
        if (!FieldJson::Read(f, e->address, ParseJson(text), error, nullptr, name, nullptr))
            throw Error(name + ": " + error);
        return done({{"ok", true}, {"value", FieldJson::Write(f, e->address)}});
    }
    if (cmd == "statics") {
        json all = json::object();
        for (const SharedStatics::Entry* e : SharedStatics::All())
            all[e->name] = FieldJson::Write(e->Field(), e->address);
        return done({{"statics", all}});
    }
    if (cmd == "timescale") {
        std::string w = NextWord(line, pos);
        if (!w.empty()) {
            // The word was read only to see whether there is one. Going back to the start and
            // skipping the command name lets number() read it again with its usual checks and
            // messages.
            pos = 0;
            NextWord(line, pos);
            double s = number("time scale");
            // 0 is allowed and freezes game time, after which wait refuses to run but frames still
            // works.
            if (s < 0 || s > 100) throw Error("timescale: expected 0..100");
            Time::SetTimeScale(static_cast<float>(s));
        }
        return done({{"timescale", FieldJson::FloatAsDouble(Time::timeScale())}});
    }
    if (cmd == "log") {
        std::vector<std::string> lines = Log::TakeNew();
        // Log lines may contain full paths, so they get the same treatment as error messages.
        for (std::string& l : lines)
            l = HideFolders(l);
        return done({{"lines", lines}});
    }
    if (cmd == "seed") {
        // The seed passes through a double, which holds whole numbers exactly up to 2^53.
        double s = number("seed");
        if (s < 0 || s != std::floor(s)) throw Error("seed: expected a whole number ≥ 0");
        Random::InitState(static_cast<unsigned long long>(s));
        return done({{"ok", true}});
    }
    // Parsed first, so the answer contains the preferences as nested JSON and not as one quoted
    // string.
    if (cmd == "prefs") return done({{"prefs", ParseJson(PlayerPrefs::ToJson())}});
    if (cmd == "status") return done(status());
    if (cmd == "quit") {
        // Only raises the flag, so this command still gets its answer.
        quit_ = true;
        return done({{"ok", true}, {"quit", true}});
    }
    if (cmd == "help") {
        // Written by hand: a new built-in command needs its own entry here, whereas added commands
        // supply their help text through AddCommand.
        json list =
            json::array({"load <Scene>", "frames <n>", "wait <seconds>", "find <tag>|/path|component:<Type>",
                         "get <path> <Component>.<field>", "set <path> <Component>.<field> <json>",
                         "call <path> <Component>.<method> [json args]", "static <Class.field> [json]",
                         "statics", "timescale [value]", "log", "seed <n>", "prefs", "status", "quit"});
        for (auto& [name, entry] : commands_)
            list.push_back(entry.second);
        return done({{"commands", list}});
    }
    if (auto it = commands_.find(cmd); it != commands_.end()) {
        // Handlers get their arguments already split, with quoted words joined and the command
        // name left out.
        std::vector<std::string> args = Split(Rest(line, pos));
        // Kept in the order the handler wrote its members (the save record's own field order).
        const std::string answer = it->second.first(args);
        // Parsing checks the handler's answer, and dumping it again puts it on one line even if
        // the handler used line breaks.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(answer, nullptr, false);
        if (j.is_discarded()) throw Error(cmd + " answered something that is not JSON");
        return j.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    throw Error("unknown command \"" + cmd + "\" (try help)");
}

}  // namespace pb
