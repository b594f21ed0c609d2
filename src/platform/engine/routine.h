// Routines: C++20 coroutines owned by a component that wait a frame, scaled or real seconds.
//
//   Routine FadeInOutScript::fade() {
//       while (alpha < 0.8f) { ...; co_await nextFrame(); }
//       co_await seconds(2.5f);       // scaled time: stands still at time scale 0
//       co_await realSeconds(1.0f);   // real time: goes on at time scale 0
//   }
//   startRoutine(fade());
//
// The coroutine frame comes from the block pool, which keeps the frames of routines that ended,
// so starting a routine in a steady game allocates nothing once the pool holds its size;
// resuming never does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "platform/core/coroutine.h"

namespace iron {

using RoutineId = uint64_t;

/// What a routine waits for; `Ended` once it has returned or failed.
enum class RoutineWait : uint8_t { None, Frame, ScaledSeconds, RealSeconds, Ended };

namespace detail {
/// Memory for coroutine frames, reused by size class (main thread's routines only).
void* takeRoutineFrame(std::size_t size);
void giveBackRoutineFrame(void* frame, std::size_t size) noexcept;

/// What a step leaves for the scheduler beyond its wait: the seconds of a timed wait, or what a
/// failed routine raised. The scheduler reads it as soon as the step returns, before any other
/// routine can run, so one note per thread serves all routines, and every coroutine frame is
/// smaller by what it would otherwise hold.
struct StepNote {
    double seconds = 0;
    std::exception_ptr error;
};
StepNote& stepNote() noexcept;
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        // A frame wait writes nothing: the scheduler puts this back to Frame after any other
        // wait, so the commonest suspension costs the coroutine no store at all.
        RoutineWait wait = RoutineWait::Frame;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept {
            wait = RoutineWait::Ended;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { detail::stepNote().error = std::current_exception(); }

        static void* operator new(std::size_t size) { return detail::takeRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::giveBackRoutineFrame(frame, size);
        }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return bool(handle_); }

  private:
    Handle handle_;
};

namespace detail {
// The frame wait is the promise's resting state, so suspending on it stores nothing.
struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle) const noexcept {}
    void await_resume() const noexcept {}
};
struct TimeAwaiter {
    RoutineWait kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        stepNote().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame's routine step.
inline detail::FrameAwaiter nextFrame() {
    return {};
}
/// Resumes once `s` seconds of scaled time have passed (never while the time scale is 0).
inline detail::TimeAwaiter seconds(double s) {
    return {RoutineWait::ScaledSeconds, s};
}
/// Resumes once `s` seconds of real time have passed, whatever the time scale.
inline detail::TimeAwaiter realSeconds(double s) {
    return {RoutineWait::RealSeconds, s};
}

}  // namespace iron
