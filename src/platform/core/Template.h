#pragma once
#include <memory>
#include <string>

namespace pb {

/// A template: an object tree described in assets/templates/<name>.json, from which scenes
/// and the game make objects. Parsed once and shared; immutable.
class Template {
  public:
    static constexpr const char* kAssetKind = "Template";
    /// Loads assets/templates/<name>.json; nullptr with `error` when missing or not valid JSON.
    static std::shared_ptr<const Template> LoadAsset(const std::string& name, std::string& error);

    const std::string& name() const { return name_; }
    /// The file it came from.
    const std::string& file() const { return file_; }
    /// The tag its root object carries ("Untagged" when none is set).
    const std::string& rootTag() const { return rootTag_; }

    struct Data;  ///< the parsed tree (engine-internal)
    const Data& data() const { return *data_; }

  private:
    std::string name_;
    std::string file_;
    std::string rootTag_ = "Untagged";
    std::shared_ptr<Data> data_;
};

}  // namespace pb
