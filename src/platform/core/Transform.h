#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace pb {

class GameObject;

/// Which frame a turn or move is measured in.
enum class Space { Self, World };

/// Position, rotation and scale of one game object, and its place in the hierarchy.
/// Owned by its GameObject and lives exactly as long. Local values are relative to the parent;
/// world values are derived on demand and cached until this transform or an ancestor changes.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    /// Local values (relative to the parent).
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    /// Local rotation as Euler angles (degrees, each 0..360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    /// World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    /// World-space axes of this object.
    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    /// Turns the object so its forward axis points along `dir` (world).
    void SetForward(const Vector3& dir);

    /// Point and direction conversions between this object's local frame and the world.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    Vector3 TransformVector(const Vector3& local) const;

    /// Moves by `delta`, measured in this object's own axes (Self) or the world's.
    void Translate(const Vector3& delta, Space space = Space::Self);
    /// Turns by Euler angles. Self: about the object's own axes (multiplies on the right);
    /// World: about the world axes (multiplies on the left).
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    /// Turns about a world axis through a world point.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Turns so that forward points at `target`, with `worldUp` as the up hint.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);

    /// Hierarchy. Children are kept in order; SetParent appends to the new parent's children.
    /// keepWorld keeps the world position/rotation/scale; otherwise the local values stay.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The i-th child (0-based); nullptr when out of range.
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Finds a descendant by a slash-separated path of names ("Hud/WaveText"), active or not.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    /// Matrices of the local → world mapping and back.
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    /// Counts every change to this transform's world placement (its own or an ancestor's);
    /// systems that mirror transforms (physics, rendering) compare it to skip unchanged ones.
    unsigned changeCount() const { return changeCount_; }

  private:
    friend class Engine;
    void MarkDirty();
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
    unsigned changeCount_ = 0;
};

}  // namespace pb
