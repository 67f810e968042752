/*
 * Connects co_await to the engine's scheduler. Each awaitable writes into the sequence's
 * SequenceState what it waits for and then suspends; resuming happens elsewhere, from that record.
 * A Sequence owns its coroutine frame until it is released or moved from.
 */
#include "platform/core/Sequence.h"

#include <exception>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pb {

namespace {
SequenceState& StateOf(Sequence::Handle h) {
    return *h.promise().state;
}

// Needs a current engine and a promise whose state is already set, as both are dereferenced
// unchecked.
void Suspend(Sequence::Handle h, SequenceWait wait, double until) {
    SequenceState& s = StateOf(h);
    Engine& e = *Engine::Current();
    s.wait = wait;
    s.until = until;
    s.suspendedFrame = e.clock().frameCount;
}
}  // namespace

// Returning normally takes the coroutine to its final suspend point, so an error ends this
// sequence without reaching the code that resumed it.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("a timed sequence stopped on an error: ") + ex.what());
    } catch (...) {
        Log::Error("a timed sequence stopped on an unknown error");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

bool Sequence::await_suspend(Handle parent) {
    SequenceState& ps = StateOf(parent);
    Behaviour* owner = ps.owner;
    // The child's first step runs inside this call, so it may already be over when the call
    // returns.
    SequenceHandle child = owner->StartSequence(std::move(*this));
    if (!child) return false;
    SequenceState* cs = Engine::Current()->FindSequence(child.id);
    // Returning false resumes the parent at once; suspending it here would leave it waiting for a
    // child that has already ended.
    if (!cs || cs->finished) return false;
    Suspend(parent, SequenceWait::Child, 0);
    ps.child = child.id;
    return true;
}

void Wait::await_suspend(Sequence::Handle h) const {
    Suspend(h, SequenceWait::Scaled, Engine::Current()->clock().time + seconds);
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
    Suspend(h, SequenceWait::Realtime, Engine::Current()->clock().unscaledTime + seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    Suspend(h, SequenceWait::NextFrame, 0);
}

void WaitUntil::await_suspend(Sequence::Handle h) {
    Suspend(h, SequenceWait::Until, 0);
    StateOf(h).predicate = std::move(predicate);
}

}  // namespace pb
