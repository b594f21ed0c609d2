// TimerController: counts the battle's time down on scaled time and shows it as MM:SS.
#include "battle/timer_controller.h"

#include <cmath>
#include <cstdio>

#include "platform/anim/animation_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace iron {

std::string TimerController::display(float remaining, int32_t* minutesOut, int32_t* secondsOut) {
    // Truncating the minutes but rounding the seconds on their own reads 01:60 in the last
    // half second of a minute, and negative seconds past 0. Both parts come from one count
    // of whole seconds instead, rounded up as a countdown reads (00:00 only
    // once the time is up), and never below 0.
    const int64_t whole = wholeSeconds(remaining);
    const int32_t m = int32_t(whole / 60);
    const int32_t s = int32_t(whole % 60);
    if (minutesOut) *minutesOut = m;
    if (secondsOut) *secondsOut = s;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", int(m), int(s));
    return buf;
}

int64_t TimerController::wholeSeconds(float remaining) {
    return remaining > 0 ? int64_t(std::ceil(double(remaining))) : 0;
}

void TimerController::onActivate() {
    instance = Ref<TimerController>(this);
}

void TimerController::onFrame() {
    SceneObject& holder = IRON_REQUIRED(TimerObject);
    if (!isTime) {
        holder.setActive(false);
        return;
    }
    holder.setActive(true);
    if (time < 0) {
        holder.setActive(false);
        return;
    }
    // The frame's step was taken when the frame began; a freeze earlier in this frame (the
    // battle lost by time the moment the countdown reached 0) must already hold, or a count
    // that landed on 0 would slip below it and hide.
    if (frameTime().timeScale() > 0) time -= frameTime().frameStep();
    Text& text = IRON_REQUIRED(TimerText);
    if (time <= 10) {
        text.color = Color::red();
        // The display's own animation (a pulse) starts with the red.
        if (auto* pulse = text.object().get<AnimationController>()) pulse->setEnabled(true);
    }
    const int64_t whole = wholeSeconds(time);
    if (whole == shownWhole_ && text.text == shown_) return;
    text.setText(display(time, &minutes, &seconds));
    shown_ = text.text;
    shownWhole_ = whole;
}

void TimerController::describe(TypeBuilder<TimerController>& t) {
    t.field("TimerText", &TimerController::TimerText, FieldFlag::Required);
    t.field("TimerObject", &TimerController::TimerObject, FieldFlag::Required);
    t.field("isTime", &TimerController::isTime);
    t.field("time", &TimerController::time);
    t.field("minutes", &TimerController::minutes);
    t.field("seconds", &TimerController::seconds);
}

}  // namespace iron
