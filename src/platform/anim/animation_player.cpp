// AnimationPlayer: which clip plays and how far it has got.
#include "platform/anim/animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace iron {

// Keeps one current clip and a clock for it. play() checks the name against `clips` and restarts
// the clock, onLateFrame() moves it on by the frame step, and normalizedTime() turns it into a
// fraction for readers.
float AnimationPlayer::lengthOf(std::string_view clip) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == clip)
            return i < clipLengths.size() && clipLengths[i] > 0 ? clipLengths[i] : 1.0f;
    return 1;
}

bool AnimationPlayer::loops(std::string_view clip) const {
    return std::find(clipsPlayedOnce.begin(), clipsPlayedOnce.end(), clip) == clipsPlayedOnce.end();
}

bool AnimationPlayer::play(const std::string& clip) {
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) {
        if (reported_.insert(clip).second) {
            std::string where = object().path();
            log::error("AnimationPlayer on " + where + ": the model has no clip called \"" + clip +
                       "\"");
        }
        return false;
    }
    if (playing_ && current_ == clip) return true;
    current_ = clip;
    time_ = 0;
    playing_ = true;
    return true;
}

void AnimationPlayer::stop() {
    playing_ = false;
}

float AnimationPlayer::normalizedTime() const {
    if (current_.empty()) return 0;
    float n = time_ / lengthOf(current_);
    // The clock of a looping clip is not wrapped as it runs, so whole rounds are dropped here: 2.5
    // s into a 1 s clip gives 0.5.
    return loops(current_) ? n - std::floor(n) : std::min(n, 1.0f);
}

void AnimationPlayer::onActivate() {
    if (!playOnActivate.empty()) play(playOnActivate);
}

void AnimationPlayer::onLateFrame() {
    if (!playing_) return;
    time_ += frameTime().frameStep();
    if (!loops(current_) && time_ >= lengthOf(current_)) {
        // Set to the exact end, so normalizedTime() stays at 1. With `playing_` off, a later
        // play() of the same clip starts it over.
        time_ = lengthOf(current_);
        playing_ = false;
    }
}

}  // namespace iron
