// RunPacer: keeps a run repeatable frame for frame: loads waited for, ads by frame count.
//
// Added first to the InputSystem of a headless run or a replay, so that at the start of every
// input step, before the bot or the replay acts:
//   - a background load the loading screen started has reached its held-back point (or
//     failed): the load takes the same frames however busy the machine is;
//   - the frame-clocked ad doubles have counted the frame.
// (The physics world builds what joined at fixed points of the frame, so the bot's rays, which
// a replay does not cast, cannot change the simulation.)
#pragma once

#include <memory>
#include <string>

#include "bot/frame_clock_ads.h"
#include "platform/input/input_source.h"

namespace iron {

class RunPacer : public InputSource {
  public:
    /// Installs `ads` as the game's ad networks.
    explicit RunPacer(std::shared_ptr<FrameClockAds> ads);
    void poll(InputContext& input) override;
    /// Why the run cannot go on (the battle scene did not load, or took minutes); empty
    /// while fine.
    const std::string& problem() const { return problem_; }

  private:
    bool waitForLoad();
    std::shared_ptr<FrameClockAds> ads_;
    std::string problem_;
};

}  // namespace iron
