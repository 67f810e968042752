/*
 * Opens an SDL window with a GL context, then passes its events on to the input module,
 * Application and Screen. Open tries desktop GL and OpenGL ES in turn, and Close undoes what Open
 * made; Open also calls Close first and when it fails, so a failed attempt leaves no half-made
 * window. What belongs to one window sits in its State, while the current window and the target
 * frame rate are process-wide and serve the static functions. PollEvents and Present do nothing
 * while the window is closed.
 */
#include "platform/window/Window.h"

#include <epoxy/gl.h>
// epoxy first: SDL's own GL header must never be pulled in.
#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSdlInternal.h"

namespace pb {

namespace {

// `current` doesn't own the window: a successful Open sets it and Close clears it. The target rate
// outlives any window.
struct Globals {
    Window* current = nullptr;
    int targetFps = 60;
};
// Built on first use, so the static functions work before a Window exists.
Globals& G() {
    static Globals g;
    return g;
}

void SetFocus(bool focused) {
    // Application runs the focus listeners on a change only, so hearing this twice (from here
    // and from the input module's own event handling) is harmless.
    Application::SetFocused(focused);
}

/// Keeps the GL driver's own libraries mapped until the process ends, even after the context and
/// the window are gone. The driver keeps a few hundred bytes of its own until exit; mapped, they
/// are reported under the driver's name (and tests/lsan.supp can leave them out) instead of an
/// anonymous unloaded module.
void PinDriverLibraries() {
    // A nonzero result from the callback would end the walk early, so it returns 0 for each
    // library, matching or not.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            for (const char* driver : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libgallium"})
                if (std::strstr(name, driver)) {
                    // Takes one more reference that is never dropped; NODELETE keeps it mapped.
                    (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    // One match is enough; a second would only take another reference to the same
                    // library.
                    break;
                }
            return 0;
        },
        nullptr);
}

}  // namespace

// Once Open returns, `window` and `context` are either both set or both null.
struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // True only when Open started video itself, so Close leaves alone a subsystem that was already
    // running.
    bool ownsVideo = false;
    bool quit = false;
    bool fullscreen = false;
    bool vsync = false;
    bool gles = false;
    int width = 0, height = 0;
    std::function<void()> debugKey;

    // Sizes are in drawable pixels, which can exceed the window's own units: 1280x720 on a display
    // of density 2 gives 2560x1440. The window size stands in when no drawable size is reported.
    void UpdateSize() {
        SDL_GL_GetDrawableSize(window, &width, &height);
        if (width <= 0 || height <= 0) SDL_GetWindowSize(window, &width, &height);
        Screen::SetSize(width, height);
    }
};

Window::Window() : s_(std::make_unique<State>()) {}

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options, std::string& error) {
    Close();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start video: ") + SDL_GetError();
            return false;
        }
        s_->ownsVideo = true;
        // Game controllers are welcome but not needed.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Info(std::string("window: no game controller support: ") + SDL_GetError());
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    const char* want = std::getenv("PB_GL");
    const bool esFirst = want && std::string(want) == "es";
    // The second round runs only if the first made no context. Without PB_GL=es, attempt 0 gives
    // (true == false), so core, and attempt 1 gives (false == false), so ES; with it the order
    // swaps.
    for (int attempt = 0; attempt < 2 && !s_->context; ++attempt) {
        const bool es = (attempt == 0) == esFirst;
        // SDL keeps attributes between windows, so the previous attempt's profile and version are
        // dropped first.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        s_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width > 0 ? options.width : 1280,
                                      options.height > 0 ? options.height : 720, flags);
        if (!s_->window) {
            // When both attempts fail, the caller gets the second one's message.
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        s_->context = SDL_GL_CreateContext(s_->window);
        if (!s_->context) {
            error = std::string("cannot make an ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                    " context: " + SDL_GetError();
            // The attributes are applied when a window is created, so the next attempt needs a new
            // window.
            SDL_DestroyWindow(s_->window);
            s_->window = nullptr;
            continue;
        }
        s_->gles = es;
    }
    if (!s_->context) {
        // Shuts video down again if this call started it.
        Close();
        return false;
    }
    // A failed first attempt may have left its message here although the second succeeded.
    error.clear();
    SDL_GL_MakeCurrent(s_->window, s_->context);
    // Has to follow context creation, since only libraries already loaded can be pinned.
    PinDriverLibraries();
    // Records what was obtained, not what was asked for: a driver may refuse the swap interval.
    // The call acts on the current context, hence after MakeCurrent.
    s_->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    s_->fullscreen = options.fullscreen;
    s_->quit = false;
    // Comes before the log line, which prints the size.
    s_->UpdateSize();
    G().current = this;
    Log::Info("window: " + std::to_string(s_->width) + "x" + std::to_string(s_->height) + ", " +
              rendererName() + (s_->gles ? " (OpenGL ES)" : "") + (s_->vsync ? ", vsync" : ""));
    return true;
}

