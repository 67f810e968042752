#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Sequence.h"

namespace pb {

/// What a suspended sequence waits for.
enum class SequenceWait { None, Scaled, Realtime, NextFrame, Until, Child };

/// The scheduler's record of one running sequence. Owned by the engine's scheduler;
/// the owning behaviour keeps a non-owning pointer until the sequence ends.
struct SequenceState {
    Sequence::Handle handle;
    Behaviour* owner = nullptr;
    std::uint64_t id = 0;
    SequenceWait wait = SequenceWait::None;
    double until = 0;                  ///< game or real time to resume at
    std::uint64_t suspendedFrame = 0;  ///< never resumed in this frame
    std::function<bool()> predicate;
    std::uint64_t child = 0;  ///< id of the child sequence awaited
    bool running = false;
    bool finished = false;  ///< ran to its end or was stopped
};

}  // namespace pb
