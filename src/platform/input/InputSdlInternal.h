#pragma once

// Platform-internal: only .cpp files under src/platform include this header (it pulls in SDL).

#include <SDL2/SDL.h>

namespace pb {

/// Feeds SDL events into Input, Bindings and Device. The window loop calls BeginFrame() once per frame before
/// polling, then Handle() for every polled event, in order.
class InputSdl {
  public:
    /// Starts a new input frame: clears this frame's "down"/"up" edges, relative motion and scroll, ages
    /// touches (Began/Moved → Stationary, Ended/Canceled removed), and opens any game controllers already
    /// attached.
    static void BeginFrame();
    /// Maps one SDL event (mouse, keyboard, finger, game controller, window focus) onto the input state.
    static void Handle(const SDL_Event& event);
};

}  // namespace pb
