// Runs a test the browser build's way: background work in main-loop slices, no worker threads.
#pragma once

#include "platform/core/threads.h"

namespace iron::test {

/// While it lives, scene loads and ad deliveries start no threads.
struct WithoutThreads {
    WithoutThreads() { setBackgroundThreads(false); }
    ~WithoutThreads() { setBackgroundThreads(kThreadsBuilt); }
    WithoutThreads(const WithoutThreads&) = delete;
    WithoutThreads& operator=(const WithoutThreads&) = delete;
};

}  // namespace iron::test
