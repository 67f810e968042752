#pragma once
#include "platform/math/Rect.h"

namespace pb {

/// The screen (window back buffer) in pixels, with y down from the top-left corner as the UI
/// and pointer events use it. The window build sets it when the window is made or resized; in
/// headless mode it stays 1280 × 720 unless a test sets it.
class Screen {
  public:
    static int width();
    static int height();
    /// The part of the screen not covered by notches or rounded corners (pixels, y down).
    static Rect safeArea();
    static float dpi();
    /// "Portrait" or "LandscapeLeft" …; the desktop window is "LandscapeLeft".
    static const char* orientation();
    /// Sets the size; the safe area becomes the whole screen unless set after this.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
};

}  // namespace pb
