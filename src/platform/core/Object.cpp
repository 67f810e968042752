/*
 * Enters each object in the current engine's table and removes it on destruction; with no engine,
 * both are skipped and lookups give nullptr.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace pb {

Object::Object() {
    if (Engine* e = Engine::Current()) e->Register(this);
}

Object::~Object() {
    if (Engine* e = Engine::Current()) e->Unregister(this);
}

Object* LookupObject(ObjectId id) {
    if (id.empty()) return nullptr;
    Engine* e = Engine::Current();
    return e ? e->Lookup(id) : nullptr;
}

}  // namespace pb
