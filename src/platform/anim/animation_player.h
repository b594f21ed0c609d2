// AnimationPlayer: plays one named clip of a model at a time, as the enemy mechs do.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace iron {

class AnimationPlayer : public Component {
  public:
    /// The model's clips by name.
    std::vector<std::string> clips;
    /// Seconds per clip, in the order of `clips`; a clip without an entry lasts 1 s.
    std::vector<float> clipLengths;
    /// Clips that play once and hold their last frame (a death); all others loop.
    std::vector<std::string> clipsPlayedOnce;
    /// A clip to start each time the player becomes active; empty for none.
    std::string playOnActivate;

    /// Plays the clip from its start, or lets it go on when it is playing already (so calling
    /// this every tick keeps one smooth run). An unknown clip gives an error line once and
    /// changes nothing; returns whether the clip is playing now.
    bool play(const std::string& clip);
    void stop();
    /// The clip played last (still shown on its last frame when it has ended); empty at first.
    const std::string& currentClip() const { return current_; }
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view clip) const { return playing_ && current_ == clip; }
    /// Seconds into the current clip (scaled time).
    float time() const { return time_; }
    /// Fraction of the clip played: wraps for a looping clip, stops at 1 for a single play.
    float normalizedTime() const;

    void onActivate() override;
    void onLateFrame() override;

  private:
    float lengthOf(std::string_view clip) const;
    bool loops(std::string_view clip) const;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace iron
