// ReplayInput: plays a recording's actions back, each in the frame it was done in.
#pragma once

#include <vector>

#include "bot/recording.h"
#include "platform/input/input_source.h"

namespace iron {

class ReplayInput : public InputSource {
  public:
    explicit ReplayInput(std::vector<RecordedAction> actions) : actions_(std::move(actions)) {}
    void poll(InputContext& input) override;
    /// Frames polled so far.
    int frame() const { return frame_; }

  private:
    std::vector<RecordedAction> actions_;
    size_t next_ = 0;
    int frame_ = 0;
};

}  // namespace iron
