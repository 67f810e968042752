#include "platform/core/Template.h"

#include <fstream>
#include <sstream>

#include "platform/core/AssetPaths.h"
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
    return t;
}

}  // namespace pb
