#pragma once
#include <map>
#include <memory>
#include <string>

namespace pb {

/// Shared, immutable assets (templates, models, clips, controllers…) by name. Each asset type
/// T provides `static std::shared_ptr<const T> LoadAsset(const std::string& name, std::string& error)`.
/// Loaded assets stay cached for the whole run.
class Assets {
  public:
    template <class T>
    static std::shared_ptr<const T> Get(const std::string& name, std::string* error = nullptr) {
        auto& cache = Cache<T>();
        if (auto it = cache.find(name); it != cache.end()) return it->second;
        std::string err;
        std::shared_ptr<const T> made = T::LoadAsset(name, err);
        if (!made) {
            if (error) *error = err.empty() ? "asset \"" + name + "\" not found" : err;
            return nullptr;
        }
        cache.emplace(name, made);
        return made;
    }
    /// Forgets every cached asset of type T (tests that rewrite asset files).
    template <class T>
    static void Forget() {
        Cache<T>().clear();
    }

  private:
    template <class T>
    static std::map<std::string, std::shared_ptr<const T>>& Cache() {
        static std::map<std::string, std::shared_ptr<const T>> cache;
        return cache;
    }
};

/// A field that names an asset of type T; the loader resolves the name when the scene is built.
template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<const T> asset;

    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return static_cast<bool>(asset); }
    /// Resolves `n` now; false (and empty) when there is no such asset.
    bool Set(const std::string& n, std::string* error = nullptr) {
        name = n;
        asset = n.empty() ? nullptr : Assets::Get<T>(n, error);
        return n.empty() || asset;
    }
};

}  // namespace pb
