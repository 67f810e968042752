/*
 * Connects the tracks of a clip to the objects below an animator, then writes sampled values
 * through those connections. Bind does the lookups by path and name once and records a target per
 * track; Apply later needs only the track index and the values. A track that cannot be resolved is
 * reported and left unbound, and Apply passes over it while the others still play. Most writes are
 * preceded by an exact comparison, so an unchanged value does not call the setter again.
 */
#include "platform/anim/ClipBinding.h"

#include <typeinfo>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace pb {

namespace {

/// The reflected shape of `c`: its own registered type's, else that of the name it was found by.
const TypeInfo* InfoOf(const Component& c, const std::string& foundAs) {
    // typeid on a reference gives the object's dynamic type, so a registered subclass is searched
    // for its own fields first.
    if (const ComponentType* t = ComponentRegistry::Find(typeid(c))) return t->info;
    if (const ComponentType* t = ComponentRegistry::Find(foundAs)) return t->info;
    return nullptr;
}

}  // namespace

// Replaces any earlier binding, but appends to `missing` without clearing it. Apply reads the clip
// again through the stored pointer, so the clip must stay alive as long as the binding is used. A
// null clip leaves no targets, and Apply then does nothing.
void ClipBinding::Bind(const AnimationClip* clip, GameObject& root, std::vector<std::string>& missing) {
    clip_ = clip;
    targets_.clear();
    if (!clip) return;
    // One target per track, failed ones included, so that a track's index in the clip is also its
    // index here.
    targets_.resize(clip->tracks().size());
    for (std::size_t i = 0; i < clip->tracks().size(); ++i) {
        const AnimationClip::Track& track = clip->tracks()[i];
        Target& target = targets_[i];
        GameObject* go = &root;
        // An empty path means the animator's own object.
        if (!track.path.empty()) {
            Transform* t = root.transform().Find(track.path);
            go = t ? &t->gameObject() : nullptr;
        }
        // A lambda, so the description is built only for a track that fails.
        auto where = [&] { return "clip \"" + clip->name() + "\" track " + track.Describe(); };
        if (!go) {
            missing.push_back(where() + ": no object at \"" + track.path + "\" below the animator");
            continue;
        }
        target.object = go;
        switch (track.property) {
            case AnimationClip::Property::MaterialColor: {
                target.material = MaterialAccess::Find(track.component);
                if (!target.material) {
                    missing.push_back(where() + ": no material access is registered for \"" +
                                      track.component + "\"");
                    // Inside the switch, continue moves on to the next track and so skips the line
                    // that marks this one as bound.
                    continue;
                }
                Component* c = go->GetComponentByName(track.component);
                if (!c) {
                    missing.push_back(where() + ": " + go->Path() + " has no " + track.component);
                    continue;
                }
                target.component = c;
                break;
            }
            case AnimationClip::Property::ComponentFloat: {
                Component* c = go->GetComponentByName(track.component);
                if (!c) {
                    missing.push_back(where() + ": " + go->Path() + " has no " + track.component);
                    continue;
                }
                const TypeInfo* info = InfoOf(*c, track.component);
                const FieldInfo* field = info ? info->FindField(track.member) : nullptr;
                if (!field) {
                    missing.push_back(where() + ": " + track.component + " has no reflected field \"" +
                                      track.member + "\"");
                    continue;
                }
                // Apply writes through a float pointer without checking again, so a field of
                // another kind has to be refused here.
                if (field->kind != FieldKind::Float) {
                    missing.push_back(where() + ": " + track.component + "." + track.member + " is " +
                                      FieldKindName(field->kind) + ", not float");
                    continue;
                }
                target.component = c;
                target.field = field;
                break;
            }
            // Transform and active tracks need nothing beyond the object found above.
            default:
                break;
        }
        // Reached only when every lookup for the track succeeded.
        target.bound = true;
    }
}

void ClipBinding::Apply(std::size_t track, const std::array<float, 4>& v) const {
    if (!clip_ || track >= targets_.size()) return;
    const Target& target = targets_[track];
    if (!target.bound) return;
    // Asked for on each call rather than kept as a raw pointer; null means there is nothing to
    // write to.
    GameObject* go = target.object.get();
    if (!go) return;
    Transform& tr = go->transform();
    switch (clip_->tracks()[track].property) {
        case AnimationClip::Property::LocalPosition: {
            const Vector3 p{v[0], v[1], v[2]};
            const Vector3& now = tr.localPosition();
            if (now.x != p.x || now.y != p.y || now.z != p.z) tr.SetLocalPosition(p);
            break;
        }
        case AnimationClip::Property::LocalEulerAngles:
        case AnimationClip::Property::LocalRotation: {
            const bool euler = clip_->tracks()[track].property == AnimationClip::Property::LocalEulerAngles;
            // Euler tracks use three of the four values, quaternion tracks all four.
            const Quaternion q =
                euler ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]};
            // The transform keeps the normalised rotation; compare with exactly what it would keep.
            const Quaternion kept = q.normalized();
            const Quaternion& now = tr.localRotation();
            if (now.x != kept.x || now.y != kept.y || now.z != kept.z || now.w != kept.w)
                tr.SetLocalRotation(q);
            break;
        }
        case AnimationClip::Property::LocalScale: {
            const Vector3 s{v[0], v[1], v[2]};
            const Vector3& now = tr.localScale();
            if (now.x != s.x || now.y != s.y || now.z != s.z) tr.SetLocalScale(s);
            break;
        }
        case AnimationClip::Property::Active: {
            // Blended values become a switch at one half: 0.49 turns the object off and 0.5 turns
            // it on.
            const bool on = v[0] >= 0.5f;
            if (go->activeSelf() != on) go->SetActive(on);
            break;
        }
        case AnimationClip::Property::MaterialColor: {
            Component* c = target.component.get();
            // Bind keeps the accessor, not the material, so the component is asked for its current
            // material each time.
            Material* m = c ? target.material(*c) : nullptr;
            if (!m) return;
            const std::string& name = clip_->tracks()[track].member;
            const Color col{v[0], v[1], v[2], v[3]};
            // A colour the material does not have yet is set at once, since there is no present
            // value to compare with.
            if (!m->HasColor(name)) {
                m->SetColor(name, col);
            } else {
                const Color now = m->GetColor(name);
                if (now.r != col.r || now.g != col.g || now.b != col.b || now.a != col.a)
                    m->SetColor(name, col);
            }
            break;
        }
        // Written straight to the field's address, with no comparison and no setter; Bind has
        // already made sure it is a float.
        case AnimationClip::Property::ComponentFloat: {
            Component* c = target.component.get();
            if (!c) return;
            *static_cast<float*>(target.field->address(c)) = v[0];
            break;
        }
    }
}

}  // namespace pb
