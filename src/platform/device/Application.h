#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace pb {

/// The running application as the operating system sees it: window focus and opening links.
class Application {
  public:
    /// Whether the game window has the input focus (true until the window layer says otherwise).
    static bool isFocused();
    /// Set by the window layer (and by the input layer on window focus events). On a change the focus
    /// listeners run; losing focus also lets go of every held key, mouse button and gamepad button and
    /// cancels the touches, so nothing stays stuck down.
    static void SetFocused(bool focused);
    /// Calls `listener(focused)` after every focus change until removed; returns its id (> 0).
    static int AddFocusListener(std::function<void(bool focused)> listener);
    /// Removes a listener by id (unknown ids are ignored). Safe to call from inside a listener.
    static void RemoveFocusListener(int id);

    /// Whether OpenURL would accept the text: it starts with "http://", "https://" or "mailto:" (any case),
    /// has something after the scheme, and contains no spaces or control characters.
    static bool IsOpenableUrl(std::string_view url);
    /// Hands an http, https or mailto link to the desktop's opener (`xdg-open url`, started directly with an
    /// argument vector, never through a shell) and returns at once. Refused links and a failed start are
    /// reported in one log line and give false; the opener's exit is collected later without waiting.
    static bool OpenURL(const std::string& url);
    /// Collects openers that have finished (never waits); a non-zero exit gets one log line. OpenURL and the
    /// input layer's BeginFrame call it.
    static void ReapOpeners();
    /// Runs `program` instead of xdg-open (tests); an empty name restores xdg-open.
    static void SetUrlOpenerForTests(std::string program);
    /// Number of started openers not yet collected.
    static int pendingOpeners();
};

}  // namespace pb
