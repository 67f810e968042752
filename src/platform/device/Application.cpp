/*
 * Tracks window focus and hands links to a desktop program, keeping its state in one shared
 * record. A focus change updates the flag, releases input if focus was lost, and then runs the
 * listeners. A link is checked, passed to a newly started process and its process id stored;
 * ReapOpeners later collects finished processes without blocking.
 */
#include "platform/device/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

extern char** environ;

namespace pb {

namespace {

struct FocusListener {
    int id;
    std::function<void(bool)> call;
};

struct AppState {
    bool focused = true;
    int nextListenerId = 1;
    std::vector<FocusListener> listeners;
    std::string opener;  // empty: xdg-open
    std::vector<pid_t> children;
};

AppState& A() {
    // Built on first use, so it is ready even if another file's static initializer calls in early.
    static AppState state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only `text` is lowered, so `prefix` must be given in lower case. The cast matters because
    // tolower is undefined for negative char values.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Application::isFocused() {
    return A().focused;
}

void Application::SetFocused(bool focused) {
    if (A().focused == focused) return;
    A().focused = focused;
    // Runs before the listeners, so they already see the input released, and isFocused() already
    // gives the new state.
    if (!focused) InputState::Get().ReleaseAll();
    // Copy: a listener may add or remove listeners.
    const std::vector<FocusListener> listeners = A().listeners;
    for (const FocusListener& l : listeners) {
        // The id is looked up again before each call, so a listener removed by an earlier one is
        // not called. One added during the round waits for the next change.
        const auto& live = A().listeners;
        const bool stillThere =
            std::any_of(live.begin(), live.end(), [&](const FocusListener& x) { return x.id == l.id; });
        if (stillThere && l.call) l.call(focused);
    }
}

int Application::AddFocusListener(std::function<void(bool)> listener) {
    // Ids count up and are not handed out again, so removing with an old id cannot hit a newer
    // listener.
    const int id = A().nextListenerId++;
    A().listeners.push_back({id, std::move(listener)});
    return id;
}

void Application::RemoveFocusListener(int id) {
    auto& live = A().listeners;
    std::erase_if(live, [id](const FocusListener& l) { return l.id == id; });
}

bool Application::IsOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (StartsWithNoCase(url, scheme)) {
            schemeLength = scheme.size();
            break;
        }
    }
    // A bare "mailto:" is 7 characters, the same as its scheme, and is refused; "mailto:a" passes
    // this line. The length is capped at 8192 bytes.
    if (schemeLength == 0 || url.size() == schemeLength || url.size() > 8192) return false;
    for (char c : url) {
        // Through unsigned char, bytes from 0x80 up compare as large and pass, so UTF-8 text is
        // accepted; as negative chars they would be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool Application::OpenURL(const std::string& url) {
    ReapOpeners();
    if (!IsOpenableUrl(url)) {
        // Do not echo arbitrary text into the log verbatim: keep it short and printable.
        std::string shown;
        for (char c : url.substr(0, 80))
            shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
        Log::Warning("OpenURL: refused \"" + shown + "\" (only http, https and mailto links are opened)");
        return false;
    }
    const std::string program = A().opener.empty() ? "xdg-open" : A().opener;
    std::vector<char*> argv;
    // The argument vector needs writable char pointers, hence the copies, which must outlive the
    // spawn call. An accepted link begins with its scheme, so the opener cannot mistake it for an
    // option.
    std::string arg0 = program, arg1 = url;
    argv.push_back(arg0.data());
    argv.push_back(arg1.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH, and returns the error number itself instead of setting errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Warning("OpenURL: cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    // Without the stored id the finished process could not be collected and would linger as a
    // zombie.
    A().children.push_back(pid);
    return true;
}

void Application::ReapOpeners() {
    auto& children = A().children;
    // The index moves on only past processes still running, because erasing shifts the next one
    // into the same slot: with 11 and 12 stored and 11 finished, 12 moves to slot 0 and is checked
    // next.
    for (std::size_t i = 0; i < children.size();) {
        int status = 0;
        const pid_t done = waitpid(children[i], &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        if (done == children[i]) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                const int code = WEXITSTATUS(status);
                // posix_spawnp reports a missing program itself; 127 here means the opener could not run.
                Log::Warning("OpenURL: the link opener exited with status " + std::to_string(code));
            } else if (WIFSIGNALED(status)) {
                Log::Warning("OpenURL: the link opener was stopped by signal " +
                             std::to_string(WTERMSIG(status)));
            }
        }
        // Collected, or not our child any more (someone else reaped it): forget it either way.
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Application::SetUrlOpenerForTests(std::string program) {
    A().opener = std::move(program);
}

int Application::pendingOpeners() {
    return static_cast<int>(A().children.size());
}

}  // namespace pb
