// LookDrag: how far a finger or the mouse dragged the view this frame, in screen pixels.
//
// A drag turns the camera by how far it went, not through the smoothed touch axes: a drag of
// a hand's width turns the view the same at any frame rate. The device source sets it once
// per input step (zero when nothing dragged); cameras read it in their late frame tick.
#pragma once

#include "platform/core/math.h"

namespace iron {

class LookDrag {
  public:
    /// This frame's drag: x to the right, y up, in pixels of the screen it was made on.
    Vec2 pixels() const { return pixels_; }
    /// Sets this frame's drag; it stays until set again.
    void set(Vec2 pixels) { pixels_ = pixels; }
    void reset() { pixels_ = Vec2(); }

  private:
    Vec2 pixels_;
};

/// The process-wide view drag.
LookDrag& lookDrag();

}  // namespace iron
