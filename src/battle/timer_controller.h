// TimerController: the battle's countdown, shown as two-digit minutes and seconds.
//
// The battle manager writes `time` and sets `isTime` on its first frame; it and `GameOver`
// read `time`. Runs on scaled time, so it stands still while the game is frozen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/ui/text.h"

namespace iron {

class TimerController : public Component {
  public:
    // ---- fields, in their declared order
    /// The countdown display; its object carries an animation controller, disabled in the scene.
    Ref<Text> TimerText;
    /// Holds the display; shown while the countdown runs.
    ObjectRef TimerObject;
    bool isTime = false;
    /// Remaining seconds.
    float time = 10;
    /// The parts last shown, each within 00 to 59 for seconds and never negative.
    int32_t minutes = 0;
    int32_t seconds = 0;
    /// Set on activation.
    static inline Ref<TimerController> instance;

    void onActivate() override;
    void onFrame() override;

    /// The display of `remaining` seconds: "MM:SS", each part zero-filled to two digits,
    /// seconds 00 to 59. The remaining time is counted up to whole seconds, as a countdown
    /// reads: 89.98 s left reads 01:30, 0.2 s reads 00:01, exactly 0 (or less) reads 00:00.
    static std::string display(float remaining, int32_t* minutesOut = nullptr,
                               int32_t* secondsOut = nullptr);
    /// The whole seconds a countdown with `remaining` seconds left reads (see display).
    static int64_t wholeSeconds(float remaining);

    static void describe(TypeBuilder<TimerController>& t);

  private:
    // What this component last wrote on the display, so that a frame within the same second
    // writes it only if something else changed it meanwhile.
    std::string shown_;
    int64_t shownWhole_ = -1;
};

}  // namespace iron
