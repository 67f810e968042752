#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/render/MaterialAccess.h"
#include "platform/core/Ref.h"

namespace pb {

class Component;
class GameObject;
struct FieldInfo;

/// The tracks of one clip resolved onto the objects below one animator: which transform,
/// object, material or float field each track writes. Made when a state is entered, so objects
/// added or renamed later are found the next time the state starts.
class ClipBinding {
  public:
    /// Resolves every track of `clip` (may be nullptr: binds nothing) below `root`. A track whose
    /// target is missing adds one line to `missing` and is skipped while the binding lives.
    void Bind(const AnimationClip* clip, GameObject& root, std::vector<std::string>& missing);
    /// The clip bound (nullptr when none).
    const AnimationClip* clip() const { return clip_; }
    /// Writes `value` of the clip's track `track` to its target. Unchanged values are not written
    /// again (so transforms and materials are not marked changed every frame); a target destroyed
    /// since Bind is skipped.
    void Apply(std::size_t track, const std::array<float, 4>& value) const;

  private:
    struct Target {
        Ref<GameObject> object;
        Ref<Component> component;          ///< material and float tracks
        const FieldInfo* field = nullptr;  ///< float tracks
        MaterialAccess::Getter material = nullptr;
        bool bound = false;
    };
    const AnimationClip* clip_ = nullptr;
    std::vector<Target> targets_;
};

}  // namespace pb
