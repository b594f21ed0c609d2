// The routine object, which owns its coroutine until the scheduler takes it, and the frame pool.
#include "platform/engine/routine.h"

#include <array>
#include <new>

namespace iron {

namespace detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;  // the sanitizer should see every frame come and go
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

// Frames are kept in size classes of 64 bytes up to 2 KiB; a larger routine (rare: a frame holds
// only the locals that live across a wait) goes straight to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

// Kept without a destructor on purpose: a routine destroyed late in the program's exit (by a
// static's destructor) still finds its pool. What the lists hold goes with the process.
class FramePool {
  public:
    static std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    void* take(std::size_t size) {
        const std::size_t c = classOf(size);
        if (!kPoolFrames || c >= kClasses) return ::operator new(size);
        if (FreeFrame* f = free_[c]) {
            free_[c] = f->next;
            return f;
        }
        return ::operator new((c + 1) * kGrain);
    }
    void giveBack(void* frame, std::size_t size) noexcept {
        const std::size_t c = classOf(size);
        if (!kPoolFrames || c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = free_[c];
        free_[c] = f;
    }

  private:
    std::array<FreeFrame*, kClasses> free_{};
};

// Routines run on the main thread; a pool per thread keeps any other thread's apart.
FramePool& pool() {
    thread_local FramePool p;
    return p;
}

}  // namespace

void* takeRoutineFrame(std::size_t size) {
    return pool().take(size);
}
void giveBackRoutineFrame(void* frame, std::size_t size) noexcept {
    pool().giveBack(frame, size);
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace iron
