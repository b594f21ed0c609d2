// The process-wide switch between worker threads and main-loop slices for background work.
#include "platform/core/threads.h"

#include <atomic>

namespace iron {

namespace {
std::atomic<bool> gThreads{kThreadsBuilt};
}

bool backgroundThreads() {
    return gThreads.load();
}

void setBackgroundThreads(bool on) {
    gThreads.store(on && kThreadsBuilt);
}

}  // namespace iron
