#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>

namespace pb {

class Behaviour;
struct SequenceState;

/// A timed sequence: a C++20 coroutine owned by a Behaviour and started with
/// Behaviour::StartSequence. Its first step runs synchronously inside StartSequence; later
/// steps resume after Update, at most once per frame and never in the frame in which it
/// suspended. It stops when its owner object is deactivated or destroyed (not when the
/// behaviour is merely disabled), or through StopSequence / StopAllSequences.
///
/// Awaiting another Sequence (`co_await Child();`) starts it on the same owner and resumes
/// this one once the child has finished (in the frame after it finished, or at once if the
/// child finished within its first step).
class [[nodiscard]] Sequence {
  public:
    struct promise_type {
        SequenceState* state = nullptr;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    /// Hands the coroutine over (to the scheduler); this object becomes empty.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence runs it as a child (see the class comment).
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

/// Names one started sequence, for StopSequence. Empty when the start did nothing.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Waits `seconds` of scaled game time (frozen while the time scale is 0).
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled) time; goes on while the game is paused or slowed.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first later frame in which `predicate` returns true (checked once a frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace pb
