// The routine object, which owns its coroutine until the scheduler takes it, and its frame memory.
#include "platform/engine/routine.h"

#include "platform/core/block_pool.h"

namespace iron {

namespace detail {

void* takeRoutineFrame(std::size_t size) {
    return block_pool::take(size);
}
void giveBackRoutineFrame(void* frame, std::size_t size) noexcept {
    block_pool::giveBack(frame, size);
}

StepNote& stepNote() noexcept {
    thread_local StepNote note;
    return note;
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
