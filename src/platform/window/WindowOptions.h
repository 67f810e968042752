#pragma once
#include <string>

namespace pb {

/// How the game window is opened.
struct WindowOptions {
    std::string title = "Plumeblast";  ///< the window's caption
    int width = 1280;                  ///< pixels (the window's client area)
    int height = 720;                  ///< pixels
    bool resizable = true;
    bool fullscreen = false;  ///< desktop-sized borderless fullscreen
    bool vsync = true;        ///< wait for the display's refresh when presenting
    bool hidden = false;      ///< never shown (tests, benchmarks)
};

}  // namespace pb
