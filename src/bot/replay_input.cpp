// ReplayInput: each frame's recorded actions, in their order.
#include "bot/replay_input.h"

namespace iron {

void ReplayInput::poll(InputContext& input) {
    while (next_ < actions_.size() && actions_[next_].frame <= frame_)
        applyAction(actions_[next_++].action, input);
    ++frame_;
}

}  // namespace iron
