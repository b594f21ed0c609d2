// AudioSource: the component that plays clips on its scene object, through the shared mixer.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/engine/component.h"
#include "platform/engine/values.h"

namespace iron {

/// A source plays one main clip (play/stop, looping or not) and one-shots over it; pitch and
/// volume apply to both. It sounds only while its object is active in the scene: switching
/// the object off stops everything, and switching it on again starts the clip once more when
/// `playOnActivate` is set (a vehicle's engine loop comes back after a pause).
/// Main thread only, like every component.
class AudioSource : public Component {
  public:
    // Designer fields. Writing them directly takes effect by the end of the frame; the
    // setters take effect at once.
    Media<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnActivate = false;
    /// Plays music: the player's music volume applies to it, not the effects volume.
    bool music = false;

    AudioSource() = default;
    ~AudioSource() override;

    void onActivate() override;
    void onDeactivate() override;
    void onLateFrame() override;

    /// Starts `clip` from its beginning (restarting it when it plays). Does nothing without a
    /// clip or while the object is switched off.
    void play();
    /// Stops the clip and every one-shot.
    void stop();
    /// Plays `oneShot` once over whatever plays, at `volumeScale` times the volume; the
    /// source's clip is left alone. Does nothing for an empty clip or a switched-off object.
    void playOneShot(const Media<AudioClip>& oneShot, float volumeScale = 1);
    /// The main clip is playing (not counting one-shots); false once a single play has ended.
    bool isPlaying() const;

    /// Makes `c` the clip. A different clip stops the one playing; the same one is left alone.
    void setClip(const Media<AudioClip>& c);
    void setPitch(float p);
    void setVolume(float v);
    void setLoop(bool on);

  private:
    bool canSound() const;
    Mixer::SourceId ensureSource();
    void pushSettings();
    /// The mixer already has every setting as it is now.
    bool settingsSent() const {
        return pitch == sentPitch_ && volume == sentVolume_ && loop == sentLoop_ &&
               music == sentMusic_;
    }

    Mixer::SourceId id_ = 0;
    float sentPitch_ = 1;
    float sentVolume_ = 1;
    bool sentLoop_ = false;
    bool sentMusic_ = false;
};

}  // namespace iron
