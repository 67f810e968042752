/*
 * Turns a controller's JSON text into a read-only state machine, or into a list of what is wrong
 * with it. Parse reads in order of dependence: parameters, states with their clips, the default
 * state, then transitions, whose names are resolved to indices into what came before. Problems are
 * collected rather than stopping at the first, and a controller is handed out only if there are
 * none. The Animator can therefore use the indices without checking them, and tries the
 * transitions in the order they were written.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AssetJson.h"
#include "platform/core/AssetRef.h"

namespace pb {

using nlohmann::json;
using Problems = AssetJson::Problems;

// The words match those the "type" member accepts in the file, so a message from the parser or the
// Animator names a type as its author wrote it. The return after the switch is reached only by a
// value outside the enum.
const char* ParameterTypeName(AnimatorController::ParameterType type) {
    switch (type) {
        case AnimatorController::ParameterType::Trigger:
            return "trigger";
        case AnimatorController::ParameterType::Bool:
            return "bool";
        case AnimatorController::ParameterType::Int:
            return "int";
        case AnimatorController::ParameterType::Float:
            return "float";
    }
    return "?";
}

namespace {

using C = AnimatorController;

// Fills the list in file order, which fixes the index that conditions and the Animator's value
// slots use. Conditions are resolved against this list, so it has to be complete before
// transitions are read.
void ParseParameters(const json& root, std::vector<C::Parameter>& existing, Problems& problems) {
    const json& list = AssetJson::List(root, "parameters", "", problems);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = AssetJson::At("parameters", i);
        const json& p = list[i];
        if (!p.is_object()) {
            problems.Add(where, "expected an object, got " + AssetJson::KindOf(p));
            continue;
        }
        AssetJson::CheckMembers(p, {"name", "type", "default"}, where, problems);
        C::Parameter param;
        param.name = AssetJson::String(p, "name", "", where, problems);
        if (param.name.empty()) problems.Add(AssetJson::Join(where, "name"), "missing");
        // Compared with the parameters already read, before this one is added, so the second of
        // two equal names is the one reported.
        for (const C::Parameter& other : existing)
            if (!param.name.empty() && other.name == param.name)
                problems.Add(AssetJson::Join(where, "name"), "\"" + param.name + "\" is declared twice");
        const std::string type = AssetJson::String(p, "type", "", where, problems);
        if (type == "trigger") {
            param.type = C::ParameterType::Trigger;
            if (p.contains("default"))
                problems.Add(AssetJson::Join(where, "default"), "a trigger has no default");
        } else if (type == "bool") {
            param.type = C::ParameterType::Bool;
            param.defaultBool = AssetJson::Bool(p, "default", false, where, problems);
        } else if (type == "int") {
            param.type = C::ParameterType::Int;
            param.defaultInt = AssetJson::Integer(p, "default", 0, where, problems);
        } else if (type == "float") {
            param.type = C::ParameterType::Float;
            param.defaultFloat = AssetJson::Number(p, "default", 0, where, problems);
        } else {
            problems.Add(
                AssetJson::Join(where, "type"),
                (type.empty() ? std::string("missing") : "\"" + type + "\" is not a parameter type") +
                    " (trigger, bool, int or float)");
        }
        // Added even when something about it was wrong, so that conditions naming it are not
        // reported as well for an unknown parameter. The faulty list never reaches an Animator, as
        // a single problem makes Parse return null.
        existing.push_back(std::move(param));
    }
}

// Each parameter type has its own set of operators, so the same word can be right for one and
// wrong for another: "equals" fits an int but not a float. Returns false and leaves `op` alone
// when the word does not fit. In each `return op = X, true`, the assignment happens first and the
// value returned is true.
bool ParseOp(const std::string& text, C::ParameterType type, C::ConditionOp& op) {
    using T = C::ParameterType;
    using O = C::ConditionOp;
    switch (type) {
        case T::Trigger:
            // Being set is the only thing to test on a trigger, so the operator may be left out.
            if (text.empty() || text == "set") return op = O::Set, true;
            return false;
        case T::Bool:
            if (text == "true") return op = O::True, true;
            if (text == "false") return op = O::False, true;
            return false;
        case T::Int:
            if (text == "equals") return op = O::Equals, true;
            if (text == "notEqual") return op = O::NotEqual, true;
            if (text == "greater") return op = O::Greater, true;
            if (text == "less") return op = O::Less, true;
            return false;
        case T::Float:
            if (text == "greater") return op = O::Greater, true;
            if (text == "less") return op = O::Less, true;
            return false;
    }
    return false;
}

// Has to list the same words ParseOp accepts; a new operator needs a change in both, or the
// message will mislead.
const char* OpsFor(C::ParameterType type) {
    switch (type) {
        case C::ParameterType::Trigger:
            return "\"set\" (or no \"op\")";
        case C::ParameterType::Bool:
            return "\"true\" or \"false\"";
        case C::ParameterType::Int:
            return "\"equals\", \"notEqual\", \"greater\" or \"less\"";
        case C::ParameterType::Float:
            return "\"greater\" or \"less\"";
    }
    return "?";
}

// Adds the conditions that can be resolved to `transition`. One with an unknown parameter or
// operator is reported and skipped, and reading goes on, so one run shows the problems of them
// all.
void ParseConditions(const json& t, const std::string& where, const std::vector<C::Parameter>& params,
                     C::Transition& transition, Problems& problems) {
    const json& list = AssetJson::List(t, "conditions", where, problems);
    const std::string listPath = AssetJson::Join(where, "conditions");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string cp = AssetJson::At(listPath, i);
        const json& c = list[i];
        if (!c.is_object()) {
            problems.Add(cp, "expected an object, got " + AssetJson::KindOf(c));
            continue;
        }
        AssetJson::CheckMembers(c, {"param", "op", "value"}, cp, problems);
        const std::string name = AssetJson::String(c, "param", "", cp, problems);
        C::Condition cond;
        // Marks the parameter as not found; the test after the search depends on it. A valid
        // result is an index from 0.
        cond.parameter = -1;
        for (std::size_t p = 0; p < params.size(); ++p)
            if (params[p].name == name) cond.parameter = static_cast<int>(p);
        if (cond.parameter < 0) {
            problems.Add(AssetJson::Join(cp, "param"),
                         name.empty() ? "missing" : "no parameter named \"" + name + "\"");
            continue;
        }
        const C::Parameter& param = params[static_cast<std::size_t>(cond.parameter)];
        const std::string op = AssetJson::String(c, "op", "", cp, problems);
        // The parameter has to be known first, because its type decides which operators are
        // allowed.
        if (!ParseOp(op, param.type, cond.op)) {
            problems.Add(AssetJson::Join(cp, "op"), std::string(ParameterTypeName(param.type)) + " \"" +
                                                        name + "\" takes " + OpsFor(param.type));
            continue;
        }
        // Only comparisons with a number need a threshold. A missing one is reported rather than
        // quietly taken as 0, and one given for a bool or trigger is reported because nothing
        // would read it.
        const bool needsValue = param.type == C::ParameterType::Int || param.type == C::ParameterType::Float;
        if (needsValue && !c.contains("value")) problems.Add(AssetJson::Join(cp, "value"), "missing");
        if (!needsValue && c.contains("value"))
            problems.Add(AssetJson::Join(cp, "value"),
                         "a " + std::string(ParameterTypeName(param.type)) + " condition takes no value");
        // An int threshold goes to intValue and a float one to value, the same split the Animator
        // makes when it tests the condition. Greater than 3 on an int is thus an exact integer
        // comparison.
        if (param.type == C::ParameterType::Int)
            cond.intValue = AssetJson::Integer(c, "value", 0, cp, problems);
        if (param.type == C::ParameterType::Float)
            cond.value = AssetJson::Number(c, "value", 0, cp, problems);
        // Conditions keep their file order, but all must hold, so the order does not affect the
        // outcome.
        transition.conditions.push_back(cond);
    }
}

}  // namespace

// A linear search giving the index of the first match, or -1. It also works while Parse is still
// filling the list, which is how duplicate state names are found.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Builds the path from the asset name: "hero" is read from anim/controllers/hero.json. A file that
// cannot be read ends here with its own message; everything about its content is left to Parse,
// which gets the same path for its messages.
std::shared_ptr<const AnimatorController> AnimatorController::LoadAsset(const std::string& name,
                                                                        std::string& error) {
    Problems problems;
    problems.file = "anim/controllers/" + name + ".json";
    std::string text;
    if (!AssetJson::ReadText(problems.file, text, problems)) {
        error = problems.Text();
        return nullptr;
    }
    return Parse(name, text, problems.file, error);
}

// Takes the text directly, so a controller can be built without a file; `file` only labels the
// problems. On failure it returns null with all problems in `error`.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& name,
                                                                    std::string_view text,
                                                                    const std::string& file,
                                                                    std::string& error) {
    Problems problems;
    problems.file = file;
    json root;
    // Without valid JSON there is nothing to look through, so this is the one problem that ends
    // the work at once.
    if (!AssetJson::Parse(text, root, problems)) {
        error = problems.Text();
        return nullptr;
    }
    auto ctl = std::make_shared<AnimatorController>();
    ctl->name_ = name;
    AssetJson::CheckMembers(root, {"parameters", "defaultState", "states", "transitions"}, "", problems);
    ParseParameters(root, ctl->parameters_, problems);

    const json& states = AssetJson::List(root, "states", "", problems);
    if (states.empty()) problems.Add("states", "a controller needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string where = AssetJson::At("states", i);
        const json& s = states[i];
        if (!s.is_object()) {
            problems.Add(where, "expected an object, got " + AssetJson::KindOf(s));
            continue;
        }
        AssetJson::CheckMembers(s, {"name", "clip", "speed", "loop"}, where, problems);
        State state;
        state.name = AssetJson::String(s, "name", "", where, problems);
        if (state.name.empty()) problems.Add(AssetJson::Join(where, "name"), "missing");
        // Transitions test for these words before looking up a state, so a state named "any" could
        // not be used as a source, nor one named "exit" as a target.
        if (state.name == "any" || state.name == "exit")
            problems.Add(AssetJson::Join(where, "name"),
                         "\"" + state.name + "\" is reserved for transitions");
        // Has to run before the state is added, or it would find itself.
        if (!state.name.empty() && ctl->FindState(state.name) >= 0)
            problems.Add(AssetJson::Join(where, "name"), "\"" + state.name + "\" is declared twice");
        const std::string clipName = AssetJson::String(s, "clip", "", where, problems);
        if (!clipName.empty()) {
            std::string clipError;
            // The state holds on to the clip, so whoever keeps the controller alive keeps its
            // clips and their events alive too. A state without a clip is allowed; a named clip
            // that fails to load is a problem of the controller, with the clip's own message
            // passed along.
            state.clip = Assets::Get<AnimationClip>(clipName, &clipError);
            if (!state.clip)
                problems.Add(AssetJson::Join(where, "clip"),
                             "clip \"" + clipName + "\" could not be loaded:\n  " + clipError);
        }
        state.speed = AssetJson::Number(s, "speed", 1, where, problems);
        // The clip's own loop setting is the default, so the clip must be loaded by now. A state
        // can override it either way; without a clip the default is no looping.
        state.loop = AssetJson::Bool(s, "loop", state.clip ? state.clip->loop() : false, where, problems);
        ctl->states_.push_back(std::move(state));
    }

    // Settled before the transitions, because "exit" stores the default state as its target.
    // Without a name the first state is used; an unknown name is reported and falls back to 0, so
    // that reading can go on.
    const std::string def = AssetJson::String(root, "defaultState", "", "", problems);
    if (def.empty()) {
        ctl->defaultState_ = 0;
    } else {
        ctl->defaultState_ = ctl->FindState(def);
        if (ctl->defaultState_ < 0) {
            problems.Add("defaultState", "no state named \"" + def + "\"");
            ctl->defaultState_ = 0;
        }
    }

    // One list per state, at the state's index. The size is set only now, when all states are
    // known, as the lists are filled by index below.
    ctl->fromState_.resize(ctl->states_.size());
    const json& transitions = AssetJson::List(root, "transitions", "", problems);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const std::string where = AssetJson::At("transitions", i);
        const json& t = transitions[i];
        if (!t.is_object()) {
            problems.Add(where, "expected an object, got " + AssetJson::KindOf(t));
            continue;
        }
        AssetJson::CheckMembers(t,
                                {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                                 "canTransitionToSelf"},
                                where, problems);
        Transition tr;
        const std::string from = AssetJson::String(t, "from", "", where, problems);
        const std::string to = AssetJson::String(t, "to", "", where, problems);
        // Cleared when either end cannot be resolved. The rest of the transition is still read to
        // report its other problems, but it is not stored, because a source of -1 must not be used
        // as an index.
        bool ok = true;
        if (from == "any") {
            tr.from = Transition::kAnyState;
        } else {
            tr.from = ctl->FindState(from);
            if (tr.from < 0) {
                problems.Add(AssetJson::Join(where, "from"), from.empty()
                                                                 ? "missing (a state name or \"any\")"
                                                                 : "no state named \"" + from + "\"");
                ok = false;
            }
        }
        // Exit is resolved to a real state index, so the check against re-entering the current
        // state works for it as for any other target. The flag records that the target came from
        // "exit".
        if (to == "exit") {
            tr.toExit = true;
            tr.to = ctl->defaultState_;
        } else {
            tr.to = ctl->FindState(to);
            if (tr.to < 0) {
                problems.Add(AssetJson::Join(where, "to"), to.empty() ? "missing (a state name or \"exit\")"
                                                                      : "no state named \"" + to + "\"");
                ok = false;
            }
        }
        ParseConditions(t, where, ctl->parameters_, tr, problems);
        tr.hasExitTime = AssetJson::Bool(t, "hasExitTime", false, where, problems);
        // The default of 1 means after one full play, so "hasExitTime" alone lets the state finish
        // once. 2.5 would mean halfway through the third.
        tr.exitTime = AssetJson::Number(t, "exitTime", 1, where, problems);
        // A setting that would do nothing is reported rather than ignored, since it usually means
        // the other member was forgotten.
        if (t.contains("exitTime") && !tr.hasExitTime)
            problems.Add(AssetJson::Join(where, "exitTime"), "has no effect without \"hasExitTime\": true");
        if (tr.exitTime < 0) problems.Add(AssetJson::Join(where, "exitTime"), "must not be negative");
        tr.duration = AssetJson::Number(t, "duration", 0, where, problems);
        if (tr.duration < 0) problems.Add(AssetJson::Join(where, "duration"), "must not be negative");
        // Like the exit time, this is in plays of the state, not seconds: 0.25 starts the
        // destination a quarter of the way in. The duration above is in seconds.
        tr.offset = AssetJson::Number(t, "offset", 0, where, problems);
        if (tr.offset < 0) problems.Add(AssetJson::Join(where, "offset"), "must not be negative");
        tr.canTransitionToSelf = AssetJson::Bool(t, "canTransitionToSelf", false, where, problems);
        if (t.contains("canTransitionToSelf") && tr.from != Transition::kAnyState)
            problems.Add(AssetJson::Join(where, "canTransitionToSelf"), "only for transitions from \"any\"");
        // With neither test the transition would always be ready. The message is left out when
        // "conditions" has the wrong kind of value, as the empty list then only follows from that.
        if (tr.conditions.empty() && !tr.hasExitTime &&
            (!t.contains("conditions") || t["conditions"].is_array()))
            problems.Add(where, "needs conditions or an exit time (it would fire at once, every frame)");
        if (!ok) continue;
        // Both lists keep the file order, and the first ready transition is taken, so a transition
        // written earlier goes before a later one from the same source. One from "any" is stored
        // once rather than copied to each state.
        if (tr.from == Transition::kAnyState)
            ctl->anyState_.push_back(std::move(tr));
        else
            ctl->fromState_[static_cast<std::size_t>(tr.from)].push_back(std::move(tr));
    }

    // The single gate for everything collected above: a partly valid controller is thrown away, so
    // no index left at a fallback value can come into use.
    if (!problems.empty()) {
        error = problems.Text();
        return nullptr;
    }
    return ctl;
}

}  // namespace pb
