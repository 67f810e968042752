/*
 * Hands a behaviour's sequences to the current Engine and finds them again by handle id. Invoke
 * and InvokeRepeating take the same path: they wrap the function in a coroutine, start it as a
 * sequence and keep its handle in invokes_. That list is how CancelInvoke stops just those calls
 * and how StopAllSequences passes them over.
 */
#include "platform/core/Behaviour.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pb {

Behaviour::~Behaviour() {
    Engine* e = Engine::Current();
    if (!e) return;
    // Walks a copy, because stopping a sequence may change sequences_ during the loop.
    auto running = sequences_;
    for (SequenceState* s : running)
        e->StopSequence(s);
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Refresh();
}

bool Behaviour::isActiveAndEnabled() const {
    return isLive();
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    Engine* e = Engine::Current();
    if (!e) return {};
    return e->StartSequence(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) {
    if (!handle) return;
    for (SequenceState* s : sequences_)
        if (s->id == handle.id) {
            Engine::Current()->StopSequence(s);
            return;
        }
}

void Behaviour::StopAllSequences() {
    if (sequences_.empty()) return;
    auto running = sequences_;
    for (SequenceState* s : running) {
        bool isInvoke =
            std::any_of(invokes_.begin(), invokes_.end(), [&](SequenceHandle h) { return h.id == s->id; });
        if (!isInvoke) Engine::Current()->StopSequence(s);
    }
}

int Behaviour::runningSequences() const {
    return static_cast<int>(sequences_.size());
}

Sequence Behaviour::InvokeOnce(std::function<void()> fn, float delay) {
    co_await Wait(delay);
    fn();
}

Sequence Behaviour::InvokeLoop(std::function<void()> fn, float delay, float period) {
    Engine& engine = *Engine::Current();
    double next = engine.clock().time + delay;  // calls are due on this grid, whatever the frame rate
    co_await Wait(delay);
    while (true) {
        // Handled apart because the catch-up loop below would never end if `next` did not advance.
        if (period <= 0) {
            fn();
            co_await NextFrame();
            continue;
        }
        // Catch up every period that has elapsed by now, then wait for the next one.
        while (engine.clock().time + 1e-9 >= next) {
            fn();
            next += period;
        }
        co_await Wait(static_cast<float>(next - engine.clock().time));
    }
}

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    SequenceHandle h = StartSequence(InvokeOnce(std::move(fn), delay));
    if (h) invokes_.push_back(h);
}

void Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    SequenceHandle h = StartSequence(InvokeLoop(std::move(fn), delay, period));
    if (h) invokes_.push_back(h);
}

void Behaviour::CancelInvoke() {
    auto handles = std::move(invokes_);
    invokes_.clear();
    for (SequenceHandle h : handles)
        StopSequence(h);
}

}  // namespace pb
