#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pb {

class GameObject;

/// What a scene check may look at: the scene being loaded, before any of its objects wakes.
class SceneCheckContext {
public:
    SceneCheckContext(std::string sceneName, const std::vector<GameObject*>& roots)
        : sceneName_(std::move(sceneName)), roots_(roots) {}
    const std::string& sceneName() const { return sceneName_; }
    /// Every object of the new scene with this tag, active or not, in hierarchy order.
    std::vector<GameObject*> Tagged(std::string_view tag) const;

private:
    std::string sceneName_;
    const std::vector<GameObject*>& roots_;
};

/// A component that can tell, at load time, whether the scene holds what it needs (tagged
/// objects, point groups). Problems fail the load like a broken file does, with the scene and
/// what is missing named; --validate-assets runs the same checks.
class SceneCheck {
public:
    virtual ~SceneCheck() = default;
    virtual void CheckScene(const SceneCheckContext& scene, std::vector<std::string>& problems) const = 0;
};

}  // namespace pb
