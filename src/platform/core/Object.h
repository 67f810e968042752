#pragma once
#include "platform/core/ObjectId.h"

namespace pb {

/// Base of everything the engine's object table tracks: game objects and components.
/// Objects are owned by the engine; game code holds them through Ref<T>, which reads as
/// empty once the object has been destroyed. Destruction is deferred to the end of the frame.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// This object's id in the engine's table.
    ObjectId id() const { return id_; }
    /// True once Destroy has been asked for (the object still exists until the frame ends).
    bool IsDestroying() const { return destroying_; }

  private:
    friend class Engine;
    ObjectId id_;
    bool destroying_ = false;
};

}  // namespace pb
