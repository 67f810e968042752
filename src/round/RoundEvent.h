#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace pb {

/// One thing that happens in a round, told to whoever listens. The owner of the fact raises it;
/// listeners change their own state in their handler, so no class writes another's fields.
///
/// Listeners are tied to an owner object: a handler whose owner has been destroyed is skipped and
/// dropped. Handlers run synchronously inside Raise, in the order they were added; a handler may
/// add listeners (they hear the next raise, not this one). Game thread only.
template <class... Args>
class RoundEvent {
  public:
    /// Calls `handler` at every raise while `owner` lives (for the rest of the scene).
    void Listen(Object& owner, std::function<void(Args...)> handler) {
        listeners_.push_back({Ref<Object>(&owner), std::move(handler)});
    }

    /// Tells every living listener, in order.
    void Raise(Args... args) {
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (!listeners_[i].owner) continue;
            auto handler = listeners_[i].handler;  // a handler may add listeners: keep a copy
            handler(args...);
        }
        std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    }

    /// Forgets every listener (the scene is gone).
    void Clear() { listeners_.clear(); }
    /// Listeners whose owner still lives.
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const Listener& l : listeners_)
            if (l.owner) ++n;
        return n;
    }

  private:
    struct Listener {
        Ref<Object> owner;
        std::function<void(Args...)> handler;
    };
    std::vector<Listener> listeners_;
};

}  // namespace pb
