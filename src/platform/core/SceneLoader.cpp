/*
 * Builds game objects from JSON scene files and templates, and validates those files. A Build does
 * the work: Node makes the objects, AddComponents and ApplySets fill fields and queue links, and
 * ResolveRefs connects the links once the objects exist. Problems are collected instead of
 * stopping at the first, and a build that has one is thrown away whole by DiscardAll. New roots
 * stay inactive until the caller has put them in place and switches them on. Added checks, trigger
 * answers and asset checkers sit in function-local lists that outlive the single build.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/SceneCheck.h"
#include "platform/core/Template.h"
#include "platform/core/TemplateData.h"

namespace pb {

using nlohmann::json;

namespace {

// Limits nested templates and nested scene parts alike. Both tests use >=, so 16 levels are built
// and the 17th is refused.
constexpr int kMaxTemplateDepth = 16;

/// A component check added with AddComponentCheck.
struct ComponentCheck {
    std::type_index type;
    // Together with `type` this identifies the entry, so that adding it twice can be noticed.
    void (*key)();
    // Called for every component built, whatever its type, so it has to pick out the ones it is
    // about and add nothing for the rest.
    std::function<void(const Component&, std::vector<std::string>&)> run;
};
std::vector<ComponentCheck>& ComponentChecks() {
    // Being local to the function, the list is created on first use, so checks can be added from
    // static initialisers of other source files in any order.
    static std::vector<ComponentCheck> checks;
    return checks;
}

/// A trigger answer added with AddTriggerCheck.
struct TriggerAnswer {
    std::type_index type;
    void (*key)();
    // False means it has no answer for this component, and the next entry is asked. True ends the
    // search; the last argument then holds the reason why the trigger is ignored, or stays empty
    // when there is nothing to report.
    std::function<bool(const Component&, const std::string&, std::string&)> answer;
};
std::vector<TriggerAnswer>& TriggerAnswers() {
    static std::vector<TriggerAnswer> answers;
    return answers;
}

/// One build of a scene file or a template copy.
struct Build {
    Engine& engine;
    std::vector<std::string> problems;
    // Links read but not yet connected. Each holds the address of the field to fill, so the owning
    // component must stay alive until ResolveRefs has run.
    std::vector<PendingRef> refs;
    std::vector<GameObject*> newRoots;
    // Runs parallel to newRoots: entry i tells whether root i is to be switched on after the
    // build.
    std::vector<bool> rootActive;
    // Counts the templates open around the current node, not the depth in the object tree.
    int depth = 0;
    /// When set (validation), every component made, with its JSON path, for the component checks
    /// (they run before the build is discarded, in the same call).
    std::vector<std::pair<const Component*, std::string>>* built = nullptr;

    void Problem(const std::string& where, const std::string& message) {
        problems.push_back(where + ": " + message);
    }

    void ReadTransform(GameObject& go, const json& t, const std::string& where) {
        if (!t.is_object()) {
            Problem(where, "expected an object with \"p\", \"r\", \"s\"");
            return;
        }
        // Field descriptions with no owner type. Read gets the address of a local value directly,
        // so nothing but the kind is filled in.
        static const FieldInfo vec = [] {
            FieldInfo f;
            f.kind = FieldKind::Vector3;
            return f;
        }();
        static const FieldInfo rot = [] {
            FieldInfo f;
            f.kind = FieldKind::Quaternion;
            return f;
        }();
        for (auto it = t.begin(); it != t.end(); ++it) {
            std::string e;
            const std::string& k = it.key();
            if (k == "p") {
                // Each member starts from the current local value and is written back only if it
                // could be read. A template copy that gives just "p" therefore keeps the rotation
                // and scale of the template.
                Vector3 v = go.transform().localPosition();
                if (FieldJson::Read(vec, &v, it.value(), e, nullptr, "", nullptr))
                    go.transform().SetLocalPosition(v);
            } else if (k == "r") {
                Quaternion q = go.transform().localRotation();
                if (FieldJson::Read(rot, &q, it.value(), e, nullptr, "", nullptr))
                    go.transform().SetLocalRotation(q);
            } else if (k == "s") {
                Vector3 v = go.transform().localScale();
                if (FieldJson::Read(vec, &v, it.value(), e, nullptr, "", nullptr))
                    go.transform().SetLocalScale(v);
            } else {
                e = "unknown member (use \"p\", \"r\" or \"s\")";
            }
            if (!e.empty()) Problem(where + "." + k, e);
        }
    }

    void ReadHeader(GameObject& go, const json& node, const std::string& where) {
        // Only members present in the node are written. Node relies on this when it calls
        // ReadHeader again for a template copy: the outer node overrides single values and the
        // rest stays as the template set it.
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string())
                go.name = it->get<std::string>();
            else
                Problem(where + ".name", "expected text");
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string())
                go.tag = it->get<std::string>();
            else
                Problem(where + ".tag", "expected text");
        }
        if (auto it = node.find("layer"); it != node.end()) {
            if (it->is_string()) {
                int l = Layers::NameToLayer(it->get<std::string>());
                if (l < 0)
                    Problem(where + ".layer", "no layer is named \"" + it->get<std::string>() + "\"");
                else
                    go.layer = l;
            } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
                go.layer = it->get<int>();
            } else {
                Problem(where + ".layer", "expected a layer name or a number 0..31");
            }
        }
        if (auto it = node.find("transform"); it != node.end()) ReadTransform(go, *it, where + ".transform");
    }

    bool DesiredActive(const json& node, const std::string& where, bool fallback) {
        auto it = node.find("active");
        // The caller picks the fallback: true for a plain object, or the state the template left
        // for a copy placed under a parent.
        if (it == node.end()) return fallback;
        if (!it->is_boolean()) {
            Problem(where + ".active", "expected true or false");
            return fallback;
        }
        return it->get<bool>();
    }

    void AddComponents(GameObject& go, const json& list, const std::string& where, GameObject* scope) {
        if (!list.is_array()) {
            Problem(where, "expected a list of components");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            // Grows into a path such as "scenes/Farm.json: objects[2].components[0]"; the type
            // name is added once it is known to exist.
            std::string w = where + "[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Problem(w, "a component needs \"type\"");
                continue;
            }
            std::string typeName = c["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) {
                Problem(w + ".type", "unknown component \"" + typeName + "\"");
                continue;
            }
            std::unique_ptr<Component> made = type->create();
            w += " (" + typeName + ")";
            // Fields are filled before the component is attached. Links are only queued, and
            // moving the unique_ptr later does not move the component itself, so the queued
            // addresses stay valid. "type" and "enabled" are named because they are handled here
            // and are not fields.
            FieldJson::ReadObject(*type->info, made.get(), c, true, problems, &refs, w, scope,
                                  {"type", "enabled"});
            bool enabled = true;
            if (auto e = c.find("enabled"); e != c.end()) {
                if (e->is_boolean())
                    enabled = e->get<bool>();
                else
                    Problem(w + ".enabled", "expected true or false");
            }
            Component* added = go.AddComponent(std::move(made), &type->name);
            if (built) built->emplace_back(added, w);
            // Only a Behaviour has this switch; on another component the member is accepted and
            // has no effect.
            if (!enabled)
                if (auto* b = dynamic_cast<Behaviour*>(added)) b->SetEnabled(false);
        }
    }

    // Overrides single fields inside a template copy. Node calls it before it adds the components
    // and children of the outer node, so the keys can reach only what the template itself made.
    void ApplySets(GameObject& root, const json& sets, const std::string& where, GameObject* scope) {
        if (!sets.is_object()) {
            Problem(where, "expected an object of \"Child/Path:Component.field\": value");
            return;
        }
        for (auto it = sets.begin(); it != sets.end(); ++it) {
            const std::string& key = it.key();
            std::string w = where + "[\"" + key + "\"]";
            // "Arm/Hand:Light.range" has its colon at 8 and its dot at 14, which gives the path
            // "Arm/Hand", the component "Light" and the field "range". The dot is searched from
            // the colon on, so dots in object names do no harm.
            auto colon = key.rfind(':');
            auto dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos) {
                Problem(w, "expected \"Child/Path:Component.field\"");
                continue;
            }
            std::string path = key.substr(0, colon), comp = key.substr(colon + 1, dot - colon - 1),
                        field = key.substr(dot + 1);
            Transform* t = root.transform().Find(path);
            if (!t) {
                Problem(w, "no object \"" + path + "\" in the template");
                continue;
            }
            Component* c = t->gameObject().GetComponentByName(comp);
            const ComponentType* type = c ? ComponentRegistry::Find(comp) : nullptr;
            if (!c || !type) {
                Problem(w, "no component \"" + comp + "\" on \"" + path + "\"");
                continue;
            }
            const FieldInfo* f = type->info->FindField(field);
            if (!f) {
                Problem(w, "no field \"" + field + "\" on " + comp);
                continue;
            }
            std::string e;
            // A link given here is queued behind the one the template queued for the same field.
            // ResolveRefs goes through the queue in order, so this later one wins.
            if (!FieldJson::Read(*f, f->address(c), it.value(), e, &refs, w, scope)) Problem(w, e);
        }
    }

    /// Builds one node under `parent` (nullptr: a new root, kept inactive until the build is done).
    GameObject* Node(const json& node, Transform* parent, const std::string& where, GameObject* scope) {
        if (!node.is_object()) {
            Problem(where, "expected an object");
            return nullptr;
        }
        // The returns of nullptr below all happen before an object exists for this node, so there
        // is nothing to take back.
        GameObject* go = nullptr;
        if (auto t = node.find("template"); t != node.end()) {
            if (!t->is_string()) {
                Problem(where + ".template", "expected a template name");
                return nullptr;
            }
            if (depth >= kMaxTemplateDepth) {
                Problem(where + ".template", "templates nest too deeply (a template that contains itself?)");
                return nullptr;
            }
            std::string error;
            auto tpl = Assets::Get<Template>(t->get<std::string>(), &error);
            if (!tpl) {
                Problem(where + ".template", "template " + error);
                return nullptr;
            }
            ++depth;
            // The null scope makes the root of the copy the base for relative links inside the
            // template. If the root of the template is itself a template copy, the call recurses
            // until a plain node makes the object.
            go = Node(tpl->data().root, parent, tpl->file(), nullptr);
            --depth;
            if (!go) return nullptr;
            ReadHeader(*go, node, where);
            // A copy under a parent already has the state from its template, which serves as the
            // fallback. A root must remain inactive for now, so only its rootActive entry changes;
            // the plain node that made the object has added that entry.
            if (parent)
                go->SetActive(DesiredActive(node, where, go->activeSelf()));
            else if (auto a = node.find("active"); a != node.end())
                rootActive[RootSlot(go)] = DesiredActive(node, where, true);
            if (auto s = node.find("set"); s != node.end()) ApplySets(*go, *s, where + ".set", go);
        } else {
            std::string name = node.value("name", std::string("GameObject"));
            go = engine.NewGameObject(name);
            if (parent) {
                go->transform().SetParent(parent, false);
                go->SetActive(DesiredActive(node, where, true));
            } else {
                // Switched off before any component is added, so that nothing under a new root
                // wakes while fields and links are incomplete. The wanted state waits in
                // rootActive.
                go->SetActive(false);
                newRoots.push_back(go);
                rootActive.push_back(DesiredActive(node, where, true));
            }
            ReadHeader(*go, node, where);
        }
        // A scope handed down is kept; without one this object becomes the scope. So each root in
        // a scene file is the base for the relative links below it.
        GameObject* myScope = scope ? scope : go;
        // nlohmann::json walks members sorted by key, not in file order, so "children" are built
        // before "components". Links do not depend on this, as they are connected later.
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k == "components") {
                AddComponents(*go, it.value(), where + ".components", myScope);
            } else if (k == "children") {
                if (!it->is_array()) {
                    Problem(where + ".children", "expected a list");
                    continue;
                }
                for (std::size_t i = 0; i < it->size(); ++i)
                    Node((*it)[i], &go->transform(), where + ".children[" + std::to_string(i) + "]", myScope);
            } else if (k != "name" && k != "tag" && k != "layer" && k != "transform" && k != "active" &&
                       k != "template" && k != "set" && k != "note") {
                // "note" is accepted and ignored. "part" ends up here when used on a child,
                // because BuildRoots handles it only for entries of the "objects" list.
                Problem(where + "." + k, "unknown member");
            }
        }
        return go;
    }

    std::size_t RootSlot(GameObject* go) {
        // An object that is not listed would give newRoots.size(), which is no valid slot. Node
        // asks only for a root that this build has made.
        auto it = std::find(newRoots.begin(), newRoots.end(), go);
        return static_cast<std::size_t>(it - newRoots.begin());
    }

    GameObject* FindForRef(const std::string& path, GameObject* scope) {
        // Both forms mean the scope object, which is the root of the scene entry or template copy
        // and not necessarily the object that holds the link.
        if (path.empty() || path == ".") return scope;
        if (path[0] == '/') {
            std::string rest = path.substr(1);
            // "/Farm/Barn/Door" gives first "Farm" and tail "Barn/Door"; "/Farm" has no second
            // slash, so the tail is empty.
            auto slash = rest.find('/');
            std::string first = rest.substr(0, slash);
            std::string tail = slash == std::string::npos ? "" : rest.substr(slash + 1);
            // Roots may share a name, so the search goes on to the next one when the tail is not
            // found under the first.
            auto tryRoots = [&](const std::vector<GameObject*>& roots) -> GameObject* {
                for (GameObject* r : roots)
                    if (r->name == first)
                        if (Transform* t = r->transform().Find(tail)) return &t->gameObject();
                return nullptr;
            };
            // Objects of this build come first. Of the roots already in the engine only those that
            // survive a scene load count, because LoadNow builds while the old scene is still
            // present and a link into it would not last.
            if (GameObject* hit = tryRoots(newRoots)) return hit;
            std::vector<GameObject*> survivors;
            for (GameObject* r : engine.roots())
                if (r->survivesSceneLoad()) survivors.push_back(r);
            return tryRoots(survivors);
        }
        Transform* t = scope ? scope->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }

    void ResolveRefs() {
        for (PendingRef& r : refs) {
            std::string objPath = r.path, typeName;
            // "Barn/Door:Hinge" splits into the object "Barn/Door" and the component type "Hinge".
            // With nothing before the colon, as in ":Hinge", the path is empty and the scope
            // object is used.
            if (auto colon = r.path.rfind(':'); colon != std::string::npos) {
                objPath = r.path.substr(0, colon);
                typeName = r.path.substr(colon + 1);
            }
            GameObject* go = FindForRef(objPath, r.scope);
            if (!go) {
                Problem(r.where, "no object at \"" + objPath + "\"");
                continue;
            }
            // For an object link a type name after the colon is not looked at.
            if (r.field->kind == FieldKind::ObjectRef) {
                *static_cast<Ref<GameObject>*>(r.address) = Ref<GameObject>(go);
                continue;
            }
            bool done = false;
            if (!typeName.empty()) {
                Component* c = go->GetComponentByName(typeName);
                if (!c) {
                    Problem(r.where, "\"" + objPath + "\" has no " + typeName);
                    continue;
                }
                done = r.field->assignComponent(r.address, c);
                if (!done)
                    Problem(r.where, typeName + " on \"" + objPath +
                                         "\" is not the kind of component this field holds");
                continue;
            }
            // Without a type name, the first component that the field accepts is taken. If several
            // on the object would fit, the link has to name the type to be sure of the right one.
            for (auto& c : go->components())
                if ((done = r.field->assignComponent(r.address, c.get()))) break;
            if (!done) Problem(r.where, "\"" + objPath + "\" has no component of the kind this field holds");
        }
        refs.clear();
    }

    // Afterwards the pointers in `built` refer to destroyed components and must not be used. The
    // problem texts stay for the report.
    void DiscardAll() {
        for (GameObject* r : newRoots)
            engine.DestroyImmediate(r);
        newRoots.clear();
    }
};

bool ReadJsonFile(const std::filesystem::path& path, json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Malformed text makes parse throw. Turning that into an error text lets callers treat a
    // broken file like one that cannot be opened.
    try {
        out = json::parse(text.str());
    } catch (const json::parse_error& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    return true;
}

/// Runs the scene checks of every component of the new scene.
void RunSceneChecks(Build& b, const std::string& sceneName) {
    // The context keeps a reference to newRoots, so that list must not change while the checks
    // run.
    SceneCheckContext context(sceneName, b.newRoots);
    // Visits inactive objects too, since no new root is switched on yet. Taking the last entry
    // first affects only the order of the problem lines.
    std::vector<GameObject*> stack(b.newRoots.begin(), b.newRoots.end());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components())
            if (auto* check = dynamic_cast<const SceneCheck*>(c.get())) {
                // A fresh list for each check, so that only its own lines get the scene, component
                // and object path in front.
                std::vector<std::string> found;
                check->CheckScene(context, found);
                for (auto& f : found)
                    b.Problem("scenes/" + sceneName + ".json: " + c->TypeName() + " on " + g->Path(), f);
            }
        for (Transform* t : g->transform().children())
            stack.push_back(&t->gameObject());
    }
}

/// Runs the added component checks on every component the build made.
void RunComponentChecks(Build& b, const std::vector<std::pair<const Component*, std::string>>& built) {
    for (const auto& [c, where] : built) {
        for (const ComponentCheck& check : ComponentChecks()) {
            std::vector<std::string> found;
            check.run(*c, found);
            // The text of a check continues the JSON path: "speed: must be positive" becomes
            // "...components[0] (Mover).speed: must be positive".
            for (const std::string& f : found)
                b.problems.push_back(where + "." + f);
        }
    }
}

/// The references game code needs, over one component's fields (nested records and lists of them
/// included): a field marked needed that is empty, and a trigger the held animator ignores.
class NeededCheck {
  public:
    NeededCheck(std::string objectPath, std::vector<std::string>& problems)
        : objectPath_(std::move(objectPath)), problems_(problems) {}

    // Field comes back here for nested records, and `owner` is then the address of the record and
    // not of the component. A field without an address function is passed over.
    void Fields(const TypeInfo& info, void* owner, const std::string& where) {
        for (const FieldInfo& f : info.fields)
            if (f.address) Field(f, f.address(owner), where + "." + f.name);
    }

  private:
    void Field(const FieldInfo& f, void* field, const std::string& at) {
        bool empty = false;
        const char* wanted = "";
        switch (f.kind) {
            case FieldKind::ObjectRef:
                empty = !static_cast<const Ref<GameObject>*>(field)->get();
                wanted = "an object";
                break;
            case FieldKind::ComponentRef:
                // Triggers are examined for any held component, even when the field is not marked
                // needed.
                if (Component* held = f.readComponent(field))
                    Triggers(f, *held, at);
                else
                    empty = true;
                wanted = "a component";
                break;
            case FieldKind::Asset:
                // No `wanted` text is set, because the message below names the asset kind instead.
                empty = f.assetName(field).empty();
                break;
            case FieldKind::Struct:
                // A record is never reported as empty itself; only the fields inside it can be.
                Fields(*f.structType, field, at);
                break;
            case FieldKind::List: {
                const std::size_t n = f.listSize(field);
                empty = n == 0;
                wanted = "at least one entry";
                // Only lists of records are looked into. For a list of links the number of entries
                // counts, not whether each entry is set.
                if (f.element->kind == FieldKind::Struct)
                    for (std::size_t i = 0; i < n; ++i)
                        Fields(*f.element->structType, f.listAt(field, i),
                               at + "[" + std::to_string(i) + "]");
                break;
            }
            default:
                break;
        }
        if (!f.needed || !empty) return;
        const std::string what = f.kind == FieldKind::Asset ? "an asset name (" + f.assetKind + ")" : wanted;
        problems_.push_back(at + ": left empty on " + objectPath_ + ", but the game needs " + what + " here");
    }

    void Triggers(const FieldInfo& f, const Component& held, const std::string& at) {
        // For each trigger the first answer that returns true decides. A trigger that no answer
        // takes up is passed over without a problem.
        for (const std::string& trigger : f.triggers)
            for (const TriggerAnswer& a : TriggerAnswers()) {
                std::string why;
                if (!a.answer(held, trigger, why)) continue;
                if (!why.empty())
                    problems_.push_back(at + ": the game sets trigger \"" + trigger + "\" on the " +
                                        held.TypeName() + " of " + held.gameObject()->Path() + ", but " +
                                        why);
                break;
            }
    }

    std::string objectPath_;
    std::vector<std::string>& problems_;
};

/// Runs the needed-reference check on every component the build made. `file` goes in front of
/// the paths that start in a template or part, so each line still names the scene.
void RunNeededChecks(Build& b, const std::vector<std::pair<const Component*, std::string>>& built,
                     const std::string& file) {
    for (const auto& [c, where] : built) {
        // A behaviour switched off in the file is a stand-in whose game code does not run.
        if (auto* behaviour = dynamic_cast<const Behaviour*>(c); behaviour && !behaviour->enabled()) continue;
        const ComponentType* type = ComponentRegistry::Find(c->TypeName());
        if (!type || !type->info) continue;
        std::vector<std::string> found;
        // The cast is needed because Fields takes a plain void pointer; NeededCheck writes nothing
        // through it.
        NeededCheck(c->gameObject()->Path(), found).Fields(*type->info, const_cast<Component*>(c), where);
        // rfind from position 0 is a prefix test. For scenes/Farm.json, a line from a part becomes
        // "scenes/Farm.json: scenes/parts/Yard.json: objects[0]...", while lines about the scene's
        // own objects start with the file already and stay as they are.
        for (std::string& f : found)
            b.problems.push_back(f.rfind(file + ":", 0) == 0 ? std::move(f) : file + ": " + f);
    }
}

/// Builds the root objects of a scene file or a scene part into `b`, parts in place.
void BuildRoots(Build& b, const json& doc, const std::string& file, int partDepth) {
    if (!doc.is_object()) {
        b.Problem(file, "the top level must be one object with \"objects\"");
        return;
    }
    // An unknown member is reported but does not end the build, so problems in the objects show up
    // in the same pass.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "name" && it.key() != "objects" && it.key() != "note")
            b.Problem(file + "." + it.key(), "unknown member");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        b.Problem(file + ".objects", "expected a list of objects");
        return;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const json& node = (*objects)[i];
        const std::string where = file + ": objects[" + std::to_string(i) + "]";
        // An entry that is not an object also goes to Node, which reports it.
        auto part = node.is_object() ? node.find("part") : node.end();
        if (!node.is_object() || part == node.end()) {
            b.Node(node, nullptr, where, nullptr);
            continue;
        }
        // A scene part: the root objects of scenes/parts/<name>.json, built here in their order.
        if (!part->is_string() || node.size() != 1) {
            b.Problem(where, "a part entry is {\"part\": \"Name\"} and nothing else");
            continue;
        }
        // Each recursion passes partDepth + 1, so the limit counts parts inside parts and not
        // parts side by side.
        if (partDepth >= kMaxTemplateDepth) {
            b.Problem(where + ".part", "parts nest too deeply (a part that contains itself?)");
            continue;
        }
        const std::string name = part->get<std::string>();
        const std::string partFile = "scenes/parts/" + name + ".json";
        const std::filesystem::path path = AssetPaths::Root() / partFile;
        json partDoc;
        std::string error;
        // With an error_code, is_regular_file does not throw on a file system error; such a path
        // counts as not found.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            b.Problem(where + ".part", "part \"" + name + "\": " + partFile + " not found");
            continue;
        }
        if (!ReadJsonFile(path, partDoc, error)) {
            b.Problem(where + ".part", "part \"" + name + "\": " + partFile + ": " + error);
            continue;
        }
        // Uses the same Build, so the roots of the part land in newRoots between those of the
        // neighbouring entries, and its links are queued with the rest.
        BuildRoots(b, partDoc, partFile, partDepth + 1);
    }
}

/// Builds a scene file's objects (inactive) and resolves their links; problems are collected in `b`.
void BuildSceneObjects(Build& b, const json& doc, const std::string& file) {
    // Links may point to objects later in the file or in another part, so they are connected only
    // after all roots are built.
    BuildRoots(b, doc, file, 0);
    b.ResolveRefs();
}

}  // namespace

// Builds the new scene beside the running one and swaps them only if no problem was found; after a
// failure ReplaceScene is never reached.
bool SceneLoader::LoadNow(Engine& engine, const std::string& name, std::vector<std::string>* problems) {
    const std::string file = "scenes/" + name + ".json";
    Build b{engine};
    std::vector<std::pair<const Component*, std::string>> built;
    b.built = &built;
    json doc;
    std::string error;
    if (!ReadJsonFile(AssetPaths::Scene(name), doc, error)) {
        b.Problem(file, error);
    } else {
        BuildSceneObjects(b, doc, file);
        // Each stage runs only if the earlier ones found nothing, so the checks see complete
        // objects with connected links.
        if (b.problems.empty()) RunSceneChecks(b, name);
        if (b.problems.empty()) RunComponentChecks(b, built);
    }
    if (!b.problems.empty()) {
        b.DiscardAll();
        Log::Error("scene \"" + name + "\" not loaded:");
        for (auto& p : b.problems)
            Log::Error("  " + p);
        // Written only on failure; after a successful load the caller's list keeps its old
        // content.
        if (problems) *problems = b.problems;
        return false;
    }
    auto roots = b.newRoots;
    auto active = b.rootActive;
    // The new objects take their place while inactive. They are switched on afterwards, in root
    // order, so they wake with the new scene already in the engine.
    engine.ReplaceScene(name, roots);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Ref<GameObject> r(roots[i]);
        if (r && active[i]) r->SetActive(true);
    }
    return true;
}

namespace {
/// Builds one copy of a template, inactive; nullptr (with the problems logged) when it is broken.
GameObject* BuildCopy(const Template& tpl, bool& active, std::vector<std::string>* problems) {
    Engine* engine = Engine::Current();
    // This exit logs nothing and leaves `problems` untouched.
    if (!engine) return nullptr;
    // `built` stays null, and no scene, component or needed-reference check runs for a copy. It is
    // refused only for problems met while building it.
    Build b{*engine};
    GameObject* go = b.Node(tpl.data().root, nullptr, tpl.file(), nullptr);
    b.ResolveRefs();
    if (!go || !b.problems.empty()) {
        b.DiscardAll();
        Log::Error("template \"" + tpl.name() + "\" could not be made:");
        for (auto& p : b.problems)
            Log::Error("  " + p);
        if (problems) *problems = b.problems;
        return nullptr;
    }
    // A template has a single root node and `go` is not null here, so rootActive has exactly one
    // entry.
    active = b.rootActive.front();
    return go;
}
}  // namespace

GameObject* SceneLoader::Instantiate(const Template& tpl, Transform* parent,
                                     std::vector<std::string>* problems) {
    bool active = false;
    GameObject* go = BuildCopy(tpl, active, problems);
    if (!go) return nullptr;
    // Attached first and switched on after, so that code woken by SetActive already finds the
    // parent.
    if (parent) go->transform().SetParent(parent, false);
    if (active) go->SetActive(true);
    return go;
}

GameObject* SceneLoader::Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation,
                                     Transform* parent) {
    bool active = false;
    GameObject* go = BuildCopy(tpl, active, nullptr);
    if (!go) return nullptr;
    if (parent) go->transform().SetParent(parent, false);
    // Comes after SetParent, so that attaching cannot shift the requested pose, and before
    // SetActive, so that waking code sees the final place.
    go->transform().SetPositionAndRotation(position, rotation);
    if (active) go->SetActive(true);
    return go;
}

std::vector<std::string> SceneLoader::ValidateFile(const std::filesystem::path& path) {
    std::vector<std::string> problems;
    // The objects are built in an engine of their own and not in a running scene. It is declared
    // before `b`, which keeps a reference to it.
    Engine scratch(EngineOptions{1, true});
    Build b{scratch};
    std::vector<std::pair<const Component*, std::string>> built;
    b.built = &built;
    // Keeps the last two parts of the path: "data/scenes/Farm.json" becomes "scenes/Farm.json".
    // RunNeededChecks compares its lines with this prefix.
    const std::string file = path.parent_path().filename().string() + "/" + path.filename().string();
    json doc;
    std::string error;
    if (!ReadJsonFile(path, doc, error)) {
        problems.push_back(file + ": " + error);
        return problems;
    }
    // The folder name alone decides how the file is read: a template is one node, anything else is
    // a scene with an "objects" list.
    const bool isTemplate = path.parent_path().filename() == "templates";
    if (isTemplate) {
        if (!doc.is_object()) {
            problems.push_back(file + ": the top level must be one object");
            return problems;
        }
        b.Node(doc, nullptr, file, nullptr);
        b.ResolveRefs();
    } else {
        BuildSceneObjects(b, doc, file);
        if (b.problems.empty()) RunSceneChecks(b, path.stem().string());
    }
    if (b.problems.empty()) {
        // What this finds does not hold back the needed-reference check below, so one report can
        // contain both kinds of problem.
        RunComponentChecks(b, built);
        // A template alone may leave links for the scenes that use it to set: only whole scenes
        // are held to what the game needs.
        if (!isTemplate) RunNeededChecks(b, built, file);
    }
    // Must come after the checks, which reach the components through `built`.
    b.DiscardAll();
    return b.problems;
}

namespace {
std::vector<std::vector<std::string> (*)()>& Checkers() {
    static std::vector<std::vector<std::string> (*)()> checkers;
    return checkers;
}
}  // namespace

// Adding the same type and key again changes nothing, and the first `run` is kept. Different keys
// allow several checks for one type.
void SceneLoader::AddCheck(std::type_index type, void (*key)(),
                           std::function<void(const Component&, std::vector<std::string>&)> run) {
    auto& checks = ComponentChecks();
    for (const ComponentCheck& c : checks)
        if (c.type == type && c.key == key) return;
    checks.push_back({type, key, std::move(run)});
}

void SceneLoader::AddTriggerAnswer(
    std::type_index type, void (*key)(),
    std::function<bool(const Component&, const std::string&, std::string&)> answer) {
    // Order matters here: answers are asked in the order they were added, and the first that
    // returns true decides.
    auto& answers = TriggerAnswers();
    for (const TriggerAnswer& a : answers)
        if (a.type == type && a.key == key) return;
    answers.push_back({type, key, std::move(answer)});
}

void SceneLoader::AddAssetChecker(std::vector<std::string> (*checker)()) {
    // The function pointer itself is the identity, so a checker added twice runs once.
    auto& list = Checkers();
    if (std::find(list.begin(), list.end(), checker) == list.end()) list.push_back(checker);
}

// Runs the added asset checkers, then validates templates before scenes. An empty result means
// that no problem was found.
std::vector<std::string> SceneLoader::ValidateAll() {
    std::vector<std::string> problems;
    for (auto checker : Checkers()) {
        auto found = checker();
        problems.insert(problems.end(), found.begin(), found.end());
    }
    for (const char* folder : {"templates", "scenes"}) {
        auto dir = AssetPaths::Root() / folder;
        std::error_code ec;
        // A missing folder is skipped and is not reported as a problem.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::filesystem::path> files;
        // directory_iterator does not enter subfolders, so files in scenes/parts are not validated
        // alone; they are covered through the scenes that include them.
        for (auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // Directory order is unspecified, and sorting gives the report a stable order.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            auto found = ValidateFile(f);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    return problems;
}

}  // namespace pb
