/*
 * Stores local position, rotation and scale as the source of truth and derives the world matrix
 * and world rotation from them lazily. A change marks the transform and its whole subtree dirty;
 * the next world read recomputes what is dirty, going up through the parents first. World-space
 * setters convert their input into the parent's frame and then go through the local setters, so
 * there is one path for invalidation. Hierarchy edits keep a child's parent_ and the parent's
 * children_ list in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace pb {

namespace {
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    // A zero scale has no inverse, so that axis yields 0 instead of an infinity or NaN that would
    // spread into the local values.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

void Transform::MarkDirty() {
    // Moves on each call, even when nothing reads the matrix in between: three setter calls before
    // one read add three.
    ++changeCount_;
    if (dirty_) {
        // Children of a dirty transform are dirty already, but their change counters still move.
        for (Transform* c : children_)
            c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalizing here keeps rounding errors from building up over many small turns, since the
    // Rotate calls and SetRotation all end in this setter.
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

// The reference points at the cache, so its contents change when a later read recomputes it; copy
// the matrix to keep an old pose.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            // The line above has already refreshed the parent, so this reads its cached rotation.
            // Rotation is tracked beside the matrix because the matrix has scale mixed in.
            worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    return localToWorldMatrix().MultiplyPoint3x4(Vector3::zero);
}

Quaternion Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

// Multiplies the scales axis by axis up the chain and ignores rotation: a parent of (2,1,1) and a
// child of (3,3,3) give (6,3,3) however the child is turned. With uneven scales and turned
// children this is only an approximation.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local one is the parent's inverse multiplied on the
    // left; swapping the factors would turn about the wrong axes.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const Vector3& dir) {
    SetRotation(Quaternion::LookRotation(dir, Vector3::up));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return localToWorldMatrix().MultiplyPoint3x4(local);
}

// Undoes the mapping one level at a time, outermost ancestor first, and within a level in the
// reverse order of TRS: position, rotation, scale. With position (1,0,0), no rotation and scale 2,
// world (5,0,0) becomes (5-1)/2 = 2 on x.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    return localToWorldMatrix().MultiplyVector(local);
}

void Transform::Translate(const Vector3& delta, Space space) {
    // TransformDirection turns the delta but does not scale it, so a Self move of length 1 covers
    // one world unit even on an object scaled by 2.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // The same turn is applied to the offset from the point and to the rotation, so the object
    // keeps the same side towards the point. Half a turn about the up axis through the origin
    // takes (3,0,0) to (-3,0,0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target less than about a millionth of a unit away gives no usable direction, so the
    // rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Only unlinks; the cached world values stay as they were, so the caller must call MarkDirty once
// the links are final, as SetParent does.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // A transform can never become its own ancestor.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // World values must be read before the links change, because they are derived through the old
    // parent.
    if (keepWorld) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // The fields are written directly, not through the setters, so that the subtree is marked
        // and its change counters move once for the whole operation.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent_ ? (Quaternion::Inverse(parent_->rotation()) * worldRot).normalized() : worldRot;
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }
    MarkDirty();
    // Comes last so that the owner sees the new parent and the final local values.
    owner_.OnParentChanged();
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removing first makes the index count only the other children: in A, B, C, moving A to 1
    // gives B, A, C. The clamp then uses the shortened list, which is why SetAsLastSibling can
    // pass the full child count.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// Walks the path one name at a time from this transform. Empty parts and "." are skipped, so a
// leading slash does not mean the root, and an empty path returns this transform; ".." climbs and
// fails above a root.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!at->parent_) return nullptr;
            at = at->parent_;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name == part) {
                // The first match in sibling order wins and there is no backtracking: if two
                // children share a name, the second one's subtree is not searched.
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// The walk starts at this transform itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace pb
