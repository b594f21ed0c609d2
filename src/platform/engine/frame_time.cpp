// Advancing the clocks at the start of each frame.
#include "platform/engine/frame_time.h"

#include <algorithm>

namespace iron {

void FrameTime::beginFrame(float realStep) {
    realStep = std::clamp(realStep, 0.0f, kMaxFrameStep);
    realFrameStep_ = realStep;
    frameStep_ = realStep * timeScale_;
    gameClock_ += frameStep_;
    realClock_ += realStep;
    ++frameCount_;
}

}  // namespace iron
