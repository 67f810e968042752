/*
 * Keeps the newest lines in one queue behind a mutex, with a count of those TakeNew has not handed
 * out yet. Write adds at the back and drops from the front past the limit. Readers get copies, so
 * no result points into the queue once the lock is released.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace pb {

namespace {
constexpr std::size_t kMaxLines = 10000;
}

struct Log::State {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::size_t unread = 0;
    bool echo = true;
};

Log::State& Log::Get() {
    static State state;
    return state;
}

void Log::Write(Level level, std::string_view line) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.lines.emplace_back(line);
    // Capped because the oldest line is dropped next: at 10000 unread, one more write leaves both
    // counts at 10000, so TakeNew never steps back past the first line.
    s.unread = std::min(s.unread + 1, kMaxLines);
    if (s.lines.size() > kMaxLines) s.lines.pop_front();
    if (s.echo) {
        const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
        // A string_view need not end in a null, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> Log::TakeNew() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out(s.lines.end() - static_cast<std::ptrdiff_t>(s.unread), s.lines.end());
    s.unread = 0;
    return out;
}

std::vector<std::string> Log::All() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::size_t Log::Count(std::string_view line) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return static_cast<std::size_t>(std::count(s.lines.begin(), s.lines.end(), line));
}

void Log::Clear() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.unread = 0;
}

void Log::SetEcho(bool echo) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace pb
