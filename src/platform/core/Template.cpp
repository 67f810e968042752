/*
 * Loads a template's JSON and works out its root tag, without building any objects. A missing
 * file, bad JSON or a top level that is not an object fills the error and returns nullptr.
 */
#include "platform/core/Template.h"

#include <fstream>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/AssetRef.h"
#include "platform/core/TemplateData.h"

namespace pb {

std::shared_ptr<const Template> Template::LoadAsset(const std::string& name, std::string& error) {
    auto path = AssetPaths::Template(name);
    std::ifstream in(path);
    if (!in) {
        error = "\"" + name + "\" not found (" + path.string() + ")";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto t = std::make_shared<Template>();
    t->name_ = name;
    t->file_ = "templates/" + name + ".json";
    t->data_ = std::make_shared<Data>();
    try {
        t->data_->root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = t->file_ + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    if (!t->data_->root.is_object()) {
        error = t->file_ + ": the top level must be one object";
        return nullptr;
    }
    // The root's tag, looked through a root that is itself a template copy.
    const nlohmann::json& root = t->data_->root;
    // The root's own string tag wins, even when it also names an inner template.
    if (auto tag = root.find("tag"); tag != root.end() && tag->is_string()) {
        t->rootTag_ = tag->get<std::string>();
    } else if (auto inner = root.find("template"); inner != root.end() && inner->is_string()) {
        // Bounded: templates whose roots name each other in a ring stop here (the loader reports them).
        static int depth = 0;
        // The counter is static because each nested load is a separate call. At 16 the lookup is
        // skipped and the tag stays as it was, which ends a ring such as A naming B and B naming
        // A.
        if (depth < 16) {
            ++depth;
            std::string ignored;
            // A failed inner lookup does not fail this load; its message is dropped and the tag is
            // left unset.
            if (auto base = Assets::Get<Template>(inner->get<std::string>(), &ignored))
                t->rootTag_ = base->rootTag();
            --depth;
        }
    }
    return t;
}

}  // namespace pb
