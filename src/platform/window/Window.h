#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/window/WindowOptions.h"

namespace pb {

/// The game window and its OpenGL context: OpenGL 3.3 core where available, else OpenGL ES
/// 3.0 (PB_GL=es asks for ES first). With SDL_VIDEODRIVER=offscreen it renders without any
/// display server (tests, CI). One window at a time; it keeps Screen's size up to date, toggles
/// fullscreen on F11 and reports focus changes (the game pauses on losing focus).
/// The GL context is current from Open() until Close() / destruction.
class Window {
  public:
    /// A closed window (nothing made until Open).
    Window();
    /// Closes it.
    ~Window();
    /// Not copyable: it owns the window and context.
    Window(const Window&) = delete;
    /// Not copyable.
    Window& operator=(const Window&) = delete;

    /// Opens the window and its GL context (starting the video subsystem if needed) and sets
    /// Screen's size. False with `error` when no window or context can be made.
    bool Open(const WindowOptions& options, std::string& error);
    /// Destroys the context and window (and stops video if Open started it).
    void Close();
    /// Whether it is open.
    bool isOpen() const;

    /// Handles every pending event: resizes, quit, and when `interactive` also focus, F11
    /// (fullscreen), F3 (the debug hook), and the input module gets a new frame and every event.
    /// Scripted runs pass false, so nothing outside the script changes what the game sees.
    void PollEvents(bool interactive = true);
    /// The window was closed (or RequestQuit was called).
    bool quitRequested() const;
    /// Asks the loop to end (quitRequested() turns true).
    void RequestQuit();
    /// Shows the back buffer (waits for the display's refresh when vsync is on).
    void Present();

    /// Desktop-sized borderless fullscreen on or off (F11 toggles it).
    void SetFullscreen(bool on);
    /// Whether it is fullscreen.
    bool isFullscreen() const;
    /// Drawable size in pixels.
    int width() const;
    /// Drawable height in pixels.
    int height() const;
    /// Whether presenting waits for the display (vsync could be switched on).
    bool vsyncActive() const;
    /// Whether the context is OpenGL ES.
    bool gles() const;
    /// What the GL driver calls itself ("llvmpipe (LLVM 15…)", …).
    std::string rendererName() const;
    /// Called when F3 is pressed (the renderer's debug overlay).
    void SetDebugKeyHandler(std::function<void()> handler);

    /// The open window; nullptr when none (headless runs).
    static Window* Current();
    /// Whether the game window has the keyboard focus; true when there is no window. Focus
    /// changes go to Application::SetFocused, so Application::AddFocusListener hears them (the
    /// pause hook).
    static bool hasFocus();
    /// Frames per second the window loop aims for (0: as fast as presenting allows). Default 60.
    static void SetTargetFrameRate(int fps);
    /// The frame rate aimed for (0: unlimited).
    static int targetFrameRate();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace pb
