#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace host {

class Component;
class Scheduler;
struct RoutineRunner;

/// What a suspended Routine waits for before the scheduler resumes it.
struct RoutineWake {
    enum class Kind { NextFrame, GameTime, RealTime, Runner };
    Kind kind = Kind::NextFrame;
    std::uint64_t frame = 0;  ///< frame on which it suspended: never resumed in that frame
    double until = 0.0;       ///< seconds on the chosen clock
    std::weak_ptr<RoutineRunner> other;
};

/// A resumable task stepped by the frame loop. Move-only; owned by the component that
/// started it (see Component::StartRoutine), or by the Routine that awaits it.
class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        FinalAwaiter() noexcept {}
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineRunner* runner = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a Routine runs it inside the caller and resumes the caller when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume();

  private:
    friend class Scheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

/// Bookkeeping for one top-level Routine and the chain of Routines it awaits.
struct RoutineRunner {
    Scheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    Routine::Handle top;   ///< owned: destroying it destroys the whole chain
    Routine::Handle leaf;  ///< the innermost Routine, the one that is suspended
    RoutineWake wake;
    std::uint64_t order = 0;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

/// A weak reference to a started Routine; awaiting it waits until that Routine has ended
/// (finished, stopped, or destroyed with its owner).
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRunner> r) : runner_(std::move(r)) {}

    /// True while the Routine has neither finished nor been stopped.
    bool running() const;
    void Stop();

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}

  private:
    std::weak_ptr<RoutineRunner> runner_;
};

/// Resumes the Routine on the next frame.
struct [[nodiscard]] NextFrame {
    NextFrame() noexcept {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled; frozen while the time scale is 0). Always at
/// least one frame.
struct [[nodiscard]] Wait {
    explicit Wait(double seconds_) noexcept : seconds(seconds_) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
    double seconds;
};

/// Waits `seconds` of real time, which no page can freeze. Always at least one frame.
struct [[nodiscard]] WaitRealtime {
    explicit WaitRealtime(double seconds_) noexcept : seconds(seconds_) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const noexcept;
    void await_resume() const noexcept {}
    double seconds;
};

}  // namespace host
