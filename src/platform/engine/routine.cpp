// The routine object: owns its coroutine until the scheduler takes it.
#include "platform/engine/routine.h"

namespace iron {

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
