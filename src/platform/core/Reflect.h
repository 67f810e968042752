/*
 * Turns a class's list of fields and methods into a TypeInfo table that other code can walk
 * without knowing the C++ type. TypeInfoOf<T> makes the table once and hands it to a Reflect<T>,
 * whose Field, Method and Base calls fill it. Describe picks a field's kind and, for component
 * refs, assets and lists, the lambdas that work on it through void*. For calls by name, FromValue
 * turns each Value into a parameter and ToValue turns the result back. The stored address and
 * invoke lambdas cast the owner straight to T, so callers must pass a pointer to T itself, not to
 * one of its bases.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace pb {

class GameObject;
// A declaration is enough to tell the two kinds of Ref apart, but the dynamic_casts below need the
// full class wherever a template using them is instantiated.
class Component;

template <class T>
class Reflect;

template <class T>
const TypeInfo& TypeInfoOf();

namespace reflect_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class C>
struct IsRef<Ref<C>> : std::true_type {
    using Target = C;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class A>
struct IsAssetRef<AssetRef<A>> : std::true_type {
    using Asset = A;
};

// True when T::Fields accepts a Reflect<T>&. An inherited Fields that takes Reflect<B>& does not
// match, so a derived class needs its own list and can bring in the base's entries with Base<B>().
template <class T>
concept HasMemberFields = requires(Reflect<T>& r) {
    T::Fields(r);
};
// The free form is found by argument-dependent lookup, so it belongs in T's own namespace,
// declared before T is first reflected.
template <class T>
concept HasFreeFields = requires(Reflect<T>& r) {
    Fields(r);
};
template <class T>
concept Reflectable = HasMemberFields<T> || HasFreeFields<T>;

/// Describes a field of C++ type F (everything but its name and owner address).
template <class F>
void Describe(FieldInfo& f) {
    if constexpr (std::is_same_v<F, bool>) {
        f.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<F, int> || std::is_same_v<F, std::int32_t>) {
        f.kind = FieldKind::Int;
    } else if constexpr (std::is_enum_v<F>) {
        // Only the kind is recorded, not the width, so an enum based on std::uint8_t would look
        // like a full int to code holding a void*.
        static_assert(sizeof(F) == sizeof(int), "reflected enums are stored as int");
        f.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<F, float>) {
        f.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<F, double>) {
        f.kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<F, std::string>) {
        f.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<F, Vector2>) {
        f.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<F, Vector3>) {
        f.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<F, Vector4>) {
        f.kind = FieldKind::Vector4;
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        f.kind = FieldKind::Quaternion;
    } else if constexpr (std::is_same_v<F, Color>) {
        f.kind = FieldKind::Color;
    } else if constexpr (IsRef<F>::value) {
        using C = typename IsRef<F>::Target;
        if constexpr (std::is_same_v<C, GameObject>) {
            f.kind = FieldKind::ObjectRef;
        } else {
            f.kind = FieldKind::ComponentRef;
            f.assignComponent = [](void* field, Component* c) {
                // A component of another type, or a null one, fails the cast: the field keeps its
                // old link and the caller gets false.
                C* typed = dynamic_cast<C*>(c);
                if (!typed) return false;
                *static_cast<Ref<C>*>(field) = Ref<C>(typed);
                return true;
            };
            f.readComponent = [](const void* field) -> Component* {
                return static_cast<const Ref<C>*>(field)->get();
            };
        }
    } else if constexpr (IsAssetRef<F>::value) {
        using A = typename IsAssetRef<F>::Asset;
        f.kind = FieldKind::Asset;
        f.assetKind = A::kAssetKind;
        f.assignAsset = [](void* field, const std::string& name, std::string& error) {
            return static_cast<AssetRef<A>*>(field)->Set(name, &error);
        };
        f.assetName = [](const void* field) { return static_cast<const AssetRef<A>*>(field)->name; };
    } else if constexpr (IsVector<F>::value) {
        using E = typename IsVector<F>::Element;
        // listAt hands out the address of an element, and std::vector<bool> packs its flags into
        // bits that have none.
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for lists of flags");
        f.kind = FieldKind::List;
        f.element = std::make_shared<FieldInfo>();
        f.element->name = "[]";
        // Recurses for nested types: std::vector<std::vector<float>> becomes List, whose element
        // is List, whose element is Float. The element's address function stays unset, since
        // elements are reached through listAt.
        Describe<E>(*f.element);
        f.listSize = [](const void* v) { return static_cast<const F*>(v)->size(); };
        f.listResize = [](void* v, std::size_t n) { static_cast<F*>(v)->resize(n); };
        // The index is not checked, so it must be below listSize. A pointer from here may dangle
        // after listResize, which can move the elements.
        f.listAt = [](void* v, std::size_t i) -> void* { return &(*static_cast<F*>(v))[i]; };
    } else if constexpr (Reflectable<F>) {
        f.kind = FieldKind::Struct;
        // Building this table first builds the one for F. The pointer stays valid because
        // TypeInfoOf returns a function-local static.
        f.structType = &TypeInfoOf<F>();
    } else {
        // The condition depends on F, so it fires only when this branch is chosen for a real type;
        // a plain false could be rejected by some compilers even when unused.
        static_assert(sizeof(F) == 0, "this field type cannot be reflected");
    }
}

// Converts one argument to the parameter type A, stripped of reference and const. Where the Value
// holds nothing convertible, the result is a default D (0, false, empty or null) and no error is
// raised.
template <class A>
std::decay_t<A> FromValue(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
        // The cast cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Enums take the resulting
        // number without a check that it names an enumerator.
        if (auto* f = std::get_if<float>(&v)) return static_cast<D>(static_cast<int>(*f));
        if (auto* b = std::get_if<bool>(&v)) return static_cast<D>(*b ? 1 : 0);
        return D{};
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<D>(*f);
        if (auto* d = std::get_if<double>(&v)) return static_cast<D>(*d);
        if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
        return D{};
    } else if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
        return false;
    } else if constexpr (IsRef<D>::value) {
        // Objects travel as ids, not pointers. An empty id, a destroyed object or one of the wrong
        // class each ends as an empty Ref; the pointer branch below gives nullptr in the same
        // cases.
        if (auto* id = std::get_if<ObjectId>(&v))
            return D(dynamic_cast<typename IsRef<D>::Target*>(LookupObject(*id)));
        return D{};
    } else if constexpr (std::is_pointer_v<D>) {
        if (auto* id = std::get_if<ObjectId>(&v)) return dynamic_cast<D>(LookupObject(*id));
        return nullptr;
    } else {
        if (auto* x = std::get_if<D>(&v)) return *x;
        return D{};
    }
}

// Gives the kind listed for a method parameter. Pointers are sorted here because Describe has no
// branch for them: GameObject* is ObjectRef and every other pointer counts as ComponentRef. The
// remaining types go through Describe on a scratch FieldInfo, so a type it refuses stops the
// build.
template <class A>
FieldKind ParamKind() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_cv_t<std::remove_pointer_t<D>>;
        return std::is_same_v<P, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    } else {
        FieldInfo f;
        Describe<D>(f);
        return f.kind;
    }
}

// Packs a method's result. A type outside the two branches, such as a pointer or a Ref, gives a
// default Value, the same as a void method, so the caller cannot tell these apart.
template <class R>
Value ToValue(R&& r) {
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                  std::is_same_v<D, double> || std::is_same_v<D, std::string> || std::is_same_v<D, Vector2> ||
                  std::is_same_v<D, Vector3> || std::is_same_v<D, Quaternion> || std::is_same_v<D, Color>) {
        return Value(std::forward<R>(r));
    } else if constexpr (std::is_enum_v<D>) {
        return Value(static_cast<int>(r));
    } else {
        return Value{};
    }
}

}  // namespace reflect_detail

/// Registers the public fields and callable methods of T, once, next to the class:
///
///     void WaveSpawner::Fields(Reflect<WaveSpawner>& r) {
///         r.Field("runSpeed", &WaveSpawner::runSpeed).Method("WaveCompleted", &WaveSpawner::WaveCompleted);
///     }
///
/// The same list serves the scene loader, the automation console, buttons and animation events.
template <class T>
class Reflect {
  public:
    explicit Reflect(TypeInfo& info) : info_(info) {}

    /// A public field (a member of T or of one of its bases).
    template <class F, class C>
    Reflect& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the reflected class");
        FieldInfo f;
        f.name = name;
        reflect_detail::Describe<F>(f);
        // The void* must go back to T* before C*: when C is a second base of T, the step from T to
        // C shifts the address, and a direct cast to C* would miss it.
        f.address = [member](void* owner) -> void* {
            return &(static_cast<C*>(static_cast<T*>(owner))->*member);
        };
        Replace(std::move(f));
        return *this;
    }

    /// Marks the field just listed as needed: game code that runs in every level uses it, so
    /// --validate-assets reports a scene that leaves it empty (`.Field("source1", …).Needed()`).
    /// Optional links, whose step is skipped when they are missing, stay unmarked.
    Reflect& Needed() {
        // Applies to whichever entry last_ names; the bounds test makes this do nothing when no
        // field has been listed. After Base, that entry is the last field taken from the base.
        if (last_ < info_.fields.size()) info_.fields[last_].needed = true;
        return *this;
    }

    /// Names the animator triggers game code sets on the component the field just listed holds
    /// (`.Field("lvlAnimator", …).Triggers({"LvlPumpTrig"})`): --validate-assets reports a trigger
    /// that no transition of that animator's controller reacts to.
    Reflect& Triggers(std::initializer_list<const char*> names) {
        if (last_ < info_.fields.size())
            for (const char* n : names)
                info_.fields[last_].triggers.emplace_back(n);
        return *this;
    }

    /// A method callable by name. Parameters: bool, int, enums, float, double, std::string,
    /// vectors, Color, GameObject*/component pointers and Refs.
    template <class R, class C, class... A>
    Reflect& Method(const char* name, R (C::*fn)(A...)) {
        // The pattern takes non-const member functions. Since FromValue makes temporaries,
        // parameters must be values or const references; a non-const reference would not bind.
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the reflected class");
        MethodInfo m;
        m.name = name;
        m.params = {reflect_detail::ParamKind<A>()...};
        m.invoke = [fn](void* owner, const std::vector<Value>& args) -> Value {
            return Call(fn, static_cast<C*>(static_cast<T*>(owner)), args, std::index_sequence_for<A...>{});
        };
        ReplaceMethod(std::move(m));
        return *this;
    }

    /// Takes over every field and method that base class B registers (B's Fields runs on T).
    template <class B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& base = TypeInfoOf<B>();
        // Copies B's finished entries, keeping their kinds and marks, and wraps only the functions
        // that take an owner. Each wrapper turns T* into B*, which is what B's own function
        // expects. Names already listed are replaced, so a class that redefines a base entry must
        // list it after Base.
        for (const FieldInfo& bf : base.fields) {
            FieldInfo f = bf;
            auto addr = bf.address;
            f.address = [addr](void* owner) -> void* {
                return addr(static_cast<B*>(static_cast<T*>(owner)));
            };
            Replace(std::move(f));
        }
        for (const MethodInfo& bm : base.methods) {
            MethodInfo m = bm;
            auto inv = bm.invoke;
            m.invoke = [inv](void* owner, const std::vector<Value>& args) {
                return inv(static_cast<B*>(static_cast<T*>(owner)), args);
            };
            ReplaceMethod(std::move(m));
        }
        return *this;
    }

  private:
    template <class R, class C, class... A, std::size_t... I>
    static Value Call(R (C::*fn)(A...), C* self, const std::vector<Value>& args, std::index_sequence<I...>) {
        // A call may bring fewer arguments than parameters: with one argument for (int, float),
        // index 1 is past the end and reads kNone, which FromValue converts. Surplus arguments are
        // ignored.
        auto arg = [&](std::size_t i) -> const Value& {
            static const Value kNone;
            return i < args.size() ? args[i] : kNone;
        };
        if constexpr (std::is_void_v<R>) {
            (self->*fn)(reflect_detail::FromValue<A>(arg(I))...);
            return Value{};
        } else {
            return reflect_detail::ToValue((self->*fn)(reflect_detail::FromValue<A>(arg(I))...));
        }
    }

    void Replace(FieldInfo f) {
        // Leaves last_ on the entry written in both cases. A repeated name stops at its old place,
        // keeping the order but losing the earlier marks; a new name runs to the end, so with 3
        // fields last_ is 3, the index push_back then fills.
        for (last_ = 0; last_ < info_.fields.size(); ++last_)
            if (info_.fields[last_].name == f.name) {
                info_.fields[last_] = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    void ReplaceMethod(MethodInfo m) {
        for (auto& existing : info_.methods)
            if (existing.name == m.name) {
                existing = std::move(m);
                return;
            }
        info_.methods.push_back(std::move(m));
    }

    TypeInfo& info_;
    std::size_t last_ = 0;  ///< the field Needed and Triggers mark: the one listed last
};

/// The reflected shape of T, built on first use from T::Fields or a free Fields(Reflect<T>&).
/// A type with neither has no fields.
template <class T>
const TypeInfo& TypeInfoOf() {
    // Built once, even if several threads ask first. The build must not ask for the same type
    // again, as a struct holding a list of itself would, because re-entering a static's
    // initialiser is undefined.
    static const TypeInfo info = [] {
        TypeInfo made;
        Reflect<T> r(made);
        // The member form wins when both exist.
        if constexpr (reflect_detail::HasMemberFields<T>)
            T::Fields(r);
        else if constexpr (reflect_detail::HasFreeFields<T>)
            Fields(r);
        return made;
    }();
    return info;
}

}  // namespace pb
