#pragma once
#include <type_traits>

#include "platform/core/Object.h"

namespace pb {

/// Looks up a live object by id; nullptr when the id is empty or the object is gone.
Object* LookupObject(ObjectId id);

/// A checked handle to an engine object of type T. Copyable and cheap; every use checks
/// that the object still lives, so a handle to a destroyed object reads as empty (nullptr).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or nullptr if it never existed or has been destroyed.
    T* get() const { return static_cast<T*>(LookupObject(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

  private:
    ObjectId id_;
};

}  // namespace pb
