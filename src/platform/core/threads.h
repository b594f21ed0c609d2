// Whether background work runs on threads: on the desktop it does; the browser build has no
// threads and runs the same work in slices on the main loop.
#pragma once

namespace iron {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsBuilt = false;
#else
inline constexpr bool kThreadsBuilt = true;
#endif

/// Whether scene loads and the simulated ad networks start worker threads (true where the build
/// has threads). When false they run on the main thread, in the frame loop.
bool backgroundThreads();
/// Tests switch threads off to run the browser build's way; where the build has no threads this
/// stays false whatever is asked.
void setBackgroundThreads(bool on);

}  // namespace iron