void Window::Close() {
    // Closing a window that isn't the current one must not unregister the one that is.
    if (G().current == this) G().current = nullptr;
    // The context goes before its window, and is released from the thread before it is deleted.
    if (s_->context) {
        SDL_GL_MakeCurrent(s_->window, nullptr);
        SDL_GL_DeleteContext(s_->context);
        s_->context = nullptr;
    }
    if (s_->window) {
        SDL_DestroyWindow(s_->window);
        s_->window = nullptr;
    }
    if (s_->ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
        // With the flag and both pointers reset, a second Close, such as the destructor's, does
        // nothing.
        s_->ownsVideo = false;
    }
}

bool Window::isOpen() const {
    return s_->window != nullptr;
}

void Window::PollEvents(bool interactive) {
    if (!s_->window) return;
    // The new input frame must begin before the first event is handed over, so that this poll's
    // events count towards it.
    if (interactive) InputSdl::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s_->quit = true;
                break;
            case SDL_WINDOWEVENT:
                // One resize can send more than one of these; UpdateSize simply reads the size
                // again each time.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)  // another pixel density
                    s_->UpdateSize();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && interactive)
                    SetFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && interactive)
                    SetFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    s_->quit = true;
                break;
            case SDL_KEYDOWN:
                // A held F11 would otherwise flip fullscreen over and over. The break leaves only
                // the switch, so repeats still reach the input module below.
                if (!interactive || e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) SetFullscreen(!s_->fullscreen);
                if (e.key.keysym.sym == SDLK_F3 && s_->debugKey) s_->debugKey();
                break;
            default:
                break;
        }
        // Gets the events handled above as well, F11 and F3 included.
        if (interactive) InputSdl::Handle(e);
    }
}

bool Window::quitRequested() const {
    // Stays true until the next successful Open resets it.
    return s_->quit;
}

void Window::RequestQuit() {
    s_->quit = true;
}

void Window::Present() {
    if (s_->window) SDL_GL_SwapWindow(s_->window);
}

void Window::SetFullscreen(bool on) {
    if (!s_->window || on == s_->fullscreen) return;
    // On failure the flag keeps its old value, so the next F11 tries the same change again.
    if (SDL_SetWindowFullscreen(s_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    s_->fullscreen = on;
    // Updates Screen at once instead of waiting for the resize event.
    s_->UpdateSize();
}

bool Window::isFullscreen() const {
    return s_->fullscreen;
}
int Window::width() const {
    return s_->width;
}
int Window::height() const {
    return s_->height;
}
bool Window::vsyncActive() const {
    return s_->vsync;
}
bool Window::gles() const {
    return s_->gles;
}

std::string Window::rendererName() const {
    if (!s_->context) return "";
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, which must not reach the std::string constructor.
    return name ? name : "";
}

void Window::SetDebugKeyHandler(std::function<void()> handler) {
    // Replaces the previous handler; an empty one turns F3 off, as PollEvents tests it before
    // calling.
    s_->debugKey = std::move(handler);
}

Window* Window::Current() {
    return G().current;
}

bool Window::hasFocus() {
    // Without a window nothing could report focus, so headless runs count as focused.
    return G().current ? Application::isFocused() : true;
}

void Window::SetTargetFrameRate(int fps) {
    // Negative rates become 0, meaning unlimited: -5 is stored as 0.
    G().targetFps = fps < 0 ? 0 : fps;
}

int Window::targetFrameRate() {
    return G().targetFps;
}

}  // namespace pb
